#pragma once

#include "Models/CleanableFile.h"
#include "Models/CleanableItem.h"
#include "Models/Models.h"
#include "Platform/Dispatch.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// Scan records for the Smart Clean tests: files under "/fixture", an item
// whose size is its files' sum.
inline CleanableFile file(const QString &name, qint64 size, SafetyLevel level)
{
    return CleanableFile(name, QStringLiteral("/fixture/") + name, size, level);
}

inline CleanableItem item(CleanCategory category, QList<CleanableFile> files)
{
    qint64 size = 0;
    for (const CleanableFile &f : files)
        size += f.size;
    return CleanableItem(category, QStringLiteral("/fixture"), size, std::move(files));
}

// Posts made by the view model (progress texts, clean progress) have run.
inline void drainMainQueue()
{
    bool flushed = false;
    Dispatch::main([&flushed] { flushed = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return flushed; }));
}
