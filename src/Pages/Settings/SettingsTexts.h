/*
 * Exposes each Settings page string to QML as a read-only property. Each getter asks the PageTexts
 * base for the row at its Key. Every property notifies on the base's languageChanged, so one
 * language switch makes QML re-read all seventeen at once. A new text needs a Key, a getter, a
 * Q_PROPERTY and a table row, all at matching positions.
 */
#pragma once

#include "Engine/PageTexts.h"

#include <QtQml/qqmlregistration.h>

// The Settings page's words. The Data Usage card, "Enable Auto Clean",
// "Frequency" and the product name read the same in both languages. The
// choices of the pickers and the version line come from SettingsViewModel.
class SettingsTexts : public Tidewisp::PageTexts
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY languageChanged)
    Q_PROPERTY(QString general READ general NOTIFY languageChanged)
    Q_PROPERTY(QString cleaning READ cleaning NOTIFY languageChanged)
    Q_PROPERTY(QString safety READ safety NOTIFY languageChanged)
    Q_PROPERTY(QString dataUsage READ dataUsage NOTIFY languageChanged)
    Q_PROPERTY(QString about READ about NOTIFY languageChanged)
    Q_PROPERTY(QString launchAtLogin READ launchAtLogin NOTIFY languageChanged)
    Q_PROPERTY(QString showInMenuBar READ showInMenuBar NOTIFY languageChanged)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(QString enableAutoClean READ enableAutoClean NOTIFY languageChanged)
    Q_PROPERTY(QString frequency READ frequency NOTIFY languageChanged)
    Q_PROPERTY(QString confirmBeforeDeleting READ confirmBeforeDeleting NOTIFY languageChanged)
    Q_PROPERTY(QString keepBackup READ keepBackup NOTIFY languageChanged)
    Q_PROPERTY(QString trackDataUsage READ trackDataUsage NOTIFY languageChanged)
    Q_PROPERTY(QString monthlyDataCap READ monthlyDataCap NOTIFY languageChanged)
    Q_PROPERTY(QString productName READ productName NOTIFY languageChanged)
    Q_PROPERTY(QString checkForUpdates READ checkForUpdates NOTIFY languageChanged)

public:
    // Keys are the row indexes of kTexts: Title is 0, so it picks the first row, and
    // CheckForUpdates is 16, the last. Reordering either the enum or the table shifts every later
    // text onto the wrong words.
    enum Key {
        // Row 0, whose words are "Settings", the page heading.
        Title,
        General,
        Cleaning,
        Safety,
        DataUsage,
        About,
        LaunchAtLogin,
        ShowInMenuBar,
        Language,
        EnableAutoClean,
        Frequency,
        ConfirmBeforeDeleting,
        // Row 12, the backup line whose words name the 30 days.
        KeepBackup,
        TrackDataUsage,
        MonthlyDataCap,
        ProductName,
        CheckForUpdates,
    };

    // Parentless by default, so QML can create it as an element and own it.
    explicit SettingsTexts(QObject *parent = nullptr);

    // Each getter returns the entry for the current language, since text() is resolved on every
    // read.
    QString title() const { return text(Title); }
    QString general() const { return text(General); }
    QString cleaning() const { return text(Cleaning); }
    QString safety() const { return text(Safety); }
    QString dataUsage() const { return text(DataUsage); }
    QString about() const { return text(About); }
    QString launchAtLogin() const { return text(LaunchAtLogin); }
    QString showInMenuBar() const { return text(ShowInMenuBar); }
    QString language() const { return text(Language); }
    QString enableAutoClean() const { return text(EnableAutoClean); }
    QString frequency() const { return text(Frequency); }
    QString confirmBeforeDeleting() const { return text(ConfirmBeforeDeleting); }
    QString keepBackup() const { return text(KeepBackup); }
    QString trackDataUsage() const { return text(TrackDataUsage); }
    QString monthlyDataCap() const { return text(MonthlyDataCap); }
    QString productName() const { return text(ProductName); }
    QString checkForUpdates() const { return text(CheckForUpdates); }

    // The table, in Key order.
    static std::span<const Entry> table();
};
