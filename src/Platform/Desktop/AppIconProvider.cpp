/*
 * Serves QML requests for the application's icon: it percent-decodes the id into a file path and
 * returns AppIconLookup's image for that path.
 */
#include "Platform/Desktop/AppIconProvider.h"

#include "Platform/Desktop/AppIconLookup.h"

#include <QUrl>

AppIconProvider::AppIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage AppIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Ids arrive percent-encoded.
    const QString path = QUrl::fromPercentEncoding(id.toUtf8());
    const QImage image = AppIconLookup::iconImage(path, requestedSize);
    // QML may pass no size pointer; when it does, it gets the returned image's size.
    if (size)
        *size = image.size();
    return image;
}
