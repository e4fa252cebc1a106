#pragma once

// The Disk Analyzer's machine for the QML tests, as the singleton
// DiskAnalyzerTestBench (import Tidewisp.Test): view models over fake volumes, a
// walk the test holds at a gate or a real walk of a fixture home, and a Trash
// that is a folder of the fixture (or the fixture home's own real Trash).

#include "Pages/DiskAnalyzer/DiskAnalyzerViewModel.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QTemporaryDir>
#include <QtQml>

#include "FakeTrashMove.h"
#include "Gate.h"

#include <condition_variable>
#include <mutex>

namespace DiskAnalyzerBench {

class DiskAnalyzerTestBench : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString folder READ folder CONSTANT)

public:
    ~DiskAnalyzerTestBench() override { releaseWalks(); }

    // Everything the fixture writes lies below this folder.
    QString folder() const { return m_dir.path(); }

    // A fresh fixture home: Downloads with Big (3,000 bytes), Small (100)
    // and Tiny (10) folders and a loose file; an empty Documents. Returns
    // its path.
    Q_INVOKABLE QString makeHome()
    {
        const QString home = m_dir.filePath(QStringLiteral("home%1").arg(++m_homes));
        write(home + QStringLiteral("/Downloads/Big/movie.bin"), 3000);
        write(home + QStringLiteral("/Downloads/Small/note.txt"), 100);
        write(home + QStringLiteral("/Downloads/Tiny/a.txt"), 10);
        write(home + QStringLiteral("/Downloads/loose.bin"), 500);
        QDir().mkpath(home + QStringLiteral("/Documents"));
        return home;
    }


    Q_INVOKABLE bool exists(const QString &path) const { return QFileInfo::exists(path); }

    // Writes `bytes` bytes to `path` (below folder()), making its folders.
    Q_INVOKABLE void writeFile(const QString &path, int bytes) const
    {
        if (path.startsWith(folder() + QLatin1Char('/')))
            write(path, bytes);
    }

    // The names in the fixture home's real Trash.
    Q_INVOKABLE QStringList trashed(const QString &home) const
    {
        return QDir(home + QStringLiteral("/.local/share/Trash/files")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    // A view model. Options:
    //   home: the home its quick-scan targets resolve in (default: a fresh
    //         makeHome()); its Trash is the real one of that home unless
    //         `failing` is given;
    //   volumes: [{name, path, total, available, startup}];
    //   walk: "real" walks the disk; otherwise a fake walk reports
    //         `files` counted files (in posts of 2,000), waits until
    //         releaseWalks() and gives `folders` ([{name, size, children,
    //         file}]) under the scanned path, each with its `children` below
    //         it; an entry with `file` true has become a file since the walk;
    //   probe: "real" looks at the disk for what is still there (the fake
    //          walk's folders then have to exist);
    //   failing: names whose move to the Trash fails; the others are moved
    //            into a folder of the fixture.
    Q_INVOKABLE DiskAnalyzerViewModel *makeViewModel(const QVariantMap &options)
    {
        DiskAnalyzerViewModel::Environment env;
        env.home.home = options.value(QStringLiteral("home")).toString();
        if (env.home.home.isEmpty())
            env.home.home = makeHome();
        env.capacity = [](const QString &) { return std::optional<qint64>(1'000'000'000); }; // 50,000 files

        QList<DiskVolume> volumes;
        for (const QVariant &v : options.value(QStringLiteral("volumes")).toList()) {
            const QVariantMap m = v.toMap();
            volumes.append(DiskVolume(m.value("name").toString(), m.value("path").toString(),
                                      m.value("total").toLongLong(), m.value("available").toLongLong(),
                                      m.value("startup").toBool()));
        }
        env.detectVolumes = [volumes] { return volumes; };

        if (options.value(QStringLiteral("walk")).toString() != QLatin1String("real")) {
            const qint64 files = options.value(QStringLiteral("files")).toLongLong();
            const QVariantList folders = options.value(QStringLiteral("folders")).toList();
            auto gate = std::make_shared<Gate>();
            m_gates.append(gate);
            env.walk = [files, folders, gate](const QByteArray &root, const DiskDeepScan::Options &o) {
                for (qint64 n = DiskDeepScan::kProgressEvery; n <= files; n += DiskDeepScan::kProgressEvery) {
                    o.counter->store(n);
                    o.progress(n, root + "/inner");
                }
                gate->pass();
                DiskDeepScan::Outcome out;
                out.files = files;
                ScanMaps maps;
                addFolders(maps, root, folders);
                out.result = ScanResult::fromMaps(maps);
                return out;
            };
            QSet<QByteArray> fileNames;
            collectFileNames(folders, fileNames);
            if (options.value(QStringLiteral("probe")).toString() != QLatin1String("real")) {
                env.probe = [fileNames](const QByteArray &path) {
                    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
                    return fileNames.contains(name) ? PathProbe{PathProbe::Kind::Other, 0}
                                                    : PathProbe{PathProbe::Kind::Folder, 0};
                };
            }
        }

        if (options.contains(QStringLiteral("failing"))) {
            const QStringList failing = options.value(QStringLiteral("failing")).toStringList();
            const QString trash = m_dir.filePath(QStringLiteral("fake-trash%1").arg(++m_trashes));
            QDir().mkpath(trash);
            env.deletion.moveToTrash = [failing, trash](TrashBatch &, const QByteArray &path) {
                const QString name = QFile::decodeName(path).section(QLatin1Char('/'), -1);
                return fakeTrashMove(!failing.contains(name)
                                     && QDir().rename(QFile::decodeName(path), trash + QLatin1Char('/') + name));
            };
            // The fake walk's folders do not exist: a move "works" by name.
            if (options.value(QStringLiteral("walk")).toString() != QLatin1String("real")) {
                env.deletion.moveToTrash = [failing](TrashBatch &, const QByteArray &path) {
                    return fakeTrashMove(!failing.contains(QFile::decodeName(path).section(QLatin1Char('/'), -1)));
                };
            }
        }
        return new DiskAnalyzerViewModel(std::move(env)); // owned by the QML engine
    }

    Q_INVOKABLE void releaseWalks()
    {
        for (const auto &gate : std::as_const(m_gates))
            gate->open();
    }

private:
    static void addFolders(ScanMaps &result, const QByteArray &parent, const QVariantList &folders)
    {
        for (const QVariant &f : folders) {
            const QVariantMap m = f.toMap();
            const QByteArray path = parent + "/" + m.value("name").toString().toUtf8();
            result.dirChildren[parent].append(path);
            result.dirSizes.insert(path, m.value("size").toLongLong());
            result.dirFileCounts.insert(path, 1);
            addFolders(result, path, m.value("children").toList());
        }
    }

    static void collectFileNames(const QVariantList &folders, QSet<QByteArray> &names)
    {
        for (const QVariant &f : folders) {
            const QVariantMap m = f.toMap();
            if (m.value("file").toBool())
                names.insert(m.value("name").toString().toUtf8());
            collectFileNames(m.value("children").toList(), names);
        }
    }

    static void write(const QString &path, int bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(bytes, 'x'));
    }

    QTemporaryDir m_dir;
    int m_homes = 0;
    int m_trashes = 0;
    QList<std::shared_ptr<Gate>> m_gates;
};

} // namespace DiskAnalyzerBench
