#pragma once

#include "Models/MemoryModels.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

// Memory statistics, memory per application, and the free-up action. Holds no
// state: every operation asks the system at the moment it is called, and any
// of them may run on any thread.
class RamBoosterService
{
public:
    RamBoosterService() = delete;

    // The proc root the readers use unless told otherwise.
    static QString defaultProcRoot() { return QStringLiteral("/proc"); }
    // The real user id whose processes the readers list unless told otherwise.
    static quint32 currentUserId();

    // A snapshot of the machine's memory from <procRoot>/meminfo and the
    // pressure level from <procRoot>/pressure/memory. When meminfo cannot be
    // read every count is 0 and the level is Normal; the level is also Normal
    // whenever it cannot be read.
    // Cheap (two small file reads); fine on the main thread.
    static MemoryInfo getMemoryInfo(const QString &procRoot = defaultProcRoot());

    // The pressure level for a "some avg10" stall percentage: below 10 Normal,
    // below 30 Warning, below 60 Critical, else Urgent; Normal when absent.
    static MemoryPressureLevel pressureLevelForStall(std::optional<double> someAvg10);

    // A snapshot together with the kernel's own estimate of available memory
    // (MemAvailable, nullopt on kernels without it); what the free-up action
    // sizes its block from.
    struct MemoryReading
    {
        MemoryInfo info;
        std::optional<quint64> kernelAvailable;
    };
    static MemoryReading readMemory(const QString &procRoot = defaultProcRoot());

    // What the free-up action touches of the system, replaceable for tests.
    struct FreeUpSeams
    {
        std::function<MemoryReading()> readMemory;           // default: readMemory()
        std::function<void *(std::size_t bytes)> allocate;   // nullptr on failure; default: anonymous mmap
        std::function<void(void *block, std::size_t bytes)> release; // default: munmap
        std::function<void(double seconds)> sleep;           // default: the calling thread sleeps
        std::size_t pageSize = 0;                            // 0: the system's
    };
    static FreeUpSeams systemFreeUpSeams();

    // Frees memory by claiming a block, writing one byte into each of its
    // pages so the kernel must supply real pages (pushing caches and idle
    // memory out), releasing it and pausing 0.3 s. The block is 40 % of
    // physical memory but never more than the kernel's available memory less
    // 10 % of physical memory, so the action cannot wake the out-of-memory
    // killer. Returns the growth of available memory (MemoryInfo::
    // availableBytes) in bytes, 0 when it did not grow or when no block could
    // be allocated. Blocks for at least 0.3 s: never call it on the main
    // thread. One free-up runs at a time in the process: a caller that comes
    // while one runs waits for it and returns its result.
    static quint64 freeUpRAM();
    static quint64 freeUpRAM(const FreeUpSeams &seams);

    // Number of callers currently waiting for another caller's free-up.
    // For tests and diagnostics.
    static int freeUpWaiters();

    // The processes of user `userId` (real user id; this process's user by
    // default) under `procRoot` in ascending pid order: pid, name (the
    // executable's base name, else the kernel's name), resident and virtual
    // bytes, threads and the executable's path ("" when unreadable). Kernel
    // threads are never listed, and neither are processes that end or cannot
    // be read while listing. Empty when the list cannot be read. `pageSize` 0
    // means the system's.
    static QList<RawProcessInfo> getAllProcesses(const QString &procRoot = defaultProcRoot(),
                                                 long pageSize = 0, quint32 userId = currentUserId());

    // The application a process belongs to, from its path and name (the first
    // rule that applies): an application bundle under an "Applications"
    // folder, a build product, a package-manager tool, a system path, a few
    // system processes by name, developer tools, else the name itself.
    static QString resolveAppKey(const RawProcessInfo &process);

    // The symbol name shown for a group key; "app.fill" for keys not in the
    // table.
    static QString resolveIcon(const QString &key);

    // The text shown for a group key; the key itself for keys not in the table.
    static QString resolveDisplayName(const QString &key);

    // Lists and groups every process and returns at most `limit` groups whose
    // resident total exceeds 5,000,000 bytes, largest first. Groups are formed
    // by key, so two keys with the same display name stay two records. Equal
    // totals keep the order in which their keys first appear in the process
    // list. Every record gets a new id. Empty when `limit` is 0 or less.
    // The processes are those getAllProcesses(procRoot, 0, userId) lists.
    static QList<AppMemoryInfo> getTopApps(int limit, const QString &procRoot = defaultProcRoot(),
                                           quint32 userId = currentUserId());
    // The same grouping over a given process list.
    static QList<AppMemoryInfo> getTopApps(int limit, const QList<RawProcessInfo> &processes);
};
