/*
 * Resolves the main bundle from its stored path, and the engine, preferring an injected one over
 * the shared service.
 */
#include "Platform/AppEnvironment.h"

#include "Services/Cleaner/CleanerService.h"

Bundle AppEnvironment::mainBundle() const
{
    return Bundle::mainAt(mainBundlePath);
}

CleanerEngine &AppEnvironment::cleanerEngine() const
{
    return cleaner ? *cleaner : CleanerService::shared();
}
