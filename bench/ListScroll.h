// Scrolling a list one synchronously rendered frame at a time, shared by the
// list benchmarks: the platform choice, showing the window, the scroll loop and
// its figures.
#pragma once

#include "LoadAverage.h"
#include "Median.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

namespace ListScroll {

using Clock = std::chrono::steady_clock;

// Every timed frame is read back into a new 2.6 MB image. Left to itself,
// glibc maps each one afresh and gives it back on free, so a frame now and
// then pays hundreds of page faults (tens of ms in a virtual machine) that the
// app, drawing into a backing store that stays, never pays. Keep such blocks
// on the heap, and the heap's top mapped, so the readback costs a copy only.
inline void keepReadbackMemoryMapped()
{
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

// Call before the application is made. The platform and the scene graph's
// backend follow the environment, so a list can be measured on the renderer
// users get (under Xvfb: QSG_RHI_BACKEND=opengl). Only with no display at all
// does it fall back to the offscreen platform, and there to the software
// renderer unless a backend was asked for.
inline void choosePlatform()
{
    keepReadbackMemoryMapped();
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool backendAsked = !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND")
                              || !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND");
    if (!backendAsked && qgetenv("QT_QPA_PLATFORM") == "offscreen")
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// Shows `window` and lets the platform expose it: on a real display (Xvfb
// included) a frame grabbed before that waits for an expose that never comes.
// Gives up after 5 s; the offscreen platform exposes at once.
inline void showExposed(QQuickWindow &window)
{
    window.show();
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!window.isExposed() && Clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.isExposed())
        std::fprintf(stderr, "the window was not exposed\n");
}

// The scene graph's graphics interface of `window` ("software", "OpenGL", ...).
inline QString rendererName(QQuickWindow &window)
{
    const QSGRendererInterface *ri = window.rendererInterface();
    if (!ri)
        return QStringLiteral("unknown");
    switch (ri->graphicsApi()) {
    case QSGRendererInterface::Software:
        return QStringLiteral("software");
    case QSGRendererInterface::OpenGL:
        return QStringLiteral("OpenGL");
    case QSGRendererInterface::Vulkan:
        return QStringLiteral("Vulkan");
    case QSGRendererInterface::Null:
        return QStringLiteral("null");
    default:
        return QStringLiteral("other (%1)").arg(int(ri->graphicsApi()));
    }
}

struct Result
{
    std::vector<double> frames; // milliseconds
    double contentHeight = 0;
    QString renderer;
};

// Renders the first frame of `window` (the rows on screen), then moves `list`
// (a Flickable) by `step` points a frame to its end, each frame rendered
// synchronously and read back, timed from setting contentY to the image.
// With BENCH_SLOW set, every frame over 16 ms is listed with its place.
inline Result scrollToEnd(QQuickWindow &window, QQuickItem *list, double step)
{
    Result result;
    window.grabWindow();
    result.renderer = rendererName(window);
    QMetaObject::invokeMethod(list, "forceLayout");
    const double originY = list->property("originY").toDouble();
    double y = list->property("contentY").toDouble();
    for (;;) {
        const double end = list->property("contentHeight").toDouble() - list->height() + originY;
        if (y >= end)
            break;
        y = std::min(y + step, end);
        const auto t0 = Clock::now();
        list->setProperty("contentY", y);
        const QImage frame = window.grabWindow();
        const auto t1 = Clock::now();
        if (frame.isNull())
            std::fprintf(stderr, "empty frame\n");
        result.frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (qEnvironmentVariableIsSet("BENCH_SLOW") && result.frames.back() > 16)
            std::fprintf(stderr, "slow frame %zu at %.0f: %.1f ms\n", result.frames.size(), y, result.frames.back());
    }
    result.contentHeight = list->property("contentHeight").toDouble();
    return result;
}

inline double worst(const Result &r)
{
    return r.frames.empty() ? 0 : *std::max_element(r.frames.begin(), r.frames.end());
}

inline long framesOver(const Result &r, double ms)
{
    return long(std::count_if(r.frames.begin(), r.frames.end(), [ms](double f) { return f > ms; }));
}

// Makes `qml` with `properties` in a shown 1000 x 650 window on the theme's
// window colour, hands the window and the made root to `use`, and destroys
// both again. False, with the QML's errors on stderr, when it does not load.
inline bool withShownView(QQmlEngine &engine, const char *qml, const QVariantMap &properties,
                          const std::function<void(QQuickWindow &window, QObject *root)> &use)
{
    QQmlComponent component(&engine);
    component.setData(QByteArray(qml), QUrl(QStringLiteral("qrc:/bench/view.qml")));
    QObject *root = component.createWithInitialProperties(properties);
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return false;
    }
    QQuickWindow window;
    window.resize(1000, 650);
    window.setColor(QColor(26, 38, 64));
    qobject_cast<QQuickItem *>(root)->setParentItem(window.contentItem());
    showExposed(window);
    use(window, root);
    delete root;
    // As the app's heap trim does a second after a page is torn down: the
    // next list does not sweep this one's garbage in the middle of its scroll.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engine.collectGarbage();
    return true;
}

// withShownView, then the list `listOf(root)` finds scrolled to its end with
// scrollToEnd. No frames when the QML does not load.
inline Result loadAndScroll(QQmlEngine &engine, const char *qml, const QVariantMap &properties,
                            const std::function<QQuickItem *(QObject *root)> &listOf, double step)
{
    Result result;
    withShownView(engine, qml, properties,
                  [&](QQuickWindow &window, QObject *root) { result = scrollToEnd(window, listOf(root), step); });
    return result;
}

// One line of a list's figures: frames, content height, median, worst and
// the frames over 16 ms.
inline void report(const char *name, const Result &r)
{
    if (r.frames.empty()) {
        std::printf("%-34s  no frames\n", name);
        return;
    }
    std::printf("%-34s  %5zu frames  %7.0f pt  median %6.2f ms  worst %6.2f ms  >16 ms %4ld\n", name, r.frames.size(),
                r.contentHeight, median(r.frames), worst(r), framesOver(r, 16));
}

// A list benchmark's command line: --step (points a frame, 33), --runs (3)
// and one count of rows under `countFlag`.
struct Options
{
    double step = 33;
    int runs = 3;
    int count = 0;
};

inline Options parseOptions(int argc, char **argv, const char *countFlag, int count)
{
    Options o;
    o.count = count;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--step") == 0)
            o.step = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            o.runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], countFlag) == 0)
            o.count = std::atoi(argv[++i]);
    }
    return o;
}

// One list's figures over the runs: each run's median, worst frame and
// frames over 16 ms. A run without frames adds nothing.
struct Tally
{
    std::vector<double> medians, worst, over16;
    QString renderer;

    void add(const Result &r)
    {
        if (r.frames.empty())
            return;
        renderer = r.renderer;
        medians.push_back(median(r.frames));
        worst.push_back(ListScroll::worst(r));
        over16.push_back(double(framesOver(r, 16)));
    }
};

// The medians of a tally over its runs, on one line under `name`.
inline void printTally(const char *name, const Tally &t)
{
    std::printf("  %-30s median frame %6.2f ms  worst frame %7.2f ms  frames over 16 ms %4.0f\n", name,
                median(t.medians), median(t.worst), median(t.over16));
}

// How the figures were taken, and the load average before and now.
inline void printFooter(const QString &renderer, double step, const std::string &loadBefore)
{
    std::printf("\nthe lists ran in this process on the %s platform with the %s renderer, scrolled by %.0f points a\n"
                "frame; each frame was rendered synchronously and read back (grabWindow, into heap memory that stays\n"
                "mapped), timed from setting contentY to the image on the steady clock.\n",
                qPrintable(QGuiApplication::platformName()), qPrintable(renderer), step);
    std::printf("load average before / after: %s / %s\n", loadBefore.c_str(), loadAverage().c_str());
}

// Milliseconds of processor time the calling thread has used. A list's
// frames are built and drawn on the main thread, so this is what they cost
// whatever else the machine runs (wall time on a loaded machine also holds
// the time the thread waited for a core).
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One change timed with its frame: the change itself (the C++ and the
// bindings it runs), the frame drawn after it, and a frame drawn at the same
// place with nothing changed (the floor any frame pays: the scene graph pass
// and the read-back). Wall time, and the main thread's processor time.
struct ChangeTiming
{
    double change = 0, frame = 0, unchangedFrame = 0;
    double changeCpu = 0, frameCpu = 0;
    double total() const { return change + frame; }
    double totalCpu() const { return changeCpu + frameCpu; }
};

// `change` and the frame after it, with `list` scrolled to `contentY` and
// drawn first.
inline ChangeTiming timedChange(QQuickWindow &window, QQuickItem *list, double contentY, const std::function<void()> &change)
{
    using Ms = std::chrono::duration<double, std::milli>;
    window.grabWindow();
    list->setProperty("contentY", contentY);
    window.grabWindow();
    ChangeTiming t;
    auto t0 = Clock::now();
    window.grabWindow();
    t.unchangedFrame = Ms(Clock::now() - t0).count();
    t0 = Clock::now();
    const double c0 = threadCpuMs();
    change();
    const auto t1 = Clock::now();
    const double c1 = threadCpuMs();
    window.grabWindow();
    t.change = Ms(t1 - t0).count();
    t.frame = Ms(Clock::now() - t1).count();
    t.changeCpu = c1 - c0;
    t.frameCpu = threadCpuMs() - c1;
    return t;
}

// One line for a timed change: its total, and its parts.
inline void reportChange(const char *name, const ChangeTiming &t)
{
    std::printf("  %s, with its frame: %.2f ms (the change %.2f ms, its frame %.2f ms; a frame with nothing "
                "changed %.2f ms); main thread's processor time %.2f ms (%.2f + %.2f)\n",
                name, t.total(), t.change, t.frame, t.unchangedFrame, t.totalCpu(), t.changeCpu, t.frameCpu);
}

// The medians of timed changes, on one line under `name`.
inline void printChangeTally(const char *name, const std::vector<ChangeTiming> &runs)
{
    std::vector<double> total, change, frame, unchanged, cpu, changeCpu, frameCpu;
    for (const ChangeTiming &t : runs) {
        total.push_back(t.total());
        change.push_back(t.change);
        frame.push_back(t.frame);
        unchanged.push_back(t.unchangedFrame);
        cpu.push_back(t.totalCpu());
        changeCpu.push_back(t.changeCpu);
        frameCpu.push_back(t.frameCpu);
    }
    std::printf("  %-30s %6.2f ms  (the change %.2f ms, its frame %.2f ms; a frame with nothing changed %.2f ms)\n", name,
                median(total), median(change), median(frame), median(unchanged));
    std::printf("  %-30s %6.2f ms  (the change %.2f ms, its frame %.2f ms)\n", "  main thread's processor time",
                median(cpu), median(changeCpu), median(frameCpu));
}

// The floor of a list benchmark: a plain ListView (`list`) of `rows` rows of
// `rowHeight` points, each one line of text (`label` and its number) and a
// size.
inline const char *const kPlainListQml = R"(
import QtQuick
Item {
    width: 1000; height: 650
    property int rows: 0
    property real rowHeight: 54
    property string label: "row-"
    readonly property ListView list: plain
    ListView {
        id: plain
        anchors.fill: parent
        model: parent.rows
        delegate: Item {
            required property int index
            width: ListView.view.width; height: plain.parent.rowHeight
            Text { x: 56; anchors.verticalCenter: parent.verticalCenter; text: plain.parent.label + index; color: "white" }
            Text { anchors.right: parent.right; anchors.rightMargin: 48; anchors.verticalCenter: parent.verticalCenter; text: "1.2 GB"; color: "white" }
        }
    }
}
)";

} // namespace ListScroll
