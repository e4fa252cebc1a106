#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>

// The icon an application bundle carries, for the Apps page's tiles: the
// file its information list names, read once (Bundle::readIconFile) and
// decoded here from those bytes. An
// icon file may hold several sizes (.icns); the one drawn is the smallest
// that covers the wanted size, else the largest. Served to QML as
// "image://bundleicon/<bundle path, percent-encoded>" (see urlFor); a bundle
// without a decodable icon gives no image, and the view draws its own
// fallback. Nothing is cached here (the QML image cache keeps what is shown).
class BundleIconProvider : public QQuickImageProvider
{
public:
    BundleIconProvider();

    // The provider's name in image URLs.
    static constexpr const char *providerId = "bundleicon";

    // Loads on QML's image threads. A null image (the view shows its
    // fallback) when the bundle has no icon file or none of its images decodes.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The icon of the bundle at `bundlePath`, at its stored size: the
    // smallest image of the icon file whose both sides reach `wanted`, else
    // the largest; null when there is no icon file or nothing in it
    // decodes. Reads the file each time, through one descriptor and at most
    // Bundle::kMaxFileBytes; never waits on a FIFO or device put in the
    // icon's place, never follows the name out of the bundle's resource
    // folder. Any thread.
    static QImage iconImage(const QString &bundlePath, const QSize &wanted);

    // "image://bundleicon/<bundlePath percent-encoded>"; empty for an empty path.
    static QUrl urlFor(const QString &bundlePath);
};
