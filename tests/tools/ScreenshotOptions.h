#pragma once

#include "AppState.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// What tidewisp-screenshot was asked to do, read from its arguments alone:
// no application, display or QML engine is needed, so --help and a wrong
// page or language answer even where no display can be opened.
struct ScreenshotOptions
{
    enum class Outcome {
        Shoot, // render `page` (or `qmlFile`, or the tray panel) to `out`
        Scene, // play `sceneFile`, its shots going to `outDir`
        Help,  // print `message` (the usage) and stop, successfully
        Error, // print `message` and stop, failing
    };

    Outcome outcome = Outcome::Shoot;
    QString message;

    AppState::Page page = AppState::Home;
    AppState::Language language = AppState::English;
    bool tray = false;
    QString qmlFile;
    QString out = QStringLiteral("screenshot.png");
    std::optional<QSize> size;
    // The longest wait, in ms, for the view's entrance animations to settle.
    int settleLimitMs = 15000;
    QStringList assignments;
    QString sceneFile;
    QString outDir = QStringLiteral("shots");

    // Reads `arguments` (the program name first, as argv gives it). Never
    // fails silently: an unknown option, a wrong page or language, or a
    // malformed size or settle time gives Outcome::Error with a message that
    // names what is accepted. Any thread; touches nothing outside.
    static ScreenshotOptions parse(const QStringList &arguments);

    // The page `name` means: its key (AppState::Page, "RamBooster") or the
    // name users read ("Free Up RAM"), in any case. nullopt for anything else.
    static std::optional<AppState::Page> pageNamed(const QString &name);
    // The language `code` means ("en", "ar", in any case); nullopt otherwise.
    static std::optional<AppState::Language> languageNamed(const QString &code);

    // "Home, Smart Clean (SmartClean), ..., Settings": every page by the name
    // users read, its key beside it where the two differ.
    static QString pageList();
    // "en (English), ar (Arabic)".
    static QString languageList();
};
