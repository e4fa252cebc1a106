/*
 * Chooses the engine the page uses: the one set for testing if there is one, otherwise
 * CleanerService's shared instance.
 */
#include "Services/Cleaner/CleanerEngine.h"

#include "Services/Cleaner/CleanerService.h"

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
