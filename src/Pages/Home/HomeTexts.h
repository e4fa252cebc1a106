#pragma once

#include "Engine/PageTexts.h"

#include <QtQml/qqmlregistration.h>

#include <span>

// The Home page's fixed words. Only the score label and the quick actions'
// words are Arabic in Arabic; the cards keep their English words in both
// languages (the layout alone turns right to left). Texts with numbers and
// the words chosen by the health score come from HomeDisplay.
// Main thread only.
class HomeTexts : public Tidewisp::PageTexts
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString healthScore READ healthScore NOTIFY languageChanged)
    Q_PROPERTY(QString quickActions READ quickActions NOTIFY languageChanged)
    Q_PROPERTY(QString cpu READ cpu NOTIFY languageChanged)
    Q_PROPERTY(QString ram READ ram NOTIFY languageChanged)
    Q_PROPERTY(QString volumeName READ volumeName NOTIFY languageChanged)
    Q_PROPERTY(QString load READ load NOTIFY languageChanged)
    Q_PROPERTY(QString temp READ temp NOTIFY languageChanged)
    Q_PROPERTY(QString upload READ upload NOTIFY languageChanged)
    Q_PROPERTY(QString download READ download NOTIFY languageChanged)
    Q_PROPERTY(QString gigabytes READ gigabytes NOTIFY languageChanged)
    Q_PROPERTY(QString of READ of NOTIFY languageChanged)

public:
    enum Key {
        HealthScore,
        QuickActions,
        SmartCleanTitle,
        SmartCleanSubtitle,
        AppsTitle,
        AppsSubtitle,
        MonitorTitle,
        MonitorSubtitle,
        Cpu,
        Ram,
        VolumeName,
        Load,
        Temp,
        Upload,
        Download,
        Gigabytes,
        Of,
        KeyCount
    };

    explicit HomeTexts(QObject *parent = nullptr);

    // One entry per Key, in Key order.
    static std::span<const Entry> table();

    QString healthScore() const { return text(HealthScore); }
    QString quickActions() const { return text(QuickActions); }
    QString cpu() const { return text(Cpu); }
    QString ram() const { return text(Ram); }
    // The storage card's title, whatever the startup volume is called.
    QString volumeName() const { return text(VolumeName); }
    QString load() const { return text(Load); }
    QString temp() const { return text(Temp); }
    QString upload() const { return text(Upload); }
    QString download() const { return text(Download); }
    // The unit beside the used memory.
    QString gigabytes() const { return text(Gigabytes); }
    // Between the used and the capacity texts of the storage card: " of ".
    QString of() const { return text(Of); }
};
