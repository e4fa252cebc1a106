/*
 * Turns the tool's argument list into a ScreenshotOptions without any application, so help and
 * wrong names can be answered first. parse builds a QCommandLineParser whose page and language
 * help texts come from pageList and languageList, then checks each value through pageNamed,
 * languageNamed and the size, settle and assignment rules. Every refusal goes through failure,
 * which leaves the other fields at their defaults. The enum names come from Qt's meta-object data
 * for AppState's Page and Language.
 */
#include "ScreenshotOptions.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QMetaEnum>

namespace {

// The only languages the tool offers, in the order languageList shows them; languageNamed matches
// nothing else.
constexpr AppState::Language kLanguages[] = {AppState::English, AppState::Arabic};

QString pageKey(AppState::Page page)
{
    return QString::fromLatin1(QMetaEnum::fromType<AppState::Page>().valueToKey(page));
}

QString languageName(AppState::Language language)
{
    return QString::fromLatin1(QMetaEnum::fromType<AppState::Language>().valueToKey(language));
}

// Only outcome and message matter to the caller on an Error; the other fields keep their defaults.
ScreenshotOptions failure(const QString &message)
{
    ScreenshotOptions options;
    options.outcome = ScreenshotOptions::Outcome::Error;
    options.message = message;
    return options;
}

} // namespace

// Each page is tried against three names: its enum key, its English name as users read it, and
// AppState::rawValue. Case is ignored and the input is trimmed, so " free up ram " gives the same
// page as "Free Up RAM".
std::optional<AppState::Page> ScreenshotOptions::pageNamed(const QString &name)
{
    const QString wanted = name.trimmed();
    // Casting each index to Page relies on the enum's values running from 0 to pageCount - 1
    // without gaps; the first page any of whose names matches wins.
    for (int i = 0; i < AppState::pageCount; ++i) {
        const auto page = static_cast<AppState::Page>(i);
        for (const QString &known : {pageKey(page), AppState::localizedName(page, AppState::English),
                                     AppState::rawValue(page)}) {
            if (wanted.compare(known, Qt::CaseInsensitive) == 0)
                return page;
        }
    }
    return std::nullopt;
}

// Only the raw codes match here, not the enum names: "EN" gives English, while "English" gives
// nullopt.
std::optional<AppState::Language> ScreenshotOptions::languageNamed(const QString &code)
{
    for (AppState::Language language : kLanguages) {
        if (code.trimmed().compare(AppState::languageRawValue(language), Qt::CaseInsensitive) == 0)
            return language;
    }
    return std::nullopt;
}

QString ScreenshotOptions::pageList()
{
    QStringList names;
    for (int i = 0; i < AppState::pageCount; ++i) {
        const auto page = static_cast<AppState::Page>(i);
        const QString shown = AppState::localizedName(page, AppState::English);
        const QString key = pageKey(page);
        // A page whose English name equals its key is listed once; otherwise the key follows in
        // brackets, as in "Smart Clean (SmartClean)".
        names << (shown == key ? shown : QStringLiteral("%1 (%2)").arg(shown, key));
    }
    return names.join(QStringLiteral(", "));
}

QString ScreenshotOptions::languageList()
{
    QStringList names;
    for (AppState::Language language : kLanguages)
        names << QStringLiteral("%1 (%2)").arg(AppState::languageRawValue(language), languageName(language));
    return names.join(QStringLiteral(", "));
}

// Checks stop at the first problem, in this order: parser errors, stray positional arguments,
// help, page, language, size, settle time, assignments.
ScreenshotOptions ScreenshotOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Render a Tidewisp view to a PNG, or play a scene of shots."));
    const QCommandLineOption helpOpt({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption pageOpt(QStringLiteral("page"),
                                     QStringLiteral("Page to show, by the name users read or its key, in any case: ")
                                         + pageList() + QLatin1Char('.'),
                                     QStringLiteral("page"), QStringLiteral("Home"));
    const QCommandLineOption trayOpt(QStringLiteral("tray"), QStringLiteral("Render the tray panel instead of the main window."));
    const QCommandLineOption qmlOpt(QStringLiteral("qml"), QStringLiteral("Render this QML file (a Window or an Item)."),
                                    QStringLiteral("file"));
    const QCommandLineOption langOpt(QStringLiteral("lang"), QStringLiteral("Language: ") + languageList() + QLatin1Char('.'),
                                     QStringLiteral("lang"), QStringLiteral("en"));
    const QCommandLineOption outOpt(QStringLiteral("out"), QStringLiteral("PNG to write."), QStringLiteral("file"),
                                    QStringLiteral("screenshot.png"));
    const QCommandLineOption sizeOpt(QStringLiteral("size"), QStringLiteral("Window size WxH."), QStringLiteral("size"));
    const QCommandLineOption settleOpt(
        QStringLiteral("settle"),
        QStringLiteral("Longest wait, in milliseconds, for the view's entrance animations to come to rest before the grab."),
        QStringLiteral("ms"), QStringLiteral("15000"));
    const QCommandLineOption setOpt(QStringLiteral("set"),
                                    QStringLiteral("Set a root property before grabbing: name=value (repeatable)."),
                                    QStringLiteral("assignment"));
    const QCommandLineOption sceneOpt(QStringLiteral("scene"),
                                      QStringLiteral("Play this scene of tests/tools/shots/ instead, saving its shots into --out-dir."),
                                      QStringLiteral("file"));
    const QCommandLineOption outDirOpt(QStringLiteral("out-dir"), QStringLiteral("Folder a scene's shots go to."),
                                       QStringLiteral("folder"), QStringLiteral("shots"));
    parser.addOptions({helpOpt, pageOpt, trayOpt, qmlOpt, langOpt, outOpt, sizeOpt, settleOpt, setOpt, sceneOpt, outDirOpt});

    // parse, unlike process, returns the error instead of exiting, so an unknown option becomes an
    // Error outcome with the parser's text.
    if (!parser.parse(arguments))
        return failure(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst()));

    ScreenshotOptions options;
    // Help is checked before page and language, so --help with a wrong --page still prints the
    // usage and succeeds.
    if (parser.isSet(helpOpt)) {
        options.outcome = Outcome::Help;
        // Without an application the parser cannot know the program's name.
        const QString program = arguments.isEmpty() ? QStringLiteral("tidewisp-screenshot")
                                                    : QFileInfo(arguments.constFirst()).fileName();
        options.message = parser.helpText().replace(QStringLiteral("<executable_name>"), program);
        return options;
    }

    // Without --page the default "Home" is read, so a page is always looked up.
    const auto page = pageNamed(parser.value(pageOpt));
    if (!page)
        return failure(QStringLiteral("unknown page \"%1\"; pages: %2").arg(parser.value(pageOpt), pageList()));
    options.page = *page;

    const auto language = languageNamed(parser.value(langOpt));
    if (!language)
        return failure(QStringLiteral("unknown language \"%1\"; languages: %2").arg(parser.value(langOpt), languageList()));
    options.language = *language;

    if (parser.isSet(sizeOpt)) {
        // "1200x800" splits into two numbers and passes; "1200" gives one part and leaves okW
        // false, and "0x600" fails on w <= 0, both refused.
        const QStringList wh = parser.value(sizeOpt).split(QLatin1Char('x'));
        bool okW = false, okH = false;
        const int w = wh.size() == 2 ? wh[0].toInt(&okW) : 0;
        const int h = wh.size() == 2 ? wh[1].toInt(&okH) : 0;
        if (!okW || !okH || w <= 0 || h <= 0)
            return failure(QStringLiteral("bad size \"%1\"; expected WxH, e.g. 1200x800").arg(parser.value(sizeOpt)));
        options.size = QSize(w, h);
    }

    bool okSettle = false;
    // Non-numbers such as "5s" and negatives are refused; 0 passes, which bounds the wait at the
    // first poll of the view.
    options.settleLimitMs = parser.value(settleOpt).toInt(&okSettle);
    if (!okSettle || options.settleLimitMs < 0)
        return failure(QStringLiteral("bad settle time \"%1\"; expected milliseconds, 0 or more").arg(parser.value(settleOpt)));

    for (const QString &assignment : parser.values(setOpt)) {
        // indexOf is -1 with no "=" and 0 with an empty name, both refused: "=Overview" fails,
        // while "tab=" passes with an empty value.
        if (assignment.indexOf(QLatin1Char('=')) <= 0)
            return failure(QStringLiteral("bad assignment \"%1\"; expected name=value").arg(assignment));
        options.assignments << assignment;
    }

    // These are copied without checking that any file exists; the caller finds out when it loads
    // or writes them.
    options.tray = parser.isSet(trayOpt);
    options.qmlFile = parser.value(qmlOpt);
    options.out = parser.value(outOpt);
    options.outDir = parser.value(outDirOpt);
    // Scene is decided last, so a scene run still has its page, language, size and settle time
    // checked, though playScene uses only sceneFile and outDir.
    if (parser.isSet(sceneOpt)) {
        options.outcome = Outcome::Scene;
        options.sceneFile = parser.value(sceneOpt);
    }
    return options;
}
