// Times the platform layer's file operations beside the tools that do the
// same job: removing a tree against `rm -rf` and std::filesystem::remove_all,
// moving files to the Trash against `gio trash`, reading Info.plist files,
// and the formatters against QString::asprintf. Works in a temporary folder
// (and a temporary data folder for the Trash); touches nothing else.

#include "Platform/Bundle.h"
#include "Platform/FileRemoval.h"
#include "Platform/Format.h"
#include "Platform/Trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

double seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A tree of `folders` folders with `perFolder` small files each, plus a link
// out of the tree in every folder.
void makeTree(const QString &root, int folders, int perFolder, const QString &outside)
{
    for (int d = 0; d < folders; ++d) {
        const QString dir = QStringLiteral("%1/d%2/sub").arg(root).arg(d);
        QDir().mkpath(dir);
        for (int f = 0; f < perFolder; ++f) {
            QFile file(QStringLiteral("%1/f%2.dat").arg(dir).arg(f));
            file.open(QIODevice::WriteOnly);
            file.write("x");
        }
        QFile::link(outside, dir + QStringLiteral("/escape"));
    }
}

void row(const char *what, double total, int items)
{
    std::printf("%-46s %9.1f ms  %8.2f us/item\n", what, total * 1e3, total * 1e6 / items);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString outside = work.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    QFile guard(outside + QStringLiteral("/keep"));
    guard.open(QIODevice::WriteOnly);
    guard.close();

    constexpr int kFolders = 200, kPerFolder = 100;
    const int items = kFolders * (kPerFolder + 3);
    std::printf("removal of a tree of %d entries (%d folders, %d files, a link out of each folder)\n", items,
                kFolders * 2, kFolders * kPerFolder);
    // Three rounds, each tool going first once: the first removal after
    // making the trees pays for flushing them.
    const char *names[] = {"FileRemoval::removePath", "rm -rf (peer)", "std::filesystem::remove_all (peer)"};
    const std::function<void(const QString &)> removers[] = {
        [](const QString &p) { FileRemoval::removePath(p, nullptr); },
        [](const QString &p) { QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), p}); },
        [](const QString &p) { std::filesystem::remove_all(p.toStdString()); },
    };
    double totals[3] = {0, 0, 0};
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 3; ++k)
            makeTree(work.filePath(QStringLiteral("t%1").arg(k)), kFolders, kPerFolder, outside);
        ::sync();
        for (int j = 0; j < 3; ++j) {
            const int k = (round + j) % 3;
            totals[k] += seconds([&] { removers[k](work.filePath(QStringLiteral("t%1").arg(k))); });
        }
    }
    for (int k = 0; k < 3; ++k)
        row(names[k], totals[k] / 3, items);
    if (!QFile::exists(outside + QStringLiteral("/keep")))
        std::printf("!! a removal followed a link out of its tree\n");

    constexpr int kTrashFiles = 2000;
    std::printf("\nmoving %d files to the Trash (one call per file for us; one gio process for all)\n", kTrashFiles);
    const QString data = work.filePath(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    for (const QString &set : {QStringLiteral("ours"), QStringLiteral("gio")}) {
        QDir().mkpath(work.filePath(set));
        for (int i = 0; i < kTrashFiles; ++i) {
            // 20 folders holding the same 100 names: most moves meet a clash.
            QDir().mkpath(work.filePath(QStringLiteral("%1/%2").arg(set).arg(i / 100)));
            QFile f(work.filePath(QStringLiteral("%1/%2/same name %3.txt").arg(set).arg(i / 100).arg(i % 100)));
            f.open(QIODevice::WriteOnly);
            f.write("t");
        }
    }
    const auto listFiles = [&](const QString &set) {
        QStringList out;
        for (int d = 0; d < kTrashFiles / 100; ++d) {
            const QString dir = work.filePath(QStringLiteral("%1/%2").arg(set).arg(d));
            for (const QString &name : QDir(dir).entryList(QDir::Files))
                out << dir + QLatin1Char('/') + name;
        }
        return out;
    };
    const QStringList ours = listFiles(QStringLiteral("ours"));
    row("Trash::moveToTrash", seconds([&] {
            for (const QString &path : ours)
                Trash::moveToTrash(path);
        }), int(ours.size()));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (!gio.isEmpty()) {
        QStringList args{QStringLiteral("trash")};
        args << listFiles(QStringLiteral("gio"));
        const int count = int(args.size()) - 1;
        row("gio trash (peer, one process)", seconds([&] { QProcess::execute(gio, args); }), count);
    }

    std::printf("\nreading Info.plist (fixtures of the tests)\n");
    QString fixtures = qEnvironmentVariable("TIDEWISP_FIXTURES");
    if (fixtures.isEmpty())
        fixtures = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../tests/fixtures");
    fixtures += QStringLiteral("/bundles/");
    for (const char *name : {"XmlNotes.app", "BinaryNotes.app"}) {
        int found = 0;
        const double t = seconds([&] {
            for (int i = 0; i < 2000; ++i)
                found += Bundle::open(fixtures + QLatin1String(name))->identifier().isEmpty() ? 0 : 1;
        });
        row(qPrintable(QStringLiteral("Bundle::open + identifier (%1)").arg(QLatin1String(name))), t, 2000);
    }

    std::printf("\nformatting\n");
    qint64 sink = 0;
    row("Format::byteCount", seconds([&] {
            for (int i = 0; i < 200000; ++i)
                sink += Format::byteCount(qint64(i) * 7919 * 1013).size();
        }), 200000);
    row("Format::printf(\"%.1f GB\")", seconds([&] {
            for (int i = 0; i < 200000; ++i)
                sink += Format::printf("%.1f GB", i * 0.37).size();
        }), 200000);
    row("QString::asprintf(\"%.1f GB\") (peer; rounds ties up)", seconds([&] {
            for (int i = 0; i < 200000; ++i)
                sink += QString::asprintf("%.1f GB", i * 0.37).size();
        }), 200000);
    return sink == 42 ? 1 : 0;
}
