#pragma once

#include "Platform/AppEnvironment.h"
#include "Platform/Bundle.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

// Finds the application's own images (the tray icon, the app icon) among the
// bundle resources: each candidate bundle is asked directly, then through the
// resource bundle "Tidewisp_Tidewisp.bundle" inside it. A file that exists but
// does not decode counts as missing. Every call looks again; appIconUrl()
// decodes a file only the first time it meets it (again once it changes).
// Exposed to QML as the singleton `AppIconLookup` (Tidewisp.Engine).
class AppIconLookup : public QObject
{
    Q_OBJECT

public:
    struct Found {
        QImage image;
        QString path;
    };

    explicit AppIconLookup(QObject *parent = nullptr);

    // The bundles searched, in order: the bundles at the environment's
    // iconBundlePaths (missing folders skipped) when it names any; else its
    // main bundle, then the bundle that holds the application's code (the
    // same one in a finished build; both are kept). Any thread.
    static std::vector<Bundle> candidateBundles(const AppEnvironment &environment = {});

    // The first image among `names` (PNG resources) that decodes: for each
    // bundle, each name directly, then each name inside its resource bundle.
    // nullopt when none loads anywhere.
    static std::optional<Found> find(const std::vector<Bundle> &candidates, const QStringList &names);

    // "MenuBarIcon".
    static std::optional<Found> findMenuBarIcon(const std::vector<Bundle> &candidates);
    // "AppIcon", then "wisp_icon".
    static std::optional<Found> findAppIcon(const std::vector<Bundle> &candidates);

    // A template image: the alpha of `source` filled with `tint`, fitted into
    // `size` (aspect kept, centred) on a transparent background. Null when
    // `source` is null or `size` empty.
    static QImage templateImage(const QImage &source, const QColor &tint, const QSize &size);

    // The tray's icon: the menu-bar image found among `candidates`, drawn as
    // a template at 18 x 18 points (1x and 2x pixmaps) in `tint`; the
    // "sparkle" symbol in `tint` when no image loads.
    static QIcon menuBarIcon(const std::vector<Bundle> &candidates, const QColor &tint);

    // For AppIconView: the file of the app icon among the candidate bundles
    // of the AppEnvironment of the QML engine that made this object (the
    // real ones outside QML), or an empty URL when none loads (the view then
    // draws the symbol). Main thread.
    Q_INVOKABLE QUrl appIconUrl() const;
};
