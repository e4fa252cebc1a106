#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The one way a colour named by key becomes a colour: the theme's named
// colours first (the roles of `TidewispTheme` and the system's foreground
// levels in the dark appearance), then the system palette (`SystemColors`:
// "orange", "teal", ..., "white", "black", "clear"). Display functions return
// such keys; views resolve them here:
//     color: TidewispPalette.named(MonitorDisplay.tempColorName(t))
// Constant tables; QML calls it on the main thread, the static functions are
// safe on any thread.
class TidewispPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TidewispPalette(QObject *parent = nullptr);

    // The colour named `key`. An unknown key (the empty one too) logs a
    // warning naming it and gives transparent; never anything else.
    Q_INVOKABLE QColor named(const QString &key) const;

    // The colour named `key`, or nothing for an unknown key. Logs nothing.
    static std::optional<QColor> find(const QString &key);

    // The theme's own keys, in the table's order (for tests and the theme).
    static QStringList themeKeys();
};
