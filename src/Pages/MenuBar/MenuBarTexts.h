/*
 * Supplies the tray panel's fixed labels to QML as read-only properties. The cpp's kTable holds
 * one English pair per label, and table() returns it to the PageTexts base through the
 * constructor. Each getter passes its Key to the base's text(). The properties notify on
 * languageChanged like other page texts, but both columns are equal, so a language switch yields
 * the same words. Adding a label needs a Key, a table row at the same position, a getter and a
 * property.
 */
#pragma once

#include "Engine/PageTexts.h"

#include <QtQml/qqmlregistration.h>

#include <span>

// The tray panel's fixed words. The panel is English only (it never follows
// the app's language), so both columns of the table hold the same text and
// the panel never binds `arabic`. Texts with figures come from MenuBarDisplay.
//     MenuBarTexts { id: texts }
class MenuBarTexts : public Tidewisp::PageTexts
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cpu READ cpu NOTIFY languageChanged)
    Q_PROPERTY(QString load READ load NOTIFY languageChanged)
    Q_PROPERTY(QString temp READ temp NOTIFY languageChanged)
    Q_PROPERTY(QString fan READ fan NOTIFY languageChanged)
    Q_PROPERTY(QString ram READ ram NOTIFY languageChanged)
    Q_PROPERTY(QString gbFree READ gbFree NOTIFY languageChanged)
    Q_PROPERTY(QString freeRam READ freeRam NOTIFY languageChanged)
    Q_PROPERTY(QString upload READ upload NOTIFY languageChanged)
    Q_PROPERTY(QString download READ download NOTIFY languageChanged)
    Q_PROPERTY(QString volume READ volume NOTIFY languageChanged)
    Q_PROPERTY(QString system READ system NOTIFY languageChanged)
    Q_PROPERTY(QString apps READ apps NOTIFY languageChanged)
    Q_PROPERTY(QString docs READ docs NOTIFY languageChanged)
    Q_PROPERTY(QString mail READ mail NOTIFY languageChanged)
    Q_PROPERTY(QString other READ other NOTIFY languageChanged)
    Q_PROPERTY(QString clean READ clean NOTIFY languageChanged)
    Q_PROPERTY(QString openApp READ openApp NOTIFY languageChanged)

public:
    // The order must match kTable row for row, since table() is in Key order. Volume is the tenth
    // Key and the tenth row is "Linux", so the drive's title is that fixed word.
    enum Key { Cpu, Load, Temp, Fan, Ram, GbFree, FreeRam, Upload, Download, Volume, System, Apps, Docs, Mail, Other,
               Clean, OpenApp };

    // Hands table() to the PageTexts base; nothing else is set up here.
    explicit MenuBarTexts(QObject *parent = nullptr);

    QString cpu() const { return text(Cpu); }
    QString load() const { return text(Load); }
    QString temp() const { return text(Temp); }
    QString fan() const { return text(Fan); }
    QString ram() const { return text(Ram); }
    QString gbFree() const { return text(GbFree); }
    QString freeRam() const { return text(FreeRam); }
    QString upload() const { return text(Upload); }
    QString download() const { return text(Download); }
    // Reads the Volume row ("Linux"), not the name of any mounted drive.
    QString volume() const { return text(Volume); }
    QString system() const { return text(System); }
    QString apps() const { return text(Apps); }
    QString docs() const { return text(Docs); }
    QString mail() const { return text(Mail); }
    QString other() const { return text(Other); }
    QString clean() const { return text(Clean); }
    QString openApp() const { return text(OpenApp); }

    // The table, in Key order.
    static std::span<const Entry> table();
};
