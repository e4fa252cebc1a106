#include "Utilities/HeapTrim.h"

#include <QQmlEngine>

#include <malloc.h>

HeapTrim::HeapTrim(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        ::malloc_trim(0);
        ++m_trims;
    });
}

HeapTrim *HeapTrim::create(QQmlEngine *, QJSEngine *)
{
    // One for the process, whichever engine asks: the heap is the process's.
    static HeapTrim *shared = [] {
        auto *trim = new HeapTrim;
        QQmlEngine::setObjectOwnership(trim, QQmlEngine::CppOwnership);
        return trim;
    }();
    return shared;
}

void HeapTrim::afterTeardown()
{
    m_timer.start();
}
