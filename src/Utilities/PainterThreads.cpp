/*
 * Caps Qt's global thread pool at one thread; repeated calls change nothing.
 */
#include "Utilities/PainterThreads.h"

#include <QThreadPool>

namespace PainterThreads {

void limit()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

} // namespace PainterThreads
