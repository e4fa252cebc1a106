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
// and iconImage() decode a file only the first time they meet it (again once
// it changes), and keep it at most 256 pixels a side.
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

    // Looks for the app icon among the candidate bundles of `environment` on
    // a pool thread and keeps its decode, so that the first icon view, made
    // while the window loads, finds it decoded (a view that asks while it is
    // being decoded waits for that decode rather than making its own).
    // Returns at once; any thread. Shows nothing and changes no answer.
    static void prefetchAppIcon(const AppEnvironment &environment);

    // What an icon view loads for the file appIconUrl() gave:
    // "image://appicon/<path, percent-encoded>", served by AppIconProvider
    // at the size the view shows. Empty for an empty or non-local URL.
    // Any thread.
    Q_INVOKABLE static QUrl imageSource(const QUrl &file);

    // The app icon in the PNG at `path`, fitted into `wanted` (aspect kept;
    // the kept copy when `wanted` is not a valid size); null when the file is
    // missing, not a regular file, or does not decode. Decodes the file only
    // the first time it meets it (again once it changes), never follows it
    // into a FIFO or device. Any thread.
    static QImage iconImage(const QString &path, const QSize &wanted);
};
