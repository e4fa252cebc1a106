#include "Services/CleanerEngine.h"

#include "Services/CleanerService.h"

namespace {
CleanerEngine *g_testEngine = nullptr;
}

CleanerEngine &CleanerEngine::current()
{
    return g_testEngine ? *g_testEngine : CleanerService::shared();
}

void CleanerEngine::setCurrentForTesting(CleanerEngine *engine)
{
    g_testEngine = engine;
}
