/*
 * Declares the QML element that hands the Disk Analyzer page its fixed labels. Each property reads
 * one table row through text(Key) and re-notifies on languageChanged, so bindings refresh when the
 * language flips even though the words stay the same. The Key enumerators index the table by
 * position. Adding a label therefore needs a new enumerator, a table row at the same place, a
 * getter and a property.
 */
#pragma once

#include "Engine/PageTexts.h"

#include <QtQml/qqmlregistration.h>

#include <span>

// The Disk Analyzer page's fixed words. The page reads English in both
// languages (only its layout turns right to left), so both columns of the
// table hold the same text. Texts with figures in them come from
// DiskAnalyzerViewModel.
//     DiskAnalyzerTexts { id: texts; arabic: AppState.isArabic }
class DiskAnalyzerTexts : public Tidewisp::PageTexts
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY languageChanged)
    Q_PROPERTY(QString selectTargetSubtitle READ selectTargetSubtitle NOTIFY languageChanged)
    Q_PROPERTY(QString scanningSubtitle READ scanningSubtitle NOTIFY languageChanged)
    Q_PROPERTY(QString scanAgain READ scanAgain NOTIFY languageChanged)
    Q_PROPERTY(QString disksTitle READ disksTitle NOTIFY languageChanged)
    Q_PROPERTY(QString disksSubtitle READ disksSubtitle NOTIFY languageChanged)
    Q_PROPERTY(QString quickScanTitle READ quickScanTitle NOTIFY languageChanged)
    Q_PROPERTY(QString quickScanSubtitle READ quickScanSubtitle NOTIFY languageChanged)
    Q_PROPERTY(QString startupBadge READ startupBadge NOTIFY languageChanged)
    Q_PROPERTY(QString of READ of NOTIFY languageChanged)
    Q_PROPERTY(QString deleteResultTitle READ deleteResultTitle NOTIFY languageChanged)
    Q_PROPERTY(QString ok READ ok NOTIFY languageChanged)
    Q_PROPERTY(QString scanningLabel READ scanningLabel NOTIFY languageChanged)
    Q_PROPERTY(QString selectAll READ selectAll NOTIFY languageChanged)
    Q_PROPERTY(QString deselectAll READ deselectAll NOTIFY languageChanged)
    Q_PROPERTY(QString totalSize READ totalSize NOTIFY languageChanged)
    Q_PROPERTY(QString items READ items NOTIFY languageChanged)
    Q_PROPERTY(QString files READ files NOTIFY languageChanged)
    Q_PROPERTY(QString distribution READ distribution NOTIFY languageChanged)
    Q_PROPERTY(QString rootCrumb READ rootCrumb NOTIFY languageChanged)

public:
    // The values run from 0 with no gaps, matching the table's rows: Title is row 0 and RootCrumb
    // row 19, twenty rows in all.
    enum Key {
        Title,
        SelectTargetSubtitle,
        ScanningSubtitle,
        ScanAgain,
        DisksTitle,
        DisksSubtitle,
        QuickScanTitle,
        QuickScanSubtitle,
        // Row 8 reads "Startup".
        StartupBadge,
        Of,
        DeleteResultTitle,
        // Row 11 reads "OK".
        Ok,
        ScanningLabel,
        SelectAll,
        DeselectAll,
        TotalSize,
        Items,
        Files,
        Distribution,
        // RootCrumb is the last row and reads "Root". A new key added after it needs a new last
        // row in the table.
        RootCrumb,
    };

    // The base gets its table from table(), so the element needs no setup beyond the language flag
    // set from QML.
    explicit DiskAnalyzerTexts(QObject *parent = nullptr);

    // Each getter returns the row for its key in whichever column the current language picks; for
    // this page both columns hold the same words.
    QString title() const { return text(Title); }
    QString selectTargetSubtitle() const { return text(SelectTargetSubtitle); }
    QString scanningSubtitle() const { return text(ScanningSubtitle); }
    QString scanAgain() const { return text(ScanAgain); }
    QString disksTitle() const { return text(DisksTitle); }
    QString disksSubtitle() const { return text(DisksSubtitle); }
    QString quickScanTitle() const { return text(QuickScanTitle); }
    QString quickScanSubtitle() const { return text(QuickScanSubtitle); }
    QString startupBadge() const { return text(StartupBadge); }
    // Reads the single word "of".
    QString of() const { return text(Of); }
    QString deleteResultTitle() const { return text(DeleteResultTitle); }
    QString ok() const { return text(Ok); }
    QString scanningLabel() const { return text(ScanningLabel); }
    QString selectAll() const { return text(SelectAll); }
    QString deselectAll() const { return text(DeselectAll); }
    QString totalSize() const { return text(TotalSize); }
    QString items() const { return text(Items); }
    QString files() const { return text(Files); }
    QString distribution() const { return text(Distribution); }
    // Reads the word "Root".
    QString rootCrumb() const { return text(RootCrumb); }

    // The table, in Key order.
    static std::span<const Entry> table();
};
