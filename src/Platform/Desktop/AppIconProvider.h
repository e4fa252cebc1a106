#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

// The application's own icon for AppIconView, at the size the view shows it:
// "image://appicon/<file path, percent-encoded>" (AppIconLookup::imageSource).
// The file is decoded once for the process (AppIconLookup::iconImage), so
// the many icon views of the window and the panel cost one decode between
// them; a file that does not decode gives no image, and the view draws its
// fallback.
class AppIconProvider : public QQuickImageProvider
{
public:
    AppIconProvider();

    // The provider's name in image URLs.
    static constexpr const char *providerId = "appicon";

    // The icon at `id` fitted into `requestedSize` (the kept copy when no
    // size is asked); null when the file is missing or does not decode.
    // `size` gets the image's size. Loads on the thread QML asks from.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
