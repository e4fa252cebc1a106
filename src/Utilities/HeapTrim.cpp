#include "Utilities/HeapTrim.h"

#include "Utilities/SoftwareLookCache.h"

#include <QQmlEngine>
#include <QtGui/private/qfont_p.h>
#include <QtQuick/private/qquickpixmapcache_p.h>

#include <malloc.h>

HeapTrim::HeapTrim(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &HeapTrim::trim);
}

void HeapTrim::trim()
{
    m_engines.removeIf([](const QPointer<QQmlEngine> &e) { return e.isNull(); });
    for (const QPointer<QQmlEngine> &engine : std::as_const(m_engines)) {
        engine->collectGarbage();
        engine->trimComponentCache();
    }
    // Images no view shows any more (kept by Qt Quick for half a minute in
    // case they come back) and this thread's font engines with their glyph
    // caches, filled with every size and script the page drew. Text still
    // shown holds its engines by reference; the next layout makes them anew.
    QQuickPixmap::purgeCache();
    QFontCache::instance()->clear();
    // The software renderer's finished looks, mostly the page left; the
    // shown page's are made again once they are drawn twice.
    SoftwareLookCache::shared().clear();
    ::malloc_trim(0);
    ++m_trims;
}

void HeapTrim::addEngine(QQmlEngine *engine)
{
    if (engine && !m_engines.contains(engine))
        m_engines.append(engine);
}

HeapTrim *HeapTrim::create(QQmlEngine *engine, QJSEngine *)
{
    // One for the process, whichever engine asks: the heap is the process's.
    static HeapTrim *shared = [] {
        auto *trim = new HeapTrim;
        QQmlEngine::setObjectOwnership(trim, QQmlEngine::CppOwnership);
        return trim;
    }();
    shared->addEngine(engine);
    return shared;
}

void HeapTrim::afterTeardown()
{
    m_timer.start();
}
