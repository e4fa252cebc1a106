#include "LargeFilesFixture.h"

#include <QDir>

#include <signal.h>
#include <thread>

using namespace LargeFilesTest;

namespace {

struct Hit
{
    QString path;
    qint64 size;
    FileCategory category;
};

QList<Hit> hits(const QList<FoundFile> &files)
{
    QList<Hit> out;
    for (const FoundFile &f : files)
        out.append({f.path, f.size, f.category});
    return out;
}

void expectHits(const QList<FoundFile> &files, const QList<Hit> &expected)
{
    const QList<Hit> got = hits(files);
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.at(i).path, expected.at(i).path);
        EXPECT_EQ(got.at(i).size, expected.at(i).size);
        EXPECT_EQ(got.at(i).category, expected.at(i).category);
    }
}

} // namespace

// The real find on a sandboxed home of sparse files, threshold 50 MiB.
TEST(LargeFileSearch, FindsLargeFilesInTheHomesFoldersWithTheExclusions)
{
    Fixture fx;
    // Listed.
    fx.sparse("home/Videos/clip.MOV", 2'000'000'000);                // ~/Movies
    fx.sparse("Applications/Big.app/Contents/data.bin", 100 * MiB);
    fx.sparse("elsewhere/Music/song.flac", 90 * MiB);                 // ~/Music is a link here
    fx.tree.symlink(fx.path(QStringLiteral("elsewhere/Music")), QStringLiteral("home/Music"));
    fx.sparse("home/Documents/report.pdf", 60 * MiB);
    fx.sparse("home/Pictures/two\nlines.jpg", 55 * MiB);
    fx.sparse("home/Downloads/above.iso", 50 * MiB + 1);
    // Not listed.
    fx.sparse("home/Downloads/exact.iso", 50 * MiB);
    fx.sparse("home/Documents/small.pdf", 1 * MiB);
    fx.sparse("home/Documents/.hidden/big.mov", 80 * MiB);
    fx.sparse("home/Documents/.secret.mp4", 80 * MiB);
    fx.sparse("home/Downloads/proj/node_modules/pkg/blob.bin", 90 * MiB);
    fx.sparse("home/Downloads/old/Library/Caches/cache.db", 90 * MiB);
    fx.sparse("home/Pictures/\xff\xfe.png", 70 * MiB);                // not UTF-8
    fx.sparse("home/.local/share/tool/model.bin", 80 * MiB);         // Application Support
    fx.sparse("outside/huge.bin", 120 * MiB);
    fx.tree.symlink(fx.path(QStringLiteral("outside")), QStringLiteral("home/Documents/outside-link"));
    fx.tree.symlink(fx.path(QStringLiteral("outside/huge.bin")), QStringLiteral("home/Documents/huge-link.bin"));
    // ~/Desktop does not exist.
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(1'600'000'000);
    const QByteArray report = QFile::encodeName(fx.path(QStringLiteral("home/Documents/report.pdf")));
    const timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, report.constData(), times, 0), 0);

    const QList<FoundFile> files = LargeFileSearch(fx.environment()).run(50 * MiB);

    const QString music = QFileInfo(fx.path(QStringLiteral("elsewhere/Music"))).canonicalFilePath();
    expectHits(files, {
                          {fx.path(QStringLiteral("home/Videos/clip.MOV")), 2'000'000'000, FileCategory::Videos},
                          {fx.path(QStringLiteral("Applications/Big.app/Contents/data.bin")), 100 * MiB, FileCategory::Other},
                          {music + QStringLiteral("/song.flac"), 90 * MiB, FileCategory::Audios},
                          {fx.path(QStringLiteral("home/Documents/report.pdf")), 60 * MiB, FileCategory::Documents},
                          {fx.path(QStringLiteral("home/Pictures/two\nlines.jpg")), 55 * MiB, FileCategory::Images},
                          {fx.path(QStringLiteral("home/Downloads/above.iso")), 50 * MiB + 1, FileCategory::Archives},
                      });
    ASSERT_EQ(files.size(), 6);
    EXPECT_EQ(files.at(0).name, QStringLiteral("clip.MOV"));
    EXPECT_EQ(files.at(4).name, QStringLiteral("two\nlines.jpg"));
    EXPECT_EQ(files.at(3).modifiedDate, modified);
}

TEST(LargeFileSearch, DropsWhatLiesInTheHomeTrash)
{
    // Application Support resolves to a folder find does not hide; its trash
    // must still never be offered.
    Fixture fx;
    fx.variables.insert(QStringLiteral("XDG_DATA_HOME"), fx.path(QStringLiteral("home/appdata")));
    fx.sparse("home/appdata/tool/model.bin", 60 * MiB);
    fx.sparse("home/appdata/Trash/files/old.mkv", 60 * MiB);
    fx.sparse("home/appdata/Trash/files/folder/older.mkv", 70 * MiB);

    const QList<FoundFile> files = LargeFileSearch(fx.environment()).run(50 * MiB);

    expectHits(files, {{fx.path(QStringLiteral("home/appdata/tool/model.bin")), 60 * MiB, FileCategory::Other}});
}

TEST(LargeFileSearch, PassesTheArgumentVectorAndKeepsFindsOrderForEqualSizes)
{
    Fixture fx;
    const QString docs = fx.tree.mkdir(QStringLiteral("home/Documents"));
    const QString downloads = fx.tree.mkdir(QStringLiteral("home/Downloads"));
    const QString desktop = fx.tree.mkdir(QStringLiteral("home/Desktop"));
    // Printed in this order; b, a and c have the same size.
    QByteArray output;
    for (const QByteArray &name : {QByteArray("b.mp3"), QByteArray("a.mp3"), QByteArray("gone.mp4"),
                                   QByteArray("shrank.mov"), QByteArray("c.mp3"), QByteArray("big.mkv")}) {
        const qint64 size = name == "big.mkv" ? 300 * MiB : name == "shrank.mov" ? 99 * MiB : 150 * MiB;
        output += fx.sparse("home/Documents/" + name, size) + '\0';
    }
    ::unlink(QFile::encodeName(docs + QStringLiteral("/gone.mp4")).constData());
    fx.tree.write(QStringLiteral("find-output"), output);
    LargeFileSearch::Environment env = fx.environment();
    env.findProgram = fx.fakeFind("cat '" + QFile::encodeName(fx.path(QStringLiteral("find-output"))) + "'");
    std::atomic<int> nowCalls = 0;
    env.now = [&nowCalls] { ++nowCalls; return QDateTime(); };

    const QList<FoundFile> files = LargeFileSearch(env).run(100 * MiB);

    QStringList expectedArgs = {docs, downloads, desktop, fx.applications, "-type", "f", "-size", "+100M"};
    for (const char *pattern : {"*/.*", "*/node_modules/*", "*/.Trash/*", "*/Library/Developer/*", "*/Library/Mail/*",
                                "*/Library/Caches/*", "*/.gradle/*", "*/.cargo/*", "*/.rustup/*", "*/.npm/*", "*/.m2/*"})
        expectedArgs << "-not" << "-path" << pattern;
    expectedArgs << "-print0";
    EXPECT_EQ(fx.fakeFindArguments(), expectedArgs);
    expectHits(files, {
                          {docs + "/big.mkv", 300 * MiB, FileCategory::Videos},
                          {docs + "/b.mp3", 150 * MiB, FileCategory::Audios},
                          {docs + "/a.mp3", 150 * MiB, FileCategory::Audios},
                          {docs + "/c.mp3", 150 * MiB, FileCategory::Audios},
                      });
    EXPECT_EQ(nowCalls.load(), 0); // every file had its date
    EXPECT_EQ(LargeFileSearch::arguments(1000 * MiB, {}).at(3), QStringLiteral("+1000M"));
}

TEST(LargeFileSearch, EndsWithAnEmptyListWhenFindCannotRun)
{
    Fixture fx;
    fx.sparse("home/Documents/big.mkv", 300 * MiB);
    struct Case
    {
        const char *name;
        QString program;
        bool foldersExist;
    };
    const QString fake = fx.fakeFind("exit 0");
    const QList<Case> cases = {
        {"missing binary", fx.path(QStringLiteral("no-such-find")), true},
        {"not executable", fx.tree.write(QStringLiteral("plain-file"), "#!/bin/sh\n"), true},
        // Without a start point find would search its working folder.
        {"no folder exists", fake, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LargeFileSearch::Environment env = fx.environment();
        env.findProgram = c.program;
        if (!c.foldersExist) {
            env.home.home = fx.path(QStringLiteral("empty-home"));
            env.applicationsFolder = fx.path(QStringLiteral("no-applications"));
        }
        EXPECT_TRUE(LargeFileSearch(env).run(100 * MiB).isEmpty());
    }
    EXPECT_TRUE(fx.fakeFindArguments().isEmpty());
}

TEST(LargeFileSearch, ACancelledSearchEndsItsFind)
{
    Fixture fx;
    fx.tree.mkdir(QStringLiteral("home/Documents"));
    const QByteArray hit = fx.sparse("home/Documents/big.mkv", 300 * MiB);
    LargeFileSearch::Environment env = fx.environment();
    // Prints one path, then stays until it is killed.
    env.findProgram = fx.fakeFind("echo $$ > '" + QFile::encodeName(fx.path(QStringLiteral("find-pid")))
                                  + "'\nprintf '%s\\0' '" + hit + "'\nexec sleep 600");
    env.clock = [&fx] { return fx.clockMs += 1000; };
    std::atomic<bool> cancel = false;
    std::atomic<int> reports = 0;
    QList<FoundFile> files = {FoundFile()};
    std::thread worker([&] {
        files = LargeFileSearch(env).run(100 * MiB, [&](const QString &text, qint64 count) {
            EXPECT_EQ(text, QFile::decodeName(hit));
            EXPECT_EQ(count, 1);
            ++reports;
            cancel = true;
        }, &cancel);
    });
    worker.join();
    EXPECT_EQ(reports.load(), 1);
    EXPECT_TRUE(files.isEmpty());
    QFile pidFile(fx.path(QStringLiteral("find-pid")));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
    ASSERT_GT(pid, 0);
    EXPECT_NE(::kill(pid, 0), 0); // gone, and reaped
}
