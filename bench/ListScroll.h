// Scrolling a list one synchronously rendered frame at a time, shared by the
// list benchmarks: the platform choice, showing the window, the scroll loop and
// its figures.
#pragma once

#include "Median.h"

#include <QCoreApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace ListScroll {

using Clock = std::chrono::steady_clock;

// Call before the application is made. The platform and the scene graph's
// backend follow the environment, so a list can be measured on the renderer
// users get (under Xvfb: QSG_RHI_BACKEND=opengl). Only with no display at all
// does it fall back to the offscreen platform, and there to the software
// renderer unless a backend was asked for.
inline void choosePlatform()
{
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

} // namespace ListScroll
