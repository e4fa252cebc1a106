#include "Utilities/HeapTrim.h"

#include <QQmlEngine>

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
