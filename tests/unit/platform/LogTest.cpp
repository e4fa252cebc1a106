/*
 * Checks that a Logger's records reach every Log::TestSink alive while they are written, with
 * subsystem, category, priority and message kept as given. The sinks are scoped: they capture from
 * construction until destruction, and nested ones each see every record of their overlapping
 * lifetimes, even records written from other threads. Without a journal, records are written to
 * stderr instead.
 */
#include "Platform/Log.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

TEST(Log, SinkCapturesRecordsAsWritten)
{
    const Logger logger(QStringLiteral("com.quenthalory.tidewisp"), QStringLiteral("cleaner"));
    Log::TestSink sink;
    logger.info(QStringLiteral("Trashed: %s (%d) 100% ملف"));
    logger.error(QStringLiteral("Could not delete x: Permission denied"));

    const QList<Log::Record> records = sink.records();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].subsystem, QStringLiteral("com.quenthalory.tidewisp"));
    EXPECT_EQ(records[0].category, QStringLiteral("cleaner"));
    EXPECT_EQ(records[0].priority, 6);
    EXPECT_EQ(records[0].message, QStringLiteral("Trashed: %s (%d) 100% ملف"));
    EXPECT_EQ(records[1].priority, 3);
    sink.clear();
    EXPECT_TRUE(sink.records().isEmpty());
}

TEST(Log, NestedSinksAndThreads)
{
    const Logger logger(QStringLiteral("s"), QStringLiteral("c"));
    Log::TestSink outer;
    logger.info(QStringLiteral("before"));
    {
        Log::TestSink inner;
        std::vector<std::thread> threads;
        // Four threads of 100 records each give the 400 the inner sink expects.
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&logger] {
                for (int i = 0; i < 100; ++i)
                    logger.info(QStringLiteral("x"));
            });
        }
        for (std::thread &t : threads)
            t.join();
        EXPECT_EQ(inner.records().size(), 400);
    }
    logger.info(QStringLiteral("after"));
    // The outer sink also sees what the inner one caught: 1 before + 400 + 1 after = 402.
    EXPECT_EQ(outer.records().size(), 402);
    EXPECT_EQ(outer.records().last().message, QStringLiteral("after"));
}

// Without a journal the records go to stderr.
TEST(Log, StderrWithoutAJournal)
{
    if (Log::journalAvailable())
        GTEST_SKIP() << "a journal is running here; records go there";
    TestSupport::FixtureTree tree;
    const QByteArray capture = QFile::encodeName(tree.filePath(QStringLiteral("stderr.txt")));
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int fd = ::open(capture.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ::dup2(fd, 2);
    ::close(fd);
    Logger(QStringLiteral("com.quenthalory.tidewisp"), QStringLiteral("updater")).error(QStringLiteral("feed %s unreachable"));
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QFile f(QString::fromLocal8Bit(capture));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("updater")) << text.constData();
    EXPECT_TRUE(text.contains("feed %s unreachable")) << text.constData();
}
