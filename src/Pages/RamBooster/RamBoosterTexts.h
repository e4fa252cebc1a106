/*
 * Gives the Free Up RAM page its fixed words as QML properties, each read from the PageTexts table
 * by its Key. Every getter passes its Key to the base's text(), and every property shares
 * languageChanged, so a switch of language makes the view re-read them all. The constructor hands
 * table() to the base. Key order and table order must match row for row.
 */
#pragma once

#include "Engine/PageTexts.h"

#include <QtQml/qqmlregistration.h>

// The Free Up RAM page's own words. The page is English in both languages
// (only its sidebar title is translated), so both columns hold the English.
// Texts built around numbers come from RamBoosterViewModel.
class RamBoosterTexts : public Tidewisp::PageTexts
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY languageChanged)
    Q_PROPERTY(QString live READ live NOTIFY languageChanged)
    Q_PROPERTY(QString paused READ paused NOTIFY languageChanged)
    Q_PROPERTY(QString inUse READ inUse NOTIFY languageChanged)
    Q_PROPERTY(QString pressure READ pressure NOTIFY languageChanged)
    Q_PROPERTY(QString fiveSeconds READ fiveSeconds NOTIFY languageChanged)
    Q_PROPERTY(QString tenSeconds READ tenSeconds NOTIFY languageChanged)
    Q_PROPERTY(QString thirtySeconds READ thirtySeconds NOTIFY languageChanged)
    Q_PROPERTY(QString active READ active NOTIFY languageChanged)
    Q_PROPERTY(QString wired READ wired NOTIFY languageChanged)
    Q_PROPERTY(QString compressed READ compressed NOTIFY languageChanged)
    Q_PROPERTY(QString reclaimable READ reclaimable NOTIFY languageChanged)
    Q_PROPERTY(QString free READ free NOTIFY languageChanged)
    Q_PROPERTY(QString freeUpButton READ freeUpButton NOTIFY languageChanged)
    Q_PROPERTY(QString freeingButton READ freeingButton NOTIFY languageChanged)
    Q_PROPERTY(QString reclaimNote READ reclaimNote NOTIFY languageChanged)
    Q_PROPERTY(QString appsTitle READ appsTitle NOTIFY languageChanged)
    Q_PROPERTY(QString loading READ loading NOTIFY languageChanged)

public:
    // Each value is a row index into kTexts: Title is row 0 and Loading row 17. A new word needs a
    // Key here and a row at the same place in the table, with the array's size raised. Title and
    // FreeUpButton are separate rows holding the same English.
    enum Key {
        Title,
        Live,
        Paused,
        InUse,
        Pressure,
        FiveSeconds,
        TenSeconds,
        ThirtySeconds,
        Active,
        Wired,
        Compressed,
        Reclaimable,
        Free,
        FreeUpButton,
        FreeingButton,
        ReclaimNote,
        AppsTitle,
        Loading,
    };

    // The words come from table() through the PageTexts base.
    explicit RamBoosterTexts(QObject *parent = nullptr);

    // The getters differ only in their Key. A getter whose Key does not match its table row shows
    // another word without any error.
    QString title() const { return text(Title); }
    QString live() const { return text(Live); }
    QString paused() const { return text(Paused); }
    QString inUse() const { return text(InUse); }
    QString pressure() const { return text(Pressure); }
    QString fiveSeconds() const { return text(FiveSeconds); }
    QString tenSeconds() const { return text(TenSeconds); }
    QString thirtySeconds() const { return text(ThirtySeconds); }
    QString active() const { return text(Active); }
    QString wired() const { return text(Wired); }
    QString compressed() const { return text(Compressed); }
    QString reclaimable() const { return text(Reclaimable); }
    QString free() const { return text(Free); }
    QString freeUpButton() const { return text(FreeUpButton); }
    QString freeingButton() const { return text(FreeingButton); }
    QString reclaimNote() const { return text(ReclaimNote); }
    QString appsTitle() const { return text(AppsTitle); }
    QString loading() const { return text(Loading); }

    // The table, in Key order.
    static std::span<const Entry> table();
};
