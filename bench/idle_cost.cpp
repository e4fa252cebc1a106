// What a window that sits open costs: the real app (its two scenes, its
// AppState, the delegate's launch) visits every page in sidebar order and
// rests on each; per page it prints the processor time (user + system, every
// thread) as a share of one core and the frames the render loop drew a
// second, then the resident memory after all eight pages against the figure
// taken after start-up, and the time from the start of the process to the
// main window's first frame (median of several starts). Both backends:
// software (QT_QUICK_BACKEND=software) and OpenGL (on Xvfb that is llvmpipe,
// which redraws the whole window every frame).
//
// A frame is what the render loop says it rendered: the lines of its timing
// log (qt.scenegraph.time.renderloop) that report a frame rendered, which the
// app side counts through a message handler instead of printing them, for
// every window (at rest only the main window draws). Mind the log when
// reading it by hand: the software loop writes one line a frame, the threaded
// loop (OpenGL) four (polishAndSync, Frame prepared, syncAndRender, frame
// rendered), so its lines are four times its frames. The main window's
// frameSwapped gave the same counts on both backends.
//
//     build-bench/bench/bench_idle_cost [--backend software|opengl|both]
//         [--settle S] [--warmup S] [--seconds S] [--starts N] [--pages Home,SmartClean,...]
//         [--trace-dirty] [--shots DIR] [--lang en|ar] [--held-heap DIR]
//
// --shots saves the main window of each page, as it looks at rest, in DIR
// (<page>-<lang>-<backend>.png); --lang starts the app in that language.
//
// --trace-dirty names, per page, the items that were dirty in the frames of
// a second span as long as the measured one, after it (the trace costs about
// as much as a frame; it is kept out of the figures), how many frames each one
// made dirty and what changed: what keeps a page at rest drawing; for the
// frames with nothing dirty, the animations that were running ("ticking");
// and how large the scene is that every frame walks.
//
// --held-heap DIR measures nothing: it runs the app twice under heaptrack
// (on the first backend named), once resting on Home and once after every
// page and back to Home, each ended at once without a teardown, so that
// what is still allocated at the end is what the process holds there; then
// it prints the heaptrack_print command that lists what the pages left held.
//
// Without a DISPLAY it runs itself under xvfb-run. Each app runs in a throwaway
// home (config, data, cache and runtime folders), so nothing of the user's is
// read or written and the user's own copy is never asked to show itself.
// Run it on an otherwise quiet machine: the load is printed beside the figures.
#include "AppDelegate.h"
#include "AppState.h"
#include "LoadAverage.h"
#include "Median.h"
#include "Platform/Bundle.h"
#include "TidewispApp.h"

#include "TidewispQmlPlugins.h"
#include <QApplication>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qsgrenderer_p.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Options
{
    std::vector<std::string> backends{"software", "opengl"};
    int settle = 10; // seconds after the first frame before the start-up memory figure
    int warmup = 15; // seconds on a page before its measurement starts
    int seconds = 60; // seconds measured per page
    int starts = 7; // starts timed to the first frame, per backend
    std::vector<std::string> pages; // empty: all eight
    bool traceDirty = false;
    std::string heldHeap; // folder for the two heaptrack recordings; empty: measure as usual
    bool endAbruptly = false; // the app side: end after the last page without a teardown
    std::string shots; // folder for a picture of each page at rest; empty: none
    std::string lang = "en";
    std::string backend; // the app side's own, for the pictures' names
};

qint64 monotonicNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) / 1e6 + double(u.ru_stime.tv_sec)
           + double(u.ru_stime.tv_usec) / 1e6;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when absent.
long statusKb(const char *field)
{
    std::FILE *f = std::fopen("/proc/self/status", "re");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return kb;
}

// ---- The app side: one process, started by the driver below. ---------------

// What the resident memory is made of, `when` ("start", "after"): anonymous
// pages (heap, graphics buffers), file pages (code and data of the libraries
// touched so far) and the heap as malloc counts it; to tell memory a page
// left behind from code it paged in.
void printMemoryParts(const char *when)
{
    const struct mallinfo2 heap = ::mallinfo2();
    std::printf("memory-parts %s %.1f %.1f %.1f %.1f\n", when, double(statusKb("RssAnon")) / 1024,
                double(statusKb("RssFile")) / 1024, double(heap.uordblks + heap.hblkhd) / 1048576,
                double(heap.fordblks) / 1048576);
}

// Tallies the window's dirty items at every synchronisation (main thread in
// the software loop, the main thread blocked in the threaded one).
struct DirtyTrace
{
    std::map<std::string, long> counts;
    long syncs = 0;
    long clean = 0; // synchronisations with nothing dirty: an animation ticked

    static std::string describe(QQuickItem *item)
    {
        std::string path;
        int depth = 0;
        for (QQuickItem *i = item; i && depth < 6; i = i->parentItem(), ++depth) {
            QString name = QString::fromLatin1(i->metaObject()->className());
            if (!i->objectName().isEmpty())
                name += QLatin1Char('#') + i->objectName();
            path = path.empty() ? name.toStdString() : (name + QStringLiteral(" < ")).toStdString() + path;
            if (!i->objectName().isEmpty() && depth > 0)
                break;
        }
        return path;
    }
    // What runs on the animation clock under `root` (running animations and
    // springs, whatever their loops): what ticks a frame with nothing dirty.
    static void running(const QObject *root, std::map<std::string, long> &into)
    {
        std::set<const QObject *> seen;
        std::vector<const QObject *> pending{root};
        while (!pending.empty()) {
            const QObject *next = pending.back();
            pending.pop_back();
            if (!next || !seen.insert(next).second)
                continue;
            const bool animation = next->inherits("QQuickAbstractAnimation") || next->inherits("SpringMotion");
            if (animation && next->property("running").toBool()) {
                std::string name = next->metaObject()->className();
                for (const char *p : {"property", "duration", "loops"}) {
                    const QVariant v = next->property(p);
                    if (v.isValid())
                        name += std::string(" ") + p + "=" + v.toString().toStdString();
                }
                if (const QObject *target = next->property("target").value<QObject *>())
                    name += std::string(" on ") + target->metaObject()->className();
                for (const QObject *up = next->parent(); up; up = up->parent()) {
                    if (!up->objectName().isEmpty()) {
                        name +=
                            " in " + std::string(up->metaObject()->className()) + "#" + up->objectName().toStdString();
                        break;
                    }
                }
                ++into["ticking  " + name];
            }
            for (const QObject *child : next->children())
                pending.push_back(child);
            if (const auto *item = qobject_cast<const QQuickItem *>(next)) {
                for (const QQuickItem *child : item->childItems())
                    pending.push_back(child);
            }
        }
    }
    void take(QQuickWindow *window)
    {
        ++syncs;
        QQuickWindowPrivate *d = QQuickWindowPrivate::get(window);
        if (!d->dirtyItemList) {
            ++clean;
            running(window->contentItem(), counts);
        }
        for (QQuickItem *i = d->dirtyItemList; i; i = QQuickItemPrivate::get(i)->nextDirtyItem)
            ++counts[describe(i) + " [" + QQuickItemPrivate::get(i)->dirtyToString().toStdString() + "]"];
    }
    // How much of the scene a frame walks: the software renderer visits every
    // node of the window's scene graph each frame, hidden subtrees included.
    static void countNodes(QSGNode *node, long &all, long &blocked, bool inBlocked)
    {
        for (; node; node = node->nextSibling()) {
            ++all;
            const bool b = inBlocked || node->isSubtreeBlocked();
            if (b)
                ++blocked;
            countNodes(node->firstChild(), all, blocked, b);
        }
    }
    static void countItems(QQuickItem *item, long &all, long &shown)
    {
        ++all;
        if (item->isVisible())
            ++shown;
        for (QQuickItem *child : item->childItems())
            countItems(child, all, shown);
    }
    static void printScene(QQuickWindow *window)
    {
        long items = 0, shown = 0, nodes = 0, blocked = 0;
        countItems(window->contentItem(), items, shown);
        QQuickWindowPrivate *d = QQuickWindowPrivate::get(window);
        if (d->renderer && d->renderer->rootNode())
            countNodes(d->renderer->rootNode(), nodes, blocked, false);
        std::printf("dirty scene: %ld items (%ld visible), %ld scene-graph nodes (%ld in blocked subtrees)\n", items,
                    shown, nodes, blocked);
    }
    void print(const char *page)
    {
        std::vector<std::pair<long, std::string>> sorted;
        for (const auto &[k, v] : counts)
            sorted.emplace_back(v, k);
        std::sort(sorted.rbegin(), sorted.rend());
        std::printf("dirty %s: %ld synchronisations, %ld with nothing dirty\n", page, syncs, clean);
        for (size_t i = 0; i < sorted.size() && i < 25; ++i)
            std::printf("dirty   %6ld  %s\n", sorted[i].first, sorted[i].second.c_str());
        counts.clear();
        syncs = 0;
        clean = 0;
    }
};

// The frames the render loop rendered, from its timing log: every loop
// writes one line per frame it rendered ("frame rendered in", threaded;
// "Frame rendered with 'software' renderloop", software and basic), from the
// thread that rendered it. The log's lines are counted here and not printed
// (IDLE_COST_RENDERLOOP=1 prints them too); every other message goes on as
// before.
struct RenderLoopFrames
{
    static inline std::atomic<qint64> count{0};
    static inline QtMessageHandler next = nullptr;
    static inline bool print = false;

    static void install()
    {
        print = std::getenv("IDLE_COST_RENDERLOOP") != nullptr;
        QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
        next = qInstallMessageHandler(&RenderLoopFrames::handle);
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const bool renderLoop = context.category && std::strcmp(context.category, "qt.scenegraph.time.renderloop") == 0;
        if (renderLoop && message.contains(QLatin1String("frame rendered"), Qt::CaseInsensitive))
            count.fetch_add(1, std::memory_order_relaxed);
        if (!renderLoop || print)
            next(type, context, message);
    }
};

// Runs `steps` one after another on the event loop, each after its delay.
struct Schedule
{
    struct Step
    {
        int ms;
        std::function<void()> run;
    };
    std::vector<Step> steps;
    size_t next = 0;
    void add(int ms, std::function<void()> run) { steps.push_back({ms, std::move(run)}); }
    void go()
    {
        if (next >= steps.size())
            return;
        const Step &s = steps[next++];
        QTimer::singleShot(s.ms, [this, &s] {
            s.run();
            go();
        });
    }
};

int appMain(int argc, char *argv[], bool firstFrameOnly, const Options &opt)
{
    // As main.cpp makes the application.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidewisp"));
    QApplication::setOrganizationDomain(QStringLiteral("quenthalory.com"));
    QApplication::setDesktopFileName(QStringLiteral("com.quenthalory.tidewisp"));
    QApplication::setQuitOnLastWindowClosed(false);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    RenderLoopFrames::install();
    // The bench binary lies outside the bundle: draw the build's own images,
    // as the app does from inside it.
    AppEnvironment environment;
    environment.mainBundlePath = QStringLiteral(TIDEWISP_BENCH_BUNDLE);

    const char *t0Text = std::getenv("IDLE_COST_T0");
    const qint64 t0 = t0Text ? std::strtoll(t0Text, nullptr, 10) : monotonicNs();

    TidewispApp tidewisp(environment);
    if (tidewisp.delegate()->applicationDidFinishLaunching() == AppDelegate::LaunchOutcome::EndProcess) {
        std::printf("error another copy answered\n");
        return 1;
    }
    if (!tidewisp.start()) {
        std::printf("error the interface did not load\n");
        return 1;
    }
    QQuickWindow *window = tidewisp.mainWindow();
    // frameSwapped comes from the render thread in the threaded loop.
    static std::atomic<bool> first{true};
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [t0, firstFrameOnly] {
            if (first.exchange(false)) {
                std::printf("first-frame %.1f %.1f\n", double(monotonicNs() - t0) / 1e6, cpuSeconds() * 1e3);
                std::fflush(stdout);
                // Ends at once: a counter of the whole process (perf stat)
                // then counts the start alone, without the teardown.
                if (firstFrameOnly)
                    ::_exit(0);
            }
        },
        Qt::DirectConnection);
    if (firstFrameOnly)
        return app.exec();

    static DirtyTrace trace;
    static std::atomic<bool> tracing{false};
    if (opt.traceDirty)
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [window] {
                if (tracing.load())
                    trace.take(window);
            },
            Qt::DirectConnection);

    const QMetaEnum pageEnum = QMetaEnum::fromType<AppState::Page>();
    std::vector<int> pages;
    if (opt.pages.empty()) {
        for (int p = 0; p < AppState::pageCount; ++p)
            pages.push_back(p);
    } else {
        for (const std::string &name : opt.pages) {
            bool ok = false;
            const int p = pageEnum.keyToValue(name.c_str(), &ok);
            if (!ok) {
                std::printf("error unknown page %s\n", name.c_str());
                return 2;
            }
            pages.push_back(p);
        }
    }

    Schedule plan;
    double cpuBefore = 0;
    qint64 framesBefore = 0;
    qint64 wallBefore = 0;
    plan.add(opt.settle * 1000, [] {
        std::printf("rss-start %.1f\n", double(statusKb("VmRSS")) / 1024);
        printMemoryParts("start");
        std::fflush(stdout);
    });
    for (int page : pages) {
        plan.add(0, [&tidewisp, page] { tidewisp.appState()->setSelectedPage(AppState::Page(page)); });
        plan.add(opt.warmup * 1000, [&, window, page, pageEnum] {
            // The picture first: a grab renders a frame of its own.
            if (!opt.shots.empty()) {
                const QImage shot = window->grabWindow();
                const std::string name =
                    opt.shots + "/" + pageEnum.valueToKey(page) + "-" + opt.lang + "-" + opt.backend + ".png";
                if (!shot.save(QString::fromStdString(name)))
                    std::printf("error could not save %s\n", name.c_str());
            }
            cpuBefore = cpuSeconds();
            framesBefore = RenderLoopFrames::count.load();
            wallBefore = monotonicNs();
        });
        plan.add(opt.seconds * 1000, [&, window, page, pageEnum] {
            const double wall = double(monotonicNs() - wallBefore) / 1e9;
            std::printf("page %s %.2f %.1f %.1f\n", pageEnum.valueToKey(page), 100 * (cpuSeconds() - cpuBefore) / wall,
                        double(RenderLoopFrames::count.load() - framesBefore) / wall, double(statusKb("VmRSS")) / 1024);
            std::fflush(stdout);
            // The trace walks the scene at every frame, which costs about as
            // much as the frame: it gets a span of its own, after the one
            // measured.
            tracing = opt.traceDirty;
        });
        if (opt.traceDirty)
            plan.add(opt.seconds * 1000, [&, window, page, pageEnum] {
                tracing = false;
                trace.print(pageEnum.valueToKey(page));
                DirtyTrace::printScene(window);
                std::fflush(stdout);
            });
    }
    plan.add(0, [&opt] {
        const struct mallinfo2 heap = ::mallinfo2();
        std::printf("heap-after %.1f %.1f\n", double(heap.uordblks + heap.hblkhd) / 1048576,
                    double(heap.fordblks) / 1048576);
        std::printf("rss-after %.1f %.1f\n", double(statusKb("VmRSS")) / 1024, double(statusKb("VmHWM")) / 1024);
        printMemoryParts("after");
        std::fflush(stdout);
        if (opt.endAbruptly)
            ::_exit(0);
        QCoreApplication::exit(0);
    });
    plan.go();
    return app.exec();
}

// ---- The driver. -----------------------------------------------------------

struct Child
{
    pid_t pid = -1;
    int out = -1;
};

std::string makeSandbox()
{
    char pattern[] = "/tmp/idle-cost-XXXXXX";
    const char *dir = ::mkdtemp(pattern);
    if (!dir)
        return {};
    const std::string root = dir;
    for (const char *sub : {"/home", "/config", "/data", "/cache", "/runtime"})
        ::mkdir((root + sub).c_str(), 0700);
    return root;
}

// Starts this binary as the app, in the sandbox, on `backend`; under
// `wrapper` (a command and its arguments, looked up in PATH) when given.
Child startApp(const std::string &self, const std::string &sandbox, const std::string &backend,
               const std::vector<std::string> &args, const std::vector<std::string> &wrapper = {})
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const std::string t0 = std::to_string(monotonicNs());
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return {};
    }
    if (pid == 0) {
        ::setenv("IDLE_COST_T0", t0.c_str(), 1);
        ::setenv("HOME", (sandbox + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (sandbox + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (sandbox + "/data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (sandbox + "/cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (sandbox + "/runtime").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("QT_QUICK_BACKEND");
        ::unsetenv("QSG_RHI_BACKEND");
        if (backend == "software")
            ::setenv("QT_QUICK_BACKEND", "software", 1);
        else
            ::setenv("QSG_RHI_BACKEND", "opengl", 1);
        // The app's warnings go to the void unless asked for
        // (IDLE_COST_STDERR=1), to see why an interface did not load.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            if (!std::getenv("IDLE_COST_STDERR"))
                ::dup2(null, STDERR_FILENO);
        }
        ::dup2(pipeFds[1], STDOUT_FILENO);
        std::vector<char *> argv;
        for (const std::string &w : wrapper)
            argv.push_back(const_cast<char *>(w.c_str()));
        argv.push_back(const_cast<char *>(self.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        if (wrapper.empty())
            ::execv(self.c_str(), argv.data());
        else
            ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

// Reads the child's lines until it ends; false when it failed.
bool readLines(const Child &c, const std::function<void(const std::string &)> &onLine)
{
    std::string pending;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(c.out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        pending.append(buffer, size_t(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            onLine(pending.substr(0, nl));
            pending.erase(0, nl + 1);
        }
    }
    ::close(c.out);
    int status = 0;
    while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string join(const std::vector<std::string> &parts)
{
    std::string s;
    for (const std::string &p : parts)
        s += (s.empty() ? "" : ",") + p;
    return s;
}

// --held-heap: the two recordings and the command that compares them.
int recordHeldHeap(const std::string &self, const std::string &sandbox, const Options &opt)
{
    const std::string dir = std::filesystem::absolute(opt.heldHeap).string();
    std::filesystem::create_directories(dir);
    const std::string backend = opt.backends.front();
    const QMetaEnum pageEnum = QMetaEnum::fromType<AppState::Page>();
    std::string allPages;
    for (int i = 0; i < pageEnum.keyCount(); ++i)
        allPages += std::string(pageEnum.key(i)) + ",";
    allPages += "Home";
    bool ok = true;
    for (const auto &[name, pages] : {std::pair<std::string, std::string>{"start", "Home"}, {"after", allPages}}) {
        std::printf("%s: %s, under heaptrack ...\n", name.c_str(), pages.c_str());
        std::fflush(stdout);
        const Child c = startApp(self, sandbox, backend,
                                 {"--app-visit", "--settle", std::to_string(opt.settle), "--warmup",
                                  std::to_string(opt.warmup), "--seconds", std::to_string(opt.seconds), "--pages",
                                  pages, "--lang", opt.lang, "--app-backend", backend, "--app-end-abruptly"},
                                 {"heaptrack", "-o", dir + "/" + name});
        if (c.pid < 0)
            return 1;
        ok = readLines(c, [](const std::string &) {}) && ok;
    }
    std::printf("What the pages left held (heap in use after them, less at start):\n"
                "    heaptrack_print -f %s/after.zst -d %s/start.zst --print-leaks 1\n",
                dir.c_str(), dir.c_str());
    std::filesystem::remove_all(sandbox);
    return ok ? 0 : 1;
}

int drive(const std::string &self, const Options &opt)
{
    const std::string sandbox = makeSandbox();
    if (sandbox.empty()) {
        std::fprintf(stderr, "idle_cost: no temporary folder\n");
        return 1;
    }
    if (!opt.heldHeap.empty())
        return recordHeldHeap(self, sandbox, opt);
    std::printf("Idle cost of the real app on Xvfb; load at start %s\n", loadAverage().c_str());
    std::printf("per page: %d s at rest, then %d s measured; start-up memory %d s after the first frame\n\n",
                opt.warmup, opt.seconds, opt.settle);
    if (opt.lang == "ar") {
        std::FILE *f = std::fopen((sandbox + "/config/com.quenthalory.tidewisp.conf").c_str(), "we");
        if (f) {
            std::fputs("[General]\nappLanguage=ar\n", f);
            std::fclose(f);
        }
    }
    bool ok = true;
    for (const std::string &backend : opt.backends) {
        std::vector<double> firstFrames;
        std::vector<double> firstFrameCpu; // utime + stime to the first frame: less at the load's mercy
        for (int i = 0; i < opt.starts; ++i) {
            const Child c = startApp(self, sandbox, backend, {"--app-first-frame"});
            if (c.pid < 0)
                return 1;
            ok = readLines(c,
                           [&](const std::string &line) {
                               double ms = 0, cpuMs = 0;
                               const int n = std::sscanf(line.c_str(), "first-frame %lf %lf", &ms, &cpuMs);
                               if (n >= 1)
                                   firstFrames.push_back(ms);
                               if (n == 2)
                                   firstFrameCpu.push_back(cpuMs);
                           })
                 && ok;
        }
        std::printf("%s: start to first frame, median of %zu starts: %.0f ms, processor time %.0f ms (load %s)\n",
                    backend.c_str(), firstFrames.size(), median(firstFrames), median(firstFrameCpu),
                    loadAverage().c_str());
        std::fflush(stdout);

        std::vector<std::string> args{"--app-visit",
                                      "--settle",
                                      std::to_string(opt.settle),
                                      "--warmup",
                                      std::to_string(opt.warmup),
                                      "--seconds",
                                      std::to_string(opt.seconds)};
        if (!opt.pages.empty()) {
            args.push_back("--pages");
            args.push_back(join(opt.pages));
        }
        if (opt.traceDirty)
            args.push_back("--trace-dirty");
        if (!opt.shots.empty()) {
            std::filesystem::create_directories(opt.shots);
            args.insert(args.end(), {"--shots", std::filesystem::absolute(opt.shots).string()});
        }
        args.insert(args.end(), {"--lang", opt.lang, "--app-backend", backend});
        const Child c = startApp(self, sandbox, backend, args);
        if (c.pid < 0)
            return 1;
        std::printf("%-9s %-15s %9s %9s %9s   %s\n", "backend", "page", "cpu %", "frames/s", "rss MiB", "load");
        double rssStart = 0;
        ok =
            readLines(
                c,
                [&](const std::string &line) {
                    char name[64] = {};
                    double a = 0, b = 0, c = 0, d = 0;
                    if (std::sscanf(line.c_str(), "page %63s %lf %lf %lf", name, &a, &b, &c) == 4) {
                        std::printf("%-9s %-15s %9.2f %9.1f %9.1f   %s\n", backend.c_str(), name, a, b, c,
                                    loadAverage().c_str());
                    } else if (std::sscanf(line.c_str(), "heap-after %lf %lf", &a, &b) == 2) {
                        std::printf("%s: heap after the pages: %.1f MiB in use, %.1f MiB free in the arenas\n",
                                    backend.c_str(), a, b);
                    } else if (std::sscanf(line.c_str(), "memory-parts %63s %lf %lf %lf %lf", name, &a, &b, &c, &d)
                               == 5) {
                        std::printf("%s: %-5s anonymous %.1f MiB, file %.1f MiB; heap %.1f MiB in use, %.1f MiB free\n",
                                    backend.c_str(), name, a, b, c, d);
                    } else if (std::sscanf(line.c_str(), "rss-start %lf", &a) == 1) {
                        rssStart = a;
                    } else if (std::sscanf(line.c_str(), "rss-after %lf %lf", &a, &b) == 2) {
                        std::printf("%s: resident memory %.1f MiB after start-up, %.1f MiB after the pages "
                                    "(%+.1f MiB), peak %.1f MiB\n",
                                    backend.c_str(), rssStart, a, a - rssStart, b);
                    } else if (line.rfind("dirty", 0) == 0) {
                        std::printf("%s\n", line.c_str());
                    } else if (line.rfind("error", 0) == 0) {
                        std::printf("%s: %s\n", backend.c_str(), line.c_str());
                    }
                    std::fflush(stdout);
                })
            && ok;
        std::printf("\n");
    }
    std::printf("cpu: utime + stime of the app process over the measured seconds, as a share of one core;\n"
                "frames: the frames the render loop rendered a second over the same span, from its log;\n"
                "rss: resident memory at the end of the page's span.\n");
    std::filesystem::remove_all(sandbox);
    return ok ? 0 : 1;
}

std::vector<std::string> splitComma(const std::string &s)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t comma = s.find(',', start);
        const std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty())
            out.push_back(part);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    Options opt;
    bool appVisit = false;
    bool appFirstFrame = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--app-visit")
            appVisit = true;
        else if (a == "--app-first-frame")
            appFirstFrame = true;
        else if (a == "--backend") {
            const std::string b = value();
            opt.backends = b == "both" ? std::vector<std::string>{"software", "opengl"} : std::vector<std::string>{b};
        } else if (a == "--settle")
            opt.settle = std::atoi(value().c_str());
        else if (a == "--warmup")
            opt.warmup = std::atoi(value().c_str());
        else if (a == "--seconds")
            opt.seconds = std::max(1, std::atoi(value().c_str()));
        else if (a == "--starts")
            opt.starts = std::max(1, std::atoi(value().c_str()));
        else if (a == "--pages")
            opt.pages = splitComma(value());
        else if (a == "--trace-dirty")
            opt.traceDirty = true;
        else if (a == "--shots")
            opt.shots = value();
        else if (a == "--lang")
            opt.lang = value() == "ar" ? "ar" : "en";
        else if (a == "--app-backend")
            opt.backend = value();
        else if (a == "--held-heap")
            opt.heldHeap = value();
        else if (a == "--app-end-abruptly")
            opt.endAbruptly = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--backend software|opengl|both] [--settle S] [--warmup S] [--seconds S] "
                         "[--starts N] [--pages Home,SmartClean,...] [--trace-dirty] [--shots DIR] [--lang en|ar] "
                         "[--held-heap DIR]\n",
                         argv[0]);
            return 2;
        }
    }
    if (appVisit || appFirstFrame)
        return appMain(argc, argv, appFirstFrame, opt);

    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    if (!std::getenv("DISPLAY")) {
        // Once, around the whole run: every app of it draws on one server.
        std::vector<char *> args{const_cast<char *>("xvfb-run"), const_cast<char *>("-a"), const_cast<char *>("-s"),
                                 const_cast<char *>("-screen 0 1400x900x24"), const_cast<char *>(self.c_str())};
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp("xvfb-run", args.data());
        std::fprintf(stderr, "idle_cost: no DISPLAY and xvfb-run did not start\n");
        return 1;
    }
    return drive(self, opt);
}
