// The application a list benchmark runs in: the platform chosen (see
// ListScroll::choosePlatform), the Basic style, and a QML engine prepared as
// the program's own with an inert AppState. Make it first thing in main.
#pragma once

#include "ListScroll.h"

#include "AppState.h"
#include "Utilities/EngineSetup.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

#include <cstdio>

class ListBenchApp
{
public:
    ListBenchApp(int &argc, char **argv)
        : m_platform((ListScroll::choosePlatform(), 0))
        , m_app(argc, argv)
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        static AppState *state = new AppState(AppState::Services{});
        Tidewisp::prepareEngine(m_engine);
        AppState::exposeTo(m_engine, state);
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    }

    QQmlEngine &engine() { return m_engine; }

private:
    int m_platform; // chosen before the application is made
    QGuiApplication m_app;
    QQmlEngine m_engine;
};
