#pragma once

#include "Engine/PageTexts.h"

#include <QtQml/qqmlregistration.h>

namespace Tidewisp {

// The Smart Clean page's words. The header's subtitles and buttons read the
// same in both languages; the title, the idle screen and the done screen
// change with it.
//     SmartCleanTexts { id: texts; arabic: AppState.isArabic }
class SmartCleanTexts : public Tidewisp::PageTexts
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY languageChanged)
    Q_PROPERTY(QString idleTitle READ idleTitle NOTIFY languageChanged)
    Q_PROPERTY(QString idleSubtitle READ idleSubtitle NOTIFY languageChanged)
    Q_PROPERTY(QString doneHeadline READ doneHeadline NOTIFY languageChanged)
    Q_PROPERTY(QString doneFreedPrefix READ doneFreedPrefix NOTIFY languageChanged)
    Q_PROPERTY(QString doneFreedSuffix READ doneFreedSuffix NOTIFY languageChanged)
    Q_PROPERTY(QString doneClosingLine READ doneClosingLine NOTIFY languageChanged)
    Q_PROPERTY(QString includeBrowserData READ includeBrowserData NOTIFY languageChanged)
    Q_PROPERTY(QString scanNow READ scanNow NOTIFY languageChanged)
    Q_PROPERTY(QString cancel READ cancel NOTIFY languageChanged)
    Q_PROPERTY(QString scanAgain READ scanAgain NOTIFY languageChanged)

public:
    enum Key {
        Title,
        IdleTitle,
        IdleSubtitle,
        DoneHeadline,
        DoneFreedPrefix,
        DoneFreedSuffix,
        DoneClosingLine,
        IncludeBrowserData,
        ScanNow,
        Cancel,
        ScanAgain,
        SubtitleIdle,
        SubtitleScanning,
        SubtitleResults,
        SubtitleCleaning,
        SubtitleDone,
    };

    explicit SmartCleanTexts(QObject *parent = nullptr);

    QString title() const { return text(Title); }
    QString idleTitle() const { return text(IdleTitle); }
    QString idleSubtitle() const { return text(IdleSubtitle); }
    QString doneHeadline() const { return text(DoneHeadline); }
    QString doneFreedPrefix() const { return text(DoneFreedPrefix); }
    QString doneFreedSuffix() const { return text(DoneFreedSuffix); }
    QString doneClosingLine() const { return text(DoneClosingLine); }
    QString includeBrowserData() const { return text(IncludeBrowserData); }
    QString scanNow() const { return text(ScanNow); }
    QString cancel() const { return text(Cancel); }
    QString scanAgain() const { return text(ScanAgain); }

    // The header's subtitle for a SmartCleanViewModel::PageState value (0 to
    // 4); an empty string for any other value.
    Q_INVOKABLE QString subtitle(int pageState) const;

private:
    static std::span<const Entry> table();
};

} // namespace Tidewisp
