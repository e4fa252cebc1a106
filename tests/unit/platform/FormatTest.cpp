#include "Platform/ChildProcess.h"
#include "Platform/Format.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using Format::ByteStyle;

TEST(Format, ByteCountTable)
{
    struct Case { qint64 bytes; const char *file; const char *memory; };
    const Case cases[] = {
        {0, "Zero KB", "Zero KB"},
        {1, "1 byte", "1 byte"},
        {2, "2 bytes", "2 bytes"},
        {999, "999 bytes", "999 bytes"},
        {1000, "1 KB", "1000 bytes"},
        {1023, "1 KB", "1023 bytes"},
        {1024, "1 KB", "1 KB"},
        {1'500'000, "1.5 MB", "1.4 MB"},
        {2'500'000'000, "2.5 GB", "2.33 GB"},
        {1'000'000'000'000, "1 TB", "931.32 GB"},
        {245'100'000'000, "245.1 GB", "228.27 GB"},
        {494'380'000'000, "494.38 GB", "460.43 GB"},
        {2'000'000'000, "2 GB", "1.86 GB"},
        {1LL << 30, "1.07 GB", "1 GB"},
        {1LL << 40, "1.1 TB", "1 TB"},
        // Ties round to even on the binary value, like printf.
        {2'500, "2 KB", "2 KB"},        // 2.5 KB (file) → "2"; 2.44 KiB
        {3'500, "4 KB", "3 KB"},        // 3.5 → "4"; 3.42 KiB
        {2'560, "3 KB", "2 KB"},        // 2.56 KB; 2.5 KiB exactly → "2"
        {1'250'000, "1.2 MB", "1.2 MB"}, // 1.25 is exact in binary → "1.2"
        {1'350'000, "1.4 MB", "1.3 MB"}, // 1.35 is a little above in binary → "1.4"
        {1'125'000'000, "1.12 GB", "1.05 GB"},
        {1'005'000'000, "1 GB", "958.4 MB"}, // 1.005 is a little below → "1.00" → "1"
        // Values that round up to the next unit read as that unit.
        {999'999, "1 MB", "977 KB"},
        {999'960'000, "1 GB", "953.6 MB"},
        {1'048'575, "1 MB", "1 MB"},
        {-1'500'000, "-1.5 MB", "-1.4 MB"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Format::byteCount(c.bytes, ByteStyle::File).toStdString(), c.file) << c.bytes;
        EXPECT_EQ(Format::byteCount(c.bytes, ByteStyle::Memory).toStdString(), c.memory) << c.bytes;
    }
    EXPECT_EQ(Format::byteCount(1'500'000), QStringLiteral("1.5 MB")); // file style by default
}

TEST(Format, PrintfRoundsLikeGlibc)
{
    EXPECT_EQ(Format::printf("%.0f%%", 12.5), QStringLiteral("12%"));
    EXPECT_EQ(Format::printf("%.0f", 2.5), QStringLiteral("2"));
    EXPECT_EQ(Format::printf("%.0f", 3.5), QStringLiteral("4"));
    EXPECT_EQ(Format::printf("%.1f GB", 0.25), QStringLiteral("0.2 GB"));
    EXPECT_EQ(Format::printf("%.1f GB", 0.35), QStringLiteral("0.3 GB")); // 0.35 is below in binary
    EXPECT_EQ(Format::printf("%.2f", 1.005), QStringLiteral("1.00"));
    EXPECT_EQ(Format::printf("%lld items", 1234LL), QStringLiteral("1234 items"));
    EXPECT_EQ(Format::printf("%s — %d", "Arabic عربي", 7), QStringLiteral("Arabic عربي — 7"));
    const std::string longText(1000, 'x');
    EXPECT_EQ(Format::printf("%s.%.1f", longText.c_str(), 1.5).size(), 1004);
}

namespace {

// Makes a comma-decimal locale the process's C locale, generating one with
// localedef when the machine has none installed. Empty when impossible.
std::string activateCommaLocale(QTemporaryDir &store)
{
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name))
            return name;
    }
    const int rc = ChildProcess::run({QStringLiteral("localedef"),
                                      {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                       QStringLiteral("UTF-8"), store.filePath(QStringLiteral("de_DE.UTF-8"))},
                                      {},
                                      ChildProcess::Output::Inherited})
                       .exitStatus;
    if (rc != 0 && rc != 1) // 1: generated with warnings
        return {};
    qputenv("LOCPATH", store.path().toLocal8Bit());
    if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return "de_DE.UTF-8";
    return {};
}

} // namespace

TEST(Format, PointUnderACommaLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    QTemporaryDir store;
    const QByteArray oldLocPath = qgetenv("LOCPATH");
    const std::string active = activateCommaLocale(store);
    if (active.empty()) {
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "no comma-decimal locale available and localedef could not make one";
    }
    // The locale really prints a comma, so the test shows something.
    char raw[32];
    std::snprintf(raw, sizeof raw, "%.1f", 1.5);
    EXPECT_STREQ(raw, "1,5") << active;

    EXPECT_EQ(Format::printf("%.1f GB", 1.5), QStringLiteral("1.5 GB"));
    EXPECT_EQ(Format::printf("%.0f%%", 12.5), QStringLiteral("12%"));
    EXPECT_EQ(Format::byteCount(245'100'000'000), QStringLiteral("245.1 GB"));
    EXPECT_EQ(Format::byteCount(1'500'000, ByteStyle::Memory), QStringLiteral("1.4 MB"));
    // From other threads too (uselocale is per thread).
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                if (Format::printf("%.2f", 2.25) != QStringLiteral("2.25"))
                    ++wrong;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    // The caller's locale is left as it was.
    std::snprintf(raw, sizeof raw, "%.1f", 1.5);
    EXPECT_STREQ(raw, "1,5");

    std::setlocale(LC_ALL, saved.c_str());
    if (oldLocPath.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", oldLocPath);
}
