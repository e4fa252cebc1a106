/*
 * Turns the proc readers' output into memory snapshots, pressure levels and process lists, and
 * performs the free-up action. A free-up goes from freeUpRAM through the process-wide flight to
 * runFreeUp, which reads memory, sizes and touches a block through the seams, then reads memory
 * again. Top apps come from grouping the process list by resolveAppKey, then applying the icon and
 * display-name tables to each group key. The tables and the flight are function-local statics,
 * built on first use.
 */
#include "Services/System/RamBoosterService.h"

#include "Platform/MemInfo.h"
#include "Platform/ProcessList.h"
#include "Platform/SingleFlight.h"

#include <QHash>

#include <algorithm>
#include <chrono>
#include <thread>

#include <sys/mman.h>

namespace {

// A field-by-field copy; the pressure level is left at its default and set by readMemory.
MemoryInfo memoryInfoFromCounters(const MemInfo::Counters &c)
{
    MemoryInfo info;
    info.totalBytes = c.total;
    info.freeBytes = c.free;
    info.activeBytes = c.active;
    info.inactiveBytes = c.inactive;
    info.wiredBytes = c.wired;
    info.compressedBytes = c.compressed;
    info.speculativeBytes = c.speculative;
    info.purgeableBytes = c.purgeable;
    info.externalBytes = c.external;
    return info;
}

// The one free-up in flight, shared by every caller in the process: two
// blocks of 40 % at once would be the out-of-memory case the cap exists to
// avoid, so a caller that comes while one runs shares its result instead.
SingleFlight<quint64> &freeUpFlight()
{
    // Never destroyed: a free-up may still run on a worker at exit.
    static auto *flight = new SingleFlight<quint64>();
    return *flight;
}

// Returns the growth of available memory across the touch-and-release cycle, measured with the
// same readMemory seam before and after.
quint64 runFreeUp(const RamBoosterService::FreeUpSeams &seams)
{
    const RamBoosterService::MemoryReading before = seams.readMemory();
    const quint64 total = before.info.totalBytes;
    const quint64 availableBefore = before.info.availableBytes();

    // 40 % of physical memory, capped so the kernel keeps a tenth of memory
    // free of us: a larger claim wakes the out-of-memory killer.
    const quint64 share = quint64(double(total) * 0.4);
    const quint64 reserve = quint64(double(total) * 0.1);
    // When the kernel gives no MemAvailable, the snapshot's own available count stands in for it.
    const quint64 kernelAvailable = before.kernelAvailable.value_or(availableBefore);
    // Worked example: with 16 GiB total, share is 6.4 GiB and reserve 1.6 GiB; if the kernel
    // reports 5 GiB available, headroom is 3.4 GiB and the block is 3.4 GiB. With 1 GiB available,
    // headroom is 0 and nothing is allocated.
    const quint64 headroom = kernelAvailable > reserve ? kernelAvailable - reserve : 0;
    const quint64 size = std::min(share, headroom);
    // A zero size means there is no room above the reserve. The SIZE_MAX test keeps the later
    // casts to std::size_t from truncating where size_t is narrower than 64 bits.
    if (size == 0 || size > quint64(SIZE_MAX))
        return 0;

    void *block = seams.allocate(std::size_t(size));
    if (!block)
        return 0;
    // A seam page size of 0 falls back to the system's, so that the loop below always advances.
    const std::size_t page = seams.pageSize > 0 ? seams.pageSize : std::size_t(MemInfo::systemPageSize());
    // Volatile writes: the block is never read, and the writes are the point.
    volatile unsigned char *bytes = static_cast<volatile unsigned char *>(block);
    // One write per page is enough to make each page resident. For example, a size of 8192 with
    // 4096-byte pages writes at offsets 0 and 4096.
    for (std::size_t offset = 0; offset < size; offset += page)
        bytes[offset] = 1;
    // The block is released before the pause, so the second reading sees memory without the block
    // in it.
    seams.release(block, std::size_t(size));

    seams.sleep(0.3);

    const quint64 availableAfter = seams.readMemory().info.availableBytes();
    // A drop in available memory (other processes allocating meanwhile) reports 0 rather than
    // wrapping around.
    return availableAfter > availableBefore ? availableAfter - availableBefore : 0;
}

// Keys are lower case; resolveIcon lowers the group key before the lookup, so matching ignores
// case.
const QHash<QString, QString> &iconTable()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("firefox"), QStringLiteral("globe")},
        {QStringLiteral("safari"), QStringLiteral("safari")},
        {QStringLiteral("chrome"), QStringLiteral("globe")},
        {QStringLiteral("vs code"), QStringLiteral("chevron.left.forwardslash.chevron.right")},
        {QStringLiteral("cursor"), QStringLiteral("chevron.left.forwardslash.chevron.right")},
        {QStringLiteral("developer tools"), QStringLiteral("hammer.fill")},
        {QStringLiteral("linux system"), QStringLiteral("gearshape.fill")},
        {QStringLiteral("windowserver"), QStringLiteral("display")},
        {QStringLiteral("finder"), QStringLiteral("folder.fill")},
        {QStringLiteral("mail"), QStringLiteral("envelope.fill")},
        {QStringLiteral("messages"), QStringLiteral("message.fill")},
        {QStringLiteral("music"), QStringLiteral("music.note")},
        {QStringLiteral("photos"), QStringLiteral("photo.fill")},
        {QStringLiteral("calendar"), QStringLiteral("calendar")},
        {QStringLiteral("notes"), QStringLiteral("note.text")},
        {QStringLiteral("terminal"), QStringLiteral("terminal.fill")},
        {QStringLiteral("xcode"), QStringLiteral("hammer.fill")},
        {QStringLiteral("node.js"), QStringLiteral("cube.fill")},
        {QStringLiteral("openclaw"), QStringLiteral("cpu")},
        {QStringLiteral("docker"), QStringLiteral("cube.box.fill")},
        {QStringLiteral("slack"), QStringLiteral("message.fill")},
        {QStringLiteral("discord"), QStringLiteral("bubble.left.fill")},
        {QStringLiteral("zoom.us"), QStringLiteral("video.fill")},
        {QStringLiteral("spotify"), QStringLiteral("music.note")},
        {QStringLiteral("figma"), QStringLiteral("paintbrush.fill")},
        {QStringLiteral("android"), QStringLiteral("robot")},
    };
    return table;
}

// Several keys map to the same text, so different group keys can share a display name while
// staying separate records.
const QHash<QString, QString> &displayNameTable()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("linux system"), QStringLiteral("Linux System")},
        {QStringLiteral("developer tools"), QStringLiteral("Developer Tools")},
        {QStringLiteral("vs code"), QStringLiteral("VS Code")},
        {QStringLiteral("windowserver"), QStringLiteral("WindowServer")},
        {QStringLiteral("plugin-container"), QStringLiteral("Firefox")},
        {QStringLiteral("firefox gpu helper"), QStringLiteral("Firefox")},
        {QStringLiteral("firefox"), QStringLiteral("Firefox")},
    };
    return table;
}

// Whitespace code points that end a word for capitalizedWords; '/', '-', '.' and other punctuation
// do not.
bool isWordBreak(char32_t c)
{
    switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
    case U'\v':
    case U'\f':
    case U'\u0085':
    case U'\u2028':
    case U'\u2029':
        return true;
    default:
        return false;
    }
}

// Each word's first character in upper case, the rest in lower case; words
// are delimited only by spaces, tabs and line ends ("utilities/terminal"
// stays one word: "Utilities/terminal").
QString capitalizedWords(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool atWordStart = true;
    // The loop works on code points, so a character outside the Basic Multilingual Plane is cased
    // as one unit rather than as two surrogate halves.
    const QList<uint> codePoints = text.toUcs4();
    for (const uint cp : codePoints) {
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
        if (isWordBreak(char32_t(cp))) {
            out += ch;
            atWordStart = true;
        } else if (atWordStart) {
            out += ch.toUpper();
            atWordStart = false;
        } else {
            out += ch.toLower();
        }
    }
    return out;
}

} // namespace

// The kernel's MemAvailable estimate is dropped here; only the free-up action needs it.
MemoryInfo RamBoosterService::getMemoryInfo(const QString &procRoot)
{
    return readMemory(procRoot).info;
}

// The bounds are exclusive: 9.99 is Normal, 10.0 Warning, 30.0 Critical and 60.0 Urgent.
MemoryPressureLevel RamBoosterService::pressureLevelForStall(std::optional<double> someAvg10)
{
    if (!someAvg10)
        return MemoryPressureLevel::Normal;
    const double v = *someAvg10;
    if (v < 10.0)
        return MemoryPressureLevel::Normal;
    if (v < 30.0)
        return MemoryPressureLevel::Warning;
    if (v < 60.0)
        return MemoryPressureLevel::Critical;
    return MemoryPressureLevel::Urgent;
}

RamBoosterService::MemoryReading RamBoosterService::readMemory(const QString &procRoot)
{
    MemoryReading reading;
    const auto counters = MemInfo::readCounters(procRoot);
    // An unreadable meminfo skips the stall file entirely, so the level stays at its default.
    if (!counters)
        return reading; // no statistics: zeros and Normal, whatever the stall file says
    reading.info = memoryInfoFromCounters(*counters);
    // Kept apart from info so that runFreeUp can size its block from the kernel's own estimate.
    reading.kernelAvailable = counters->memAvailable;
    reading.info.pressureLevel = pressureLevelForStall(MemInfo::readPressureSomeAvg10(procRoot));
    return reading;
}

RamBoosterService::FreeUpSeams RamBoosterService::systemFreeUpSeams()
{
    FreeUpSeams seams;
    seams.readMemory = [] { return readMemory(); };
    // A private anonymous mapping; the failure value MAP_FAILED is turned into nullptr, the seam's
    // failure signal.
    seams.allocate = [](std::size_t bytes) -> void * {
        void *block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return block == MAP_FAILED ? nullptr : block;
    };
    seams.release = [](void *block, std::size_t bytes) { ::munmap(block, bytes); };
    seams.sleep = [](double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
    seams.pageSize = std::size_t(MemInfo::systemPageSize());
    return seams;
}

quint64 RamBoosterService::freeUpRAM()
{
    return freeUpRAM(systemFreeUpSeams());
}

quint64 RamBoosterService::freeUpRAM(const FreeUpSeams &seams)
{
    // Every caller goes through the one flight, whatever seams it brings; a caller that joins a
    // running free-up gets that run's result.
    return freeUpFlight().run([&seams]() -> quint64 {
        try {
            return runFreeUp(seams);
        } catch (...) {
            return 0;
        }
    });
}

int RamBoosterService::freeUpWaiters()
{
    return freeUpFlight().waiters();
}

quint32 RamBoosterService::currentUserId()
{
    return ProcessList::currentUserId();
}

QList<RawProcessInfo> RamBoosterService::getAllProcesses(const QString &procRoot, long pageSize, quint32 userId)
{
    // pageSize is passed through unchanged, so 0 lets ProcessList choose the system's page size.
    const QList<ProcessList::Entry> entries = ProcessList::list(procRoot, pageSize, userId);
    QList<RawProcessInfo> out;
    out.reserve(entries.size());
    for (const ProcessList::Entry &e : entries) {
        // Kernel threads stand where the kernel's own task stands, and that
        // one is never among the listed processes.
        if (e.kernelThread)
            continue;
        // Only the fields RawProcessInfo carries are copied; the kernel-thread flag is not needed
        // once those entries are skipped.
        RawProcessInfo p;
        p.pid = e.pid;
        p.name = e.name;
        p.rss = e.rssBytes;
        p.virtualSize = e.virtualBytes;
        p.threads = e.threads;
        p.path = e.exePath;
        out.append(std::move(p));
    }
    return out;
}

QString RamBoosterService::resolveAppKey(const RawProcessInfo &process)
{
    // Matching uses lower-case copies, but keys built from the name or path come from the original
    // text and keep its case.
    const QString path = process.path.toLower();
    const QString name = process.name.toLower();

    static const QString applications = QStringLiteral("/applications/");
    // For example, "/Applications/Utilities/Terminal.app/Contents/MacOS/Terminal" gives rest
    // "utilities/terminal.app/contents/macos/terminal", so appName is "utilities/terminal" and the
    // key is "Utilities/terminal".
    if (const qsizetype at = path.indexOf(applications); at >= 0) {
        const QString rest = path.mid(at + applications.size());
        qsizetype end = rest.indexOf(QLatin1String(".app/"));
        if (end < 0)
            end = rest.indexOf(QLatin1String(".app"));
        if (end >= 0) {
            const QString appName = rest.left(end);
            if (appName.contains(QLatin1String("firefox")))
                return QStringLiteral("Firefox");
            if (appName.contains(QLatin1String("visual studio code")))
                return QStringLiteral("VS Code");
            if (appName.contains(QLatin1String("xcode")))
                return QStringLiteral("Xcode");
            // Three bundle families get fixed keys; any other bundle name is recapitalized word by
            // word.
            return capitalizedWords(appName);
        }
    }

    if (path.contains(QLatin1String("/deriveddata/")))
        return process.path.split(QLatin1Char('/')).constLast();

    if (path.contains(QLatin1String("/homebrew/")))
        return name == QLatin1String("node") ? QStringLiteral("Node.js") : process.name;

    if (path.contains(QLatin1String("/system/library/")) || path.contains(QLatin1String("/usr/libexec/"))
        || path.contains(QLatin1String("/usr/sbin/")) || path.contains(QLatin1String("/sbin/")))
        return QStringLiteral("Linux System");

    // Exact matches on the lower-cased name; the values are the keys returned, in their display
    // case.
    static const QHash<QString, QString> byName = {
        {QStringLiteral("windowserver"), QStringLiteral("WindowServer")},
        {QStringLiteral("kernel"), QStringLiteral("Kernel")},
        {QStringLiteral("launchd"), QStringLiteral("launchd")},
        {QStringLiteral("loginwindow"), QStringLiteral("loginwindow")},
        {QStringLiteral("finder"), QStringLiteral("Finder")},
        {QStringLiteral("dock"), QStringLiteral("Dock")},
    };
    if (const auto it = byName.constFind(name); it != byName.constEnd())
        return *it;

    if (name.contains(QLatin1String("openclaw")))
        return QStringLiteral("OpenClaw");

    if (path.contains(QLatin1String("toolchains/")) || path.contains(QLatin1String("/developer/")))
        return QStringLiteral("Developer Tools");

    // No rule applied: the process name, case kept, is the key.
    return process.name;
}

QString RamBoosterService::resolveIcon(const QString &key)
{
    return iconTable().value(key.toLower(), QStringLiteral("app.fill"));
}

QString RamBoosterService::resolveDisplayName(const QString &key)
{
    return displayNameTable().value(key.toLower(), key);
}

QList<AppMemoryInfo> RamBoosterService::getTopApps(int limit, const QString &procRoot, quint32 userId)
{
    if (limit <= 0)
        return {};
    // Passes pageSize 0, so resident sizes use the system's page size.
    return getTopApps(limit, getAllProcesses(procRoot, 0, userId));
}

QList<AppMemoryInfo> RamBoosterService::getTopApps(int limit, const QList<RawProcessInfo> &processes)
{
    if (limit <= 0)
        return {};

    // Groups in the order their keys first appear, so equal totals come out
    // in a fixed order.
    struct Group
    {
        QString key;
        QList<RawProcessInfo> processes;
    };
    QList<Group> groups;
    // Maps each key to its position in groups, so that groups keep their first-appearance order
    // while the lookup stays a hash search.
    QHash<QString, qsizetype> indexOfKey;
    for (const RawProcessInfo &p : processes) {
        const QString key = resolveAppKey(p);
        auto it = indexOfKey.constFind(key);
        if (it == indexOfKey.constEnd()) {
            it = indexOfKey.insert(key, groups.size());
            groups.append(Group{key, {}});
        }
        groups[*it].processes.append(p);
    }

    // A group must exceed the floor: a total of exactly 5,000,000 bytes is left out.
    constexpr quint64 kFloor = 5'000'000;
    QList<AppMemoryInfo> apps;
    for (Group &g : groups) {
        quint64 total = 0;
        for (const RawProcessInfo &p : g.processes)
            total = total > UINT64_MAX - p.rss ? UINT64_MAX : total + p.rss;
        if (total <= kFloor)
            continue;
        // Within a group the largest resident process comes first; equal sizes keep list order.
        std::stable_sort(g.processes.begin(), g.processes.end(),
                         [](const RawProcessInfo &a, const RawProcessInfo &b) { return a.rss > b.rss; });
        AppMemoryInfo app;
        app.name = resolveDisplayName(g.key);
        app.bundleID = std::nullopt;
        app.totalRSS = total;
        app.processCount = int(g.processes.size());
        app.icon = resolveIcon(g.key);
        app.processes = std::move(g.processes);
        apps.append(std::move(app));
    }
    // Stable, so equal totals keep the groups' first-appearance order.
    std::stable_sort(apps.begin(), apps.end(),
                     [](const AppMemoryInfo &a, const AppMemoryInfo &b) { return a.totalRSS > b.totalRSS; });
    // The limit applies after sorting, so the largest groups are kept.
    if (apps.size() > limit)
        apps.resize(limit);
    return apps;
}
