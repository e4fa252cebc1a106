/*
 * Declares MonitorTexts, a PageTexts subclass that exposes each of the Monitor page's fixed words
 * to QML as its own read-only property. Every getter passes one Key to text(), and every property
 * shares the languageChanged signal, so one language switch refreshes them all. The Key enum
 * indexes the table that MonitorTexts.cpp builds, which must have KeyCount rows in the same order.
 */
#pragma once

#include "Engine/PageTexts.h"

#include <QtQml/qqmlregistration.h>

#include <span>

namespace Tidewisp {

// The Monitor page's fixed words. The page is English in both languages:
// only the layout turns right to left in Arabic, so the Arabic column holds
// the same words. Texts with numbers in them come from MonitorDisplay and
// the view model; the tab labels are MonitorTab's raw values.
// Main thread only.
class MonitorTexts : public Tidewisp::PageTexts
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY languageChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY languageChanged)
    Q_PROPERTY(QString live READ live NOTIFY languageChanged)
    Q_PROPERTY(QString cpu READ cpu NOTIFY languageChanged)
    Q_PROPERTY(QString ram READ ram NOTIFY languageChanged)
    Q_PROPERTY(QString user READ user NOTIFY languageChanged)
    Q_PROPERTY(QString system READ system NOTIFY languageChanged)
    Q_PROPERTY(QString idle READ idle NOTIFY languageChanged)
    Q_PROPERTY(QString wired READ wired NOTIFY languageChanged)
    Q_PROPERTY(QString active READ active NOTIFY languageChanged)
    Q_PROPERTY(QString compressed READ compressed NOTIFY languageChanged)
    Q_PROPERTY(QString temperature READ temperature NOTIFY languageChanged)
    Q_PROPERTY(QString battery READ battery NOTIFY languageChanged)
    Q_PROPERTY(QString fanSpeed READ fanSpeed NOTIFY languageChanged)
    Q_PROPERTY(QString download READ download NOTIFY languageChanged)
    Q_PROPERTY(QString upload READ upload NOTIFY languageChanged)
    Q_PROPERTY(QString totalPrefix READ totalPrefix NOTIFY languageChanged)
    Q_PROPERTY(QString percentUnit READ percentUnit NOTIFY languageChanged)
    Q_PROPERTY(QString totalProcesses READ totalProcesses NOTIFY languageChanged)
    Q_PROPERTY(QString threads READ threads NOTIFY languageChanged)
    Q_PROPERTY(QString highestCpu READ highestCpu NOTIFY languageChanged)
    Q_PROPERTY(QString processColumn READ processColumn NOTIFY languageChanged)
    Q_PROPERTY(QString pidColumn READ pidColumn NOTIFY languageChanged)
    Q_PROPERTY(QString downloadSpeed READ downloadSpeed NOTIFY languageChanged)
    Q_PROPERTY(QString uploadSpeed READ uploadSpeed NOTIFY languageChanged)
    Q_PROPERTY(QString activeInterfaces READ activeInterfaces NOTIFY languageChanged)
    Q_PROPERTY(QString activeBadge READ activeBadge NOTIFY languageChanged)
    Q_PROPERTY(QString volumeName READ volumeName NOTIFY languageChanged)
    Q_PROPERTY(QString systemData READ systemData NOTIFY languageChanged)
    Q_PROPERTY(QString apps READ apps NOTIFY languageChanged)
    Q_PROPERTY(QString docs READ docs NOTIFY languageChanged)
    Q_PROPERTY(QString mail READ mail NOTIFY languageChanged)
    Q_PROPERTY(QString otherUsers READ otherUsers NOTIFY languageChanged)
    Q_PROPERTY(QString free READ free NOTIFY languageChanged)
    Q_PROPERTY(QString totalCapacity READ totalCapacity NOTIFY languageChanged)
    Q_PROPERTY(QString available READ available NOTIFY languageChanged)
    Q_PROPERTY(QString used READ used NOTIFY languageChanged)

public:
    // Indices into table(), one per row and in row order. A new word needs a key here, a row at
    // the same position in kTable, a getter and a Q_PROPERTY; a key inserted mid-list shifts every
    // later row.
    enum Key {
        Title,
        Subtitle,
        Live,
        Cpu,
        Ram,
        User,
        System,
        Idle,
        Wired,
        Active,
        Compressed,
        Temperature,
        Battery,
        FanSpeed,
        Download,
        Upload,
        TotalPrefix,
        PercentUnit,
        TotalProcesses,
        Threads,
        HighestCpu,
        ProcessColumn,
        PidColumn,
        DownloadSpeed,
        UploadSpeed,
        ActiveInterfaces,
        ActiveBadge,
        VolumeName,
        SystemData,
        Apps,
        Docs,
        Mail,
        OtherUsers,
        Free,
        TotalCapacity,
        Available,
        Used,
        // Not a word: the number of keys, matched against the table's length by the static_assert
        // in MonitorTexts.cpp.
        KeyCount
    };

    // Builds on table(), so every instance reads the same static rows.
    explicit MonitorTexts(QObject *parent = nullptr);

    // One entry per Key, in Key order (tests check the length).
    static std::span<const Entry> table();

    // Each getter is a one-line lookup of its Key; Title's row reads "System Monitor".
    QString title() const { return text(Title); }
    QString subtitle() const { return text(Subtitle); }
    QString live() const { return text(Live); }
    QString cpu() const { return text(Cpu); }
    QString ram() const { return text(Ram); }
    QString user() const { return text(User); }
    // Its row reads "System", distinct from SystemData's "System Data".
    QString system() const { return text(System); }
    QString idle() const { return text(Idle); }
    QString wired() const { return text(Wired); }
    // Active and ActiveBadge read the same "Active" yet stay separate keys, so either row can
    // change without the other.
    QString active() const { return text(Active); }
    QString compressed() const { return text(Compressed); }
    QString temperature() const { return text(Temperature); }
    QString battery() const { return text(Battery); }
    QString fanSpeed() const { return text(FanSpeed); }
    QString download() const { return text(Download); }
    QString upload() const { return text(Upload); }
    // "Total: ", followed by the running total.
    QString totalPrefix() const { return text(TotalPrefix); }
    // The unit under the gauge numbers.
    QString percentUnit() const { return text(PercentUnit); }
    QString totalProcesses() const { return text(TotalProcesses); }
    QString threads() const { return text(Threads); }
    QString highestCpu() const { return text(HighestCpu); }
    // Column headings; the rows read "Process" and "PID".
    QString processColumn() const { return text(ProcessColumn); }
    QString pidColumn() const { return text(PidColumn); }
    QString downloadSpeed() const { return text(DownloadSpeed); }
    QString uploadSpeed() const { return text(UploadSpeed); }
    QString activeInterfaces() const { return text(ActiveInterfaces); }
    QString activeBadge() const { return text(ActiveBadge); }
    // Despite the name, a fixed word: its row reads "Linux", not a name read from any volume.
    QString volumeName() const { return text(VolumeName); }
    QString systemData() const { return text(SystemData); }
    QString apps() const { return text(Apps); }
    QString docs() const { return text(Docs); }
    QString mail() const { return text(Mail); }
    QString otherUsers() const { return text(OtherUsers); }
    // As a member, free() hides the C library's free only within this class's scope.
    QString free() const { return text(Free); }
    QString totalCapacity() const { return text(TotalCapacity); }
    QString available() const { return text(Available); }
    QString used() const { return text(Used); }
};

} // namespace Tidewisp
