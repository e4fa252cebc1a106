#pragma once

#include "Engine/PageTexts.h"
#include "Utilities/PickerOption.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace Tidewisp {

// The Large Files page's fixed words. The page reads the same English words in
// both languages (only the layout turns right to left), so its Arabic column
// repeats the English one. Texts built around numbers come from
// LargeFilesViewModel and LargeFilesListModel, not from here.
//     LargeFilesTexts { id: texts; arabic: AppState.isArabic }
class LargeFilesTexts : public Tidewisp::PageTexts
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY languageChanged)
    Q_PROPERTY(QString minimumLabel READ minimumLabel NOTIFY languageChanged)
    Q_PROPERTY(QString scanNow READ scanNow NOTIFY languageChanged)
    Q_PROPERTY(QString rescan READ rescan NOTIFY languageChanged)
    Q_PROPERTY(QString idleTitle READ idleTitle NOTIFY languageChanged)
    Q_PROPERTY(QString idleMessage READ idleMessage NOTIFY languageChanged)
    Q_PROPERTY(QString scanning READ scanning NOTIFY languageChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY languageChanged)
    Q_PROPERTY(QString middleDot READ middleDot NOTIFY languageChanged)
    Q_PROPERTY(QString deleteButton READ deleteButton NOTIFY languageChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY languageChanged)
    Q_PROPERTY(QString cancel READ cancel NOTIFY languageChanged)
    Q_PROPERTY(QString showInFileManager READ showInFileManager NOTIFY languageChanged)
    Q_PROPERTY(QString deleteResultTitle READ deleteResultTitle NOTIFY languageChanged)
    Q_PROPERTY(QString ok READ ok NOTIFY languageChanged)
    // The size picker's options in order: "50 MB" (value 50, an int) ...
    // "1 GB" (value 1000).
    Q_PROPERTY(QList<PickerOption> sizeOptions READ sizeOptions NOTIFY languageChanged)

public:
    enum Key {
        Title,
        MinimumLabel,
        ScanNow,
        Rescan,
        IdleTitle,
        IdleMessage,
        Scanning,
        EmptyTitle,
        MiddleDot,
        DeleteButton,
        DeleteTitle,
        Cancel,
        ShowInFileManager,
        DeleteResultTitle,
        Ok,
        Size50,
        Size100,
        Size250,
        Size500,
        Size1000,
        KeyCount
    };

    explicit LargeFilesTexts(QObject *parent = nullptr);

    QString title() const { return text(Title); }
    QString minimumLabel() const { return text(MinimumLabel); }
    QString scanNow() const { return text(ScanNow); }
    QString rescan() const { return text(Rescan); }
    QString idleTitle() const { return text(IdleTitle); }
    QString idleMessage() const { return text(IdleMessage); }
    QString scanning() const { return text(Scanning); }
    QString emptyTitle() const { return text(EmptyTitle); }
    QString middleDot() const { return text(MiddleDot); }
    QString deleteButton() const { return text(DeleteButton); }
    QString deleteTitle() const { return text(DeleteTitle); }
    QString cancel() const { return text(Cancel); }
    QString showInFileManager() const { return text(ShowInFileManager); }
    QString deleteResultTitle() const { return text(DeleteResultTitle); }
    QString ok() const { return text(Ok); }
    QList<PickerOption> sizeOptions() const;

    static std::span<const Entry> table();
};

} // namespace Tidewisp
