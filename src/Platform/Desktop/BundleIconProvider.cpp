#include "Platform/Desktop/BundleIconProvider.h"

#include "Platform/Bundle.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Points of the tiles' icon frame, at twice the density: what a request
// without a size gets.
constexpr int kDefaultPixels = 72;

bool covers(const QSize &image, const QSize &wanted)
{
    return image.width() >= wanted.width() && image.height() >= wanted.height();
}

qint64 area(const QSize &size)
{
    return qint64(size.width()) * size.height();
}

} // namespace

BundleIconProvider::BundleIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQuickImageProvider::ForceAsynchronousImageLoading)
{
}

QImage BundleIconProvider::iconImage(const QString &bundlePath, const QSize &wanted)
{
    const auto bundle = Bundle::open(bundlePath);
    if (!bundle)
        return {};
    // Decoded from the bytes of the descriptor that was checked to be a
    // regular file; opening the path again could meet a FIFO swapped in.
    std::optional<Bundle::File> file = bundle->readIconFile();
    if (!file)
        return {};
    QBuffer buffer(&file->bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    QImage best;
    // A reader that cannot count its images still reads the first one.
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        QImage image = reader.read();
        if (image.isNull())
            continue;
        const bool better = best.isNull()
            || (covers(image.size(), wanted)
                    ? !covers(best.size(), wanted) || area(image.size()) < area(best.size())
                    : !covers(best.size(), wanted) && area(image.size()) > area(best.size()));
        if (better)
            best = std::move(image);
    }
    return best;
}

QImage BundleIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QSize wanted = requestedSize;
    if (wanted.width() <= 0)
        wanted.setWidth(wanted.height() > 0 ? wanted.height() : kDefaultPixels);
    if (wanted.height() <= 0)
        wanted.setHeight(wanted.width());
    QImage image = iconImage(QUrl::fromPercentEncoding(id.toUtf8()), wanted);
    if (size)
        *size = image.size();
    if (!image.isNull() && image.size() != wanted)
        image = image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QUrl BundleIconProvider::urlFor(const QString &bundlePath)
{
    if (bundlePath.isEmpty())
        return {};
    return QUrl(QStringLiteral("image://%1/").arg(QLatin1String(providerId))
                + QString::fromLatin1(QUrl::toPercentEncoding(bundlePath)));
}
