#include "Services/Cleaner/CleanerService.h"

#include "Platform/Dispatch.h"
#include "Platform/FileRemoval.h"
#include "Platform/Format.h"
#include "Platform/Log.h"
#include "Platform/OrderedJobs.h"
#include "Platform/TrashBatch.h"
#include "Services/Cleaner/CleanSafety.h"
#include "Services/Cleaner/CleanSizeWalk.h"
#include "Services/Cleaner/CleanTargets.h"

#include <QDir>
#include <QFile>

#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr qint64 kListedEntryFloor = 100000;  // kept when larger
constexpr qint64 kOldDownloadFloor = 1000000; // kept when larger
constexpr qint64 kLargeFileMinimum = 500000000;
constexpr int kLargeFileLimit = 50;
constexpr int kLargeFileLocationsPerRoot = 20000;
constexpr auto kOldDownloadAge = std::chrono::seconds(2592000);
constexpr double kSecondsPerDay = 86400.0;
// Beyond this many side-by-side walks a scan gains little and crowds the rest of the machine.
constexpr int kMostScanWorkers = 8;
// Entries per worker measured ahead of the one the listing is at: a listing
// cut off at its cap has no more than this many per worker measured past it.
constexpr int kScanLookahead = 2;

const QString kLargeFilesPhase = QStringLiteral("Scanning for large files...");
const QString kTrashItemsName = QStringLiteral("Trash Items");

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QByteArray joinBytes(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

template <typename List>
void sortBySizeDescending(List &list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.size > b.size; });
}

qint64 totalSize(const QList<CleanableFile> &files)
{
    qint64 total = 0;
    for (const CleanableFile &file : files)
        total += file.size;
    return total;
}

QString byteText(qint64 bytes)
{
    return Format::byteCount(bytes, Format::ByteStyle::File);
}

} // namespace

// The part of the engine a run needs: fixed once the engine is made, shared by
// every run, and kept alive by the runs still going.
class CleanerService::Worker
{
public:
    explicit Worker(Environment environment)
        : m_env(std::move(environment))
        , m_log(Log::category(QStringLiteral("cleaner")))
    {
    }

    // The whole scan; the empty list when cancelled during the folder walk.
    // Each entry is measured by a bounded walk of its own; the walks run side
    // by side on several workers, and their results are taken in listing
    // order, so the caps and the order are those of one walk after the other.
    QList<CleanableItem> scan(bool includeBrowserData, const std::atomic<bool> &cancelled,
                              const ScanProgress &progress) const
    {
        // Read afresh for every scan: the user may have moved a folder.
        const CleanTargets targets = this->targets();
        // Whatever spelling leads into the home trash, what lies there is
        // told by the folders themselves.
        const TrashIdentity trash = TrashIdentity::of(targets.homeTrash());
        CleanSizeWalk own(m_env.mounts);
        // Outlives the jobs, which write into it until they have ended.
        LargeFileSearch large;
        const int workers = scanWorkers();
        Jobs jobs(workers - 1, Dispatch::QoS::UserInitiated,
                  [mounts = m_env.mounts] { return std::make_unique<CleanSizeWalk>(mounts); },
                  std::size_t(kScanLookahead * workers));
        // The large-file search only reads: its roots are walked from the
        // start, beside the targets, and taken in order at its turn.
        large = startLargeFileSearch(targets, trash, jobs, cancelled);

        QList<CleanableItem> results;
        for (const CleanTargets::Target &target : targets.scanTargets(includeBrowserData)) {
            if (cancelled.load())
                return {};
            if (progress)
                progress(target.path);
            std::optional<CleanableItem> item = target.category == CleanCategory::Downloads
                                                    ? scanDownloads(trash, target.path, cancelled, jobs, own)
                                                    : scanTarget(targets, trash, target.path, target.category,
                                                                 cancelled, jobs, own);
            if (item)
                results.append(std::move(*item));
        }
        if (cancelled.load())
            return {};
        if (progress)
            progress(kLargeFilesPhase);
        if (std::optional<CleanableItem> largeFiles = finishLargeFileSearch(large, cancelled, jobs, own))
            results.append(std::move(*largeFiles));
        sortBySizeDescending(results);
        return results;
    }

    // The whole clean; a cancelled one ends as a success with the bytes freed
    // so far and logs no summary.
    CleanResult clean(const QSet<QUuid> &fileIDs, const QList<CleanableItem> &items,
                       const std::atomic<bool> &cancelled, const CleanProgress &onProgress) const
    {
        QList<PlanEntry> plan;
        for (const CleanableItem &item : items) {
            for (const CleanableFile &file : item.files) {
                if (fileIDs.contains(file.id))
                    plan.append({&file, item.category, {}});
            }
        }
        if (plan.isEmpty())
            return CleanResult::success(0);
        const CleanTargets targets = this->targets();
        const TrashIdentity trash = TrashIdentity::of(targets.homeTrash());
        CleanSizeWalk walk(m_env.mounts);
        // Every move of this clean, and the mount check before it, share one
        // reading of the mounts and one look at the home trash.
        TrashBatch moves(targets.homeTrash(), m_env.mounts);
        // The Trash is taken stock of before anything of this clean moves
        // into it, so that emptying it never destroys what was just trashed.
        for (PlanEntry &entry : plan) {
            if (entry.category == CleanCategory::Trash && entry.file->safetyLevel != SafetyLevel::Unsafe)
                entry.trash = takeStockOfTrash(targets, entry.file->path, walk);
        }

        qint64 freed = 0;
        QStringList errors;
        const int count = int(plan.size());
        for (int i = 0; i < count; ++i) {
            if (cancelled.load())
                return CleanResult::success(freed);
            const CleanableFile &file = *plan[i].file;
            if (file.safetyLevel != SafetyLevel::Unsafe) {
                if (plan[i].category == CleanCategory::Trash)
                    freed += emptyTrash(file, plan[i].trash, &errors);
                else
                    freed += cleanEntry(file, trash, &errors, walk, moves);
            }
            if (onProgress)
                onProgress(i + 1, count);
        }

        m_log.info(QStringLiteral("Clean complete: %1 cleaned, %2 errors")
                       .arg(byteText(freed), QString::number(errors.size())));
        if (freed < 1 && !errors.isEmpty())
            return CleanResult::failure(CleanError::deleteFailed(errors.join(QLatin1Char('\n'))));
        return CleanResult::success(freed);
    }

private:
    // One entry of the Trash when a clean began: its name as it is on disk,
    // and its size then.
    struct TrashEntry
    {
        QByteArray name;
        qint64 size = 0;
    };

    // What the Trash held when a clean began; none when it could not be read.
    struct TrashStock
    {
        std::optional<QList<TrashEntry>> entries;
    };

    struct PlanEntry
    {
        const CleanableFile *file;
        CleanCategory category;
        TrashStock trash; // for the Trash entry only
    };

    using Jobs = OrderedJobs<CleanSizeWalk>;

    // Bytes of an entry: the environment's measure when it has one, the
    // worker's own walker otherwise.
    qint64 measure(const QByteArray &path, bool isFolder, CleanSizeWalk &walk) const
    {
        return m_env.measure ? m_env.measure(path, isFolder) : walk.measure(path, isFolder);
    }
    qint64 measure(const QString &path, bool isFolder, CleanSizeWalk &walk) const
    {
        return measure(QFile::encodeName(path), isFolder, walk);
    }

    // Workers measuring a scan side by side, the scan's own thread included.
    int scanWorkers() const
    {
        if (m_env.scanWorkers > 0)
            return m_env.scanWorkers;
        return int(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(kMostScanWorkers)));
    }

    CleanTargets targets() const { return CleanTargets(HomeFolders(m_env.home), m_env.rootFolder); }

    // Only the user's own Trash is ever emptied: an entry naming any other
    // folder would otherwise remove that folder's contents for good. Each
    // entry is measured on its own, so that one the emptying cannot remove
    // counts nothing freed.
    TrashStock takeStockOfTrash(const CleanTargets &targets, const QString &path, CleanSizeWalk &walk) const
    {
        TrashStock stock;
        if (QDir::cleanPath(path) != QDir::cleanPath(targets.trashFolder()))
            return stock;
        const std::optional<QList<QByteArray>> names = Trash::entryNames(path);
        if (!names)
            return stock;
        const QByteArray folder = QFile::encodeName(path);
        QList<TrashEntry> entries;
        entries.reserve(names->size());
        for (const QByteArray &name : *names) {
            const QByteArray entry = joinBytes(folder, name);
            entries.append({name, measure(entry, CleanSizeWalk::isRealFolder(entry), walk)});
        }
        stock.entries = std::move(entries);
        return stock;
    }

    std::optional<CleanableItem> scanTarget(const CleanTargets &targets, const TrashIdentity &trash, const QString &path,
                                            CleanCategory category, const std::atomic<bool> &cancelled, Jobs &jobs,
                                            CleanSizeWalk &own) const
    {
        if (!CleanSizeWalk::isFolder(path))
            return std::nullopt;
        if (category == CleanCategory::Trash) {
            const qint64 size = measure(path, true, own);
            if (size <= 0)
                return std::nullopt;
            return CleanableItem(category, path, size,
                                 {CleanableFile(kTrashItemsName, path, size, SafetyLevel::Safe)});
        }
        QList<CleanableFile> files = scanDirectory(targets, trash, path, category, cancelled, jobs, own);
        if (files.isEmpty())
            return std::nullopt;
        const qint64 size = totalSize(files);
        return CleanableItem(category, path, size, std::move(files));
    }

    // The first maxFilesPerCategory entries of the listing above the floor,
    // largest first.
    QList<CleanableFile> scanDirectory(const CleanTargets &targets, const TrashIdentity &trash, const QString &path,
                                       CleanCategory category, const std::atomic<bool> &cancelled, Jobs &jobs,
                                       CleanSizeWalk &own) const
    {
        QList<CleanableFile> files;
        const std::optional<QList<QByteArray>> names = own.listFolder(path);
        if (!names)
            return files;
        struct Entry
        {
            QString name;
            QString path;
            qint64 size = 0;
        };
        std::vector<Entry> entries;
        entries.reserve(std::size_t(names->size()));
        for (const QByteArray &rawName : *names) {
            if (std::optional<QString> name = CleanSizeWalk::decodedName(rawName))
                entries.push_back({*name, joinPath(path, *name), 0});
        }
        const std::size_t first = jobs.size();
        for (Entry &entry : entries) {
            jobs.add([this, &trash, &entry, &cancelled](CleanSizeWalk &walk) {
                // A cancelled scan delivers nothing: its sizes are never read.
                if (cancelled.load(std::memory_order_relaxed) || touchesTrash(trash, entry.path))
                    return;
                entry.size = measure(entry.path, CleanSizeWalk::isRealFolder(entry.path), walk);
            });
        }
        jobs.release();
        const std::size_t end = jobs.size();
        // Entries past the cap are never measured, and none outlives this call.
        const auto settle = qScopeGuard([&] { jobs.settle(first, end); });
        const QString profiles = targets.browserProfilesFolder();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            jobs.wait(first + i, first, own);
            const Entry &entry = entries[i];
            if (entry.size > kListedEntryFloor) {
                files.append(CleanableFile(entry.name, entry.path, entry.size,
                                           CleanSafety::determineSafety(entry.path, category, profiles)));
                if (files.size() >= maxFilesPerCategory)
                    break;
            }
        }
        sortBySizeDescending(files);
        return files;
    }

    std::optional<CleanableItem> scanDownloads(const TrashIdentity &trash, const QString &path,
                                               const std::atomic<bool> &cancelled, Jobs &jobs, CleanSizeWalk &own) const
    {
        if (!CleanSizeWalk::isFolder(path))
            return std::nullopt;
        const auto cutoff = m_env.now() - kOldDownloadAge;
        const std::optional<QList<QByteArray>> names = own.listFolder(path);
        if (!names)
            return std::nullopt;
        struct Entry
        {
            QString name;
            QString path;
            std::optional<std::chrono::system_clock::time_point> modified; // none: passed over
            qint64 size = 0;
        };
        std::vector<Entry> entries;
        entries.reserve(std::size_t(names->size()));
        for (const QByteArray &rawName : *names) {
            if (rawName.startsWith('.'))
                continue;
            if (std::optional<QString> name = CleanSizeWalk::decodedName(rawName))
                entries.push_back({*name, joinPath(path, *name), std::nullopt, 0});
        }
        const std::size_t first = jobs.size();
        for (Entry &entry : entries) {
            jobs.add([this, &trash, &entry, &cancelled, cutoff](CleanSizeWalk &walk) {
                if (cancelled.load(std::memory_order_relaxed) || touchesTrash(trash, entry.path))
                    return;
                entry.modified = CleanSizeWalk::modificationTime(entry.path);
                if (entry.modified && *entry.modified < cutoff)
                    entry.size = measure(entry.path, CleanSizeWalk::isRealFolder(entry.path), walk);
            });
        }
        jobs.release();
        const std::size_t end = jobs.size();
        const auto settle = qScopeGuard([&] { jobs.settle(first, end); });
        QList<CleanableFile> files;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (cancelled.load())
                return std::nullopt;
            jobs.wait(first + i, first, own);
            const Entry &entry = entries[i];
            if (!entry.modified || !(*entry.modified < cutoff) || entry.size <= kOldDownloadFloor)
                continue;
            const double seconds = std::chrono::duration<double>(m_env.now() - *entry.modified).count();
            const qint64 days = qint64(seconds / kSecondsPerDay);
            files.append(CleanableFile(entry.name, entry.path, entry.size, SafetyLevel::Caution,
                                       QString::number(days) + QStringLiteral(" days old")));
            if (files.size() >= maxFilesPerCategory)
                break;
        }
        if (files.isEmpty())
            return std::nullopt;
        const qint64 size = totalSize(files);
        return CleanableItem(CleanCategory::Downloads, path, size, std::move(files));
    }

    // What one large-file root gave: its first finds (no more than the whole
    // search keeps), and whether it was cancelled.
    struct LargeFileRoot
    {
        QList<CleanableFile> found;
        bool cancelled = false;
    };

    struct LargeFileSearch
    {
        std::size_t first = 0;
        // One per root; the address of each stays put while the jobs run.
        std::unique_ptr<std::vector<LargeFileRoot>> roots;
    };

    // Each root is walked on its own: the search keeps at most
    // kLargeFileLimit files from one root, so the first finds of each, taken
    // root after root, are the files one search over the roots in turn keeps.
    LargeFileSearch startLargeFileSearch(const CleanTargets &targets, const TrashIdentity &trash, Jobs &jobs,
                                         const std::atomic<bool> &cancelled) const
    {
        const QStringList roots = targets.largeFileRoots();
        LargeFileSearch search;
        search.first = jobs.size();
        search.roots = std::make_unique<std::vector<LargeFileRoot>>(std::size_t(roots.size()));
        for (qsizetype i = 0; i < roots.size(); ++i) {
            LargeFileRoot &out = (*search.roots)[std::size_t(i)];
            jobs.add([root = roots[i], &trash, &out, &cancelled](CleanSizeWalk &walk) {
                const auto end = walk.findLargeFiles(
                    root, kLargeFileMinimum, kLargeFileLocationsPerRoot, cancelled,
                    [&out, &trash](const QString &path, const QString &name, qint64 size) {
                        // What lies in a trash was thrown away already: only the
                        // Trash entry empties it.
                        if (HomeFolderGuards::isInTrash(path, trash))
                            return true;
                        out.found.append(CleanableFile(name, path, size, SafetyLevel::Caution, byteText(size)));
                        return out.found.size() < kLargeFileLimit;
                    });
                out.cancelled = end == CleanSizeWalk::SearchEnd::Cancelled;
            });
        }
        jobs.release();
        return search;
    }

    // None when cancelled: the scan then delivers what it found before.
    std::optional<CleanableItem> finishLargeFileSearch(const LargeFileSearch &search,
                                                       const std::atomic<bool> &cancelled, Jobs &jobs,
                                                       CleanSizeWalk &own) const
    {
        QList<CleanableFile> files;
        for (std::size_t i = 0; i < search.roots->size(); ++i) {
            if (cancelled.load())
                return std::nullopt;
            jobs.wait(search.first + i, search.first, own);
            const LargeFileRoot &root = (*search.roots)[i];
            if (root.cancelled)
                return std::nullopt;
            for (const CleanableFile &file : root.found) {
                files.append(file);
                if (files.size() >= kLargeFileLimit)
                    break;
            }
        }
        if (files.isEmpty())
            return std::nullopt;
        sortBySizeDescending(files);
        const qint64 size = totalSize(files);
        return CleanableItem(CleanCategory::LargeFiles, QString(), size, std::move(files));
    }

    // An entry that is, holds, or lies inside the home trash or a topdir
    // trash: cleaning it would destroy what the user (or another file
    // system's user) put in the Trash, which only the Trash entry may do.
    static bool touchesTrash(const TrashIdentity &trash, const QString &path)
    {
        return HomeFolderGuards::touchesTrash(path, trash);
    }

    // Moves one entry to the Trash, or removes it when that fails; the bytes it
    // freed as measured just before.
    qint64 cleanEntry(const CleanableFile &file, const TrashIdentity &trash, QStringList *errors, CleanSizeWalk &walk,
                      TrashBatch &moves) const
    {
        if (!CleanSizeWalk::exists(file.path)) {
            m_log.error(QStringLiteral("File not found: %1").arg(file.path));
            return 0;
        }
        // A link goes to the Trash as the link: its target's bytes are not freed.
        const qint64 size = measure(file.path, CleanSizeWalk::isRealFolder(file.path), walk);
        const auto fail = [&](const QString &reason) {
            const QString message = QStringLiteral("Failed to delete %1: %2").arg(file.name, reason);
            m_log.error(message);
            errors->append(message);
            return qint64(0);
        };
        // A mount carried into the Trash would be wiped by a later emptying:
        // the batch's move refuses it, stuck in its folder, so no removal follows.
        const Trash::Result trashed = m_env.moveToTrash(moves, file.path);
        if (trashed.ok) {
            m_log.info(QStringLiteral("Trashed: %1 (%2)").arg(file.name, byteText(size)));
            return size;
        }
        // The removal could not take the entry out of its folder either: it
        // would only empty it and then fail.
        if (trashed.stuckInFolder)
            return fail(trashed.error);
        // A removal would take the trashed files inside along for good.
        if (HomeFolderGuards::touchesTrash(file.path, trash))
            return fail(trashed.error);
        // A removal that stops part-way would lose part of the entry and
        // still count nothing freed: all of it can go, or none of it does.
        QString blocked;
        if (!FileRemoval::canRemoveWhole(file.path, &blocked, m_env.removable)) {
            m_log.error(QStringLiteral("Not removing %1: %2").arg(file.name, blocked));
            return fail(trashed.error);
        }
        QString reason;
        if (m_env.removePath(file.path, &reason)) {
            m_log.info(QStringLiteral("Removed: %1").arg(file.name));
            return size;
        }
        return fail(reason);
    }

    // Removes the entries the Trash held when the clean began, each with its
    // information file; the sizes, as measured then, of those that went. One
    // that stays is an error of the clean.
    qint64 emptyTrash(const CleanableFile &file, const TrashStock &stock, QStringList *errors) const
    {
        if (!CleanSizeWalk::exists(file.path)) {
            m_log.error(QStringLiteral("File not found: %1").arg(file.path));
            return 0;
        }
        if (!stock.entries) {
            m_log.error(QStringLiteral("Could not read trash contents at %1").arg(file.path));
            return 0;
        }
        const QByteArray folder = QFile::encodeName(file.path);
        qint64 freed = 0;
        for (const TrashEntry &entry : *stock.entries) {
            QString reason;
            if (m_env.removeTrashEntry(joinBytes(folder, entry.name), &reason)) {
                freed += entry.size;
                continue;
            }
            const QString name = QFile::decodeName(entry.name);
            m_log.error(QStringLiteral("Could not delete %1: %2").arg(name, reason));
            errors->append(QStringLiteral("Failed to delete %1: %2").arg(name, reason));
        }
        m_log.info(QStringLiteral("Emptied %1 trash items").arg(stock.entries->size()));
        return freed;
    }

    Environment m_env;
    Logger m_log;
};

CleanerService::Environment CleanerService::systemEnvironment()
{
    Environment env;
    env.home = HomeFolders::Environment::system();
    env.rootFolder = QStringLiteral("/");
    env.now = [] { return std::chrono::system_clock::now(); };
    fillFileSystemDefaults(env);
    return env;
}

void CleanerService::fillFileSystemDefaults(Environment &env)
{
    if (!env.removePath) {
        env.removePath = [mounts = env.mounts](const QString &path, QString *error) {
            return FileRemoval::removePath(path, error, mounts);
        };
    }
    if (!env.removeTrashEntry) {
        env.removeTrashEntry = [mounts = env.mounts](const QByteArray &path, QString *error) {
            return Trash::removeTrashEntry(path, error, mounts);
        };
    }
}

CleanerService &CleanerService::shared()
{
    static CleanerService instance;
    return instance;
}

CleanerService::CleanerService()
    : CleanerService(Environment())
{
}

CleanerService::CleanerService(Environment environment)
{
    if (environment.home.home.isEmpty())
        environment.home = HomeFolders::Environment::system();
    if (environment.rootFolder.isEmpty())
        environment.rootFolder = QStringLiteral("/");
    if (!environment.now)
        environment.now = [] { return std::chrono::system_clock::now(); };
    fillFileSystemDefaults(environment);
    m_worker = std::make_shared<const Worker>(std::move(environment));
}

CleanerService::~CleanerService() = default;

CleanerService::Token CleanerService::startRun()
{
    Token token = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(m_runMutex);
    m_currentRun = token;
    return token;
}

void CleanerService::cancelOperation()
{
    std::lock_guard lock(m_runMutex);
    if (m_currentRun)
        m_currentRun->store(true);
}

void CleanerService::scan(bool includeBrowserData, ScanProgress progress, ScanCompletion completion)
{
    Dispatch::async(Dispatch::QoS::UserInitiated,
                    [worker = m_worker, token = startRun(), includeBrowserData, progress = std::move(progress),
                     completion = std::move(completion)]() mutable {
                        QList<CleanableItem> items = worker->scan(includeBrowserData, *token, progress);
                        Dispatch::main([completion = std::move(completion), items = std::move(items)] {
                            if (completion)
                                completion(items);
                        });
                    });
}

void CleanerService::cleanFilesProgressive(const QSet<QUuid> &fileIDs, const QList<CleanableItem> &items,
                                           CleanProgress onProgress, CleanCompletion completion)
{
    Dispatch::async(Dispatch::QoS::UserInitiated,
                    [worker = m_worker, token = startRun(), fileIDs, items, onProgress = std::move(onProgress),
                     completion = std::move(completion)]() mutable {
                        const CleanResult result = worker->clean(fileIDs, items, *token, onProgress);
                        Dispatch::main([completion = std::move(completion), result] {
                            if (completion)
                                completion(result);
                        });
                    });
}
