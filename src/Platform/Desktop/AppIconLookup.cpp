#include "Platform/Desktop/AppIconLookup.h"

#include "Platform/Desktop/AppIconProvider.h"
#include "Platform/Desktop/EngineEnvironment.h"
#include "Platform/Desktop/Symbols.h"
#include "Platform/Dispatch.h"
#include "Platform/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QWaitCondition>

#include <QHash>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

const QString kResourceBundle = QStringLiteral("Tidewisp_Tidewisp");
const QString kPng = QStringLiteral("png");
// Points of the tray image; a template image is drawn at this size.
constexpr int kMenuBarPoints = 18;

// The bundle around the binary that holds this code. The application's
// delegate is linked into the same binary, so this is "the bundle of the
// delegate's class": an .app folder when the binary lies in
// Name.app/Contents/MacOS, else the binary's own folder.
std::optional<Bundle> bundleOfOwnCode()
{
    Dl_info info{};
    static const int anchor = 0;
    if (dladdr(&anchor, &info) == 0 || !info.dli_fname)
        return std::nullopt;
    const QFileInfo binary(QString::fromLocal8Bit(info.dli_fname));
    QDir dir = binary.absoluteDir();
    if (dir.dirName() == QLatin1String("MacOS") && dir.cdUp() && dir.dirName() == QLatin1String("Contents")
        && dir.cdUp() && dir.dirName().endsWith(QLatin1String(".app")))
        return Bundle::open(dir.absolutePath());
    return Bundle::open(binary.absolutePath());
}

// The image in `path` when it is a regular file that decodes; a missing or
// broken file, or a FIFO or device in its place, gives null without waiting.
QImage loadImage(const QString &path)
{
    if (path.isEmpty())
        return {};
    RegularFile::Contents file = RegularFile::read(path, Bundle::kMaxFileBytes);
    if (!file.ok())
        return {};
    QBuffer buffer(&file.bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    // Unless it may not guess, the reader asks every installed image plugin
    // (loading each one's libraries) whether it knows the bytes before it
    // tries its own PNG reader, even when told the format: a tenth of the
    // start for the app's own images, which are PNGs. The signature is what
    // that reader checks, so the verdict is the same; anything else is
    // still read by its content.
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    if (file.bytes.startsWith(pngSignature)) {
        reader.setFormat(QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
    }
    reader.setAutoTransform(true);
    return reader.read();
}

std::optional<AppIconLookup::Found> findIn(const Bundle &bundle, const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = bundle.pathForResource(name, kPng);
        QImage image = loadImage(path);
        if (!image.isNull())
            return AppIconLookup::Found{std::move(image), path};
    }
    return std::nullopt;
}

// Which file a decode was last made of: a replaced or rewritten file is
// another file.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileIdentity &) const = default;
};

std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat st{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                        qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// The largest side kept of a decoded app icon: the views show it at 80
// points at most, so this covers them up to a density of three.
constexpr int kKeptPixels = 256;

// The icon at `path`, decoded once and kept at most kKeptPixels a side for as
// long as the file stays the same one; null when it does not decode. Every
// icon view asks when it is made, and a whole decode of the 512-pixel icon
// costs milliseconds of the start: the lookup's verdict and every view's
// image come from this one decode. Any thread.
QImage keptIcon(const QString &path)
{
    const auto identity = identityOf(path);
    if (!identity)
        return {};
    struct Kept
    {
        QMutex mutex;
        QWaitCondition decodeEnded;
        QSet<QString> decoding;
        QHash<QString, std::pair<FileIdentity, QImage>> icons;
    };
    // Never destroyed: the start's prefetch may still be decoding on a pool
    // thread while a process that quit at once runs its static destructors.
    static Kept &kept = *new Kept;
    {
        QMutexLocker lock(&kept.mutex);
        // One decode of a file at a time: the start's prefetch and the first
        // icon view may meet, and the later one takes the earlier's result.
        while (kept.decoding.contains(path))
            kept.decodeEnded.wait(&kept.mutex);
        const auto known = kept.icons.constFind(path);
        if (known != kept.icons.constEnd() && known->first == *identity)
            return known->second;
        kept.decoding.insert(path);
    }
    QImage image = loadImage(path);
    if (!image.isNull() && (image.width() > kKeptPixels || image.height() > kKeptPixels))
        image = image.scaled(kKeptPixels, kKeptPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QMutexLocker lock(&kept.mutex);
    kept.icons.insert(path, {*identity, image});
    kept.decoding.remove(path);
    kept.decodeEnded.wakeAll();
    return image;
}

bool decodes(const QString &path)
{
    return !keptIcon(path).isNull();
}

std::optional<QString> findFileIn(const Bundle &bundle, const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = bundle.pathForResource(name, kPng);
        if (decodes(path))
            return path;
    }
    return std::nullopt;
}

} // namespace

AppIconLookup::AppIconLookup(QObject *parent)
    : QObject(parent)
{
}

std::vector<Bundle> AppIconLookup::candidateBundles(const AppEnvironment &environment)
{
    std::vector<Bundle> result;
    if (!environment.iconBundlePaths.isEmpty()) {
        for (const QString &path : environment.iconBundlePaths)
            if (auto bundle = Bundle::open(path))
                result.push_back(*bundle);
        return result;
    }
    result.push_back(environment.mainBundle());
    if (auto own = bundleOfOwnCode())
        result.push_back(*own);
    return result;
}

std::optional<AppIconLookup::Found> AppIconLookup::find(const std::vector<Bundle> &candidates, const QStringList &names)
{
    for (const Bundle &bundle : candidates) {
        if (auto found = findIn(bundle, names))
            return found;
        const QString inner = bundle.urlForResource(kResourceBundle, QStringLiteral("bundle"));
        if (inner.isEmpty())
            continue;
        if (auto resources = Bundle::open(inner)) {
            if (auto found = findIn(*resources, names))
                return found;
        }
    }
    return std::nullopt;
}

std::optional<AppIconLookup::Found> AppIconLookup::findMenuBarIcon(const std::vector<Bundle> &candidates)
{
    return find(candidates, {QStringLiteral("MenuBarIcon")});
}

std::optional<AppIconLookup::Found> AppIconLookup::findAppIcon(const std::vector<Bundle> &candidates)
{
    return find(candidates, {QStringLiteral("AppIcon"), QStringLiteral("wisp_icon")});
}

QImage AppIconLookup::templateImage(const QImage &source, const QColor &tint, const QSize &size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    // Only the shape counts: colour comes from the tint, coverage from alpha.
    const QImage scaled = source.convertToFormat(QImage::Format_ARGB32)
                              .scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QImage shape(scaled.size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(tint);
    {
        QPainter p(&shape);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, scaled);
    }
    QPainter p(&result);
    p.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, shape);
    return result;
}

QIcon AppIconLookup::menuBarIcon(const std::vector<Bundle> &candidates, const QColor &tint)
{
    const auto found = findMenuBarIcon(candidates);
    if (!found)
        return Symbols::icon(QStringLiteral("sparkle"), tint);
    // 18 points, with a double-density copy the icon picks for HiDPI trays.
    QIcon icon;
    for (int scale : {1, 2}) {
        const QSize pixels(kMenuBarPoints * scale, kMenuBarPoints * scale);
        icon.addPixmap(QPixmap::fromImage(templateImage(found->image, tint, pixels)));
    }
    return icon;
}

QImage AppIconLookup::iconImage(const QString &path, const QSize &wanted)
{
    const QImage icon = keptIcon(path);
    if (icon.isNull() || !wanted.isValid() || wanted.isEmpty() || icon.size() == wanted)
        return icon;
    return icon.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QUrl AppIconLookup::imageSource(const QUrl &file)
{
    if (!file.isLocalFile())
        return {};
    return QUrl(QStringLiteral("image://%1/").arg(QLatin1String(AppIconProvider::providerId))
                + QString::fromLatin1(QUrl::toPercentEncoding(file.toLocalFile())));
}

namespace {

// As findAppIcon() looks, but it answers with the file: the views are served
// their pixels from the kept decode, at the size each shows.
std::optional<QString> appIconFile(const AppEnvironment &environment)
{
    const QStringList names{QStringLiteral("AppIcon"), QStringLiteral("wisp_icon")};
    for (const Bundle &bundle : AppIconLookup::candidateBundles(environment)) {
        if (auto path = findFileIn(bundle, names))
            return path;
        const QString inner = bundle.urlForResource(kResourceBundle, QStringLiteral("bundle"));
        if (inner.isEmpty())
            continue;
        if (auto resources = Bundle::open(inner)) {
            if (auto path = findFileIn(*resources, names))
                return path;
        }
    }
    return std::nullopt;
}

} // namespace

QUrl AppIconLookup::appIconUrl() const
{
    if (auto path = appIconFile(EngineEnvironment::of(this)))
        return QUrl::fromLocalFile(*path);
    return {};
}

void AppIconLookup::prefetchAppIcon(const AppEnvironment &environment)
{
    Dispatch::async(Dispatch::QoS::UserInitiated, [environment] { appIconFile(environment); });
}
