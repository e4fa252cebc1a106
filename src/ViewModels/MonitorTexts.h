#pragma once

#include "ViewModels/PageTexts.h"

#include <QtQml/qqmlregistration.h>

#include <span>

namespace Tidewisp {

// The Monitor page's fixed words. The page is English in both languages:
// only the layout turns right to left in Arabic, so the Arabic column holds
// the same words. Texts with numbers in them come from MonitorDisplay and
// the view model; the tab labels are MonitorTab's raw values.
// Main thread only.
class MonitorTexts : public PageTexts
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

public:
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
        KeyCount
    };

    explicit MonitorTexts(QObject *parent = nullptr);

    // One entry per Key, in Key order (tests check the length).
    static std::span<const Entry> table();

    QString title() const { return text(Title); }
    QString subtitle() const { return text(Subtitle); }
    QString live() const { return text(Live); }
    QString cpu() const { return text(Cpu); }
    QString ram() const { return text(Ram); }
    QString user() const { return text(User); }
    QString system() const { return text(System); }
    QString idle() const { return text(Idle); }
    QString wired() const { return text(Wired); }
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
};

} // namespace Tidewisp
