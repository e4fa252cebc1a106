#include "Platform/Defaults.h"

#include "Platform/Log.h"
#include "Platform/XdgFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QVariant>

#include <cmath>
#include <mutex>

namespace {

const Logger &logger()
{
    static const Logger log = Log::category(QStringLiteral("defaults"));
    return log;
}

// Why the file at `path` could not be written, as far as the file system
// tells (QSettings reports only that it failed).
QString whyNotSaved(const QString &path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("a folder is in the place of the settings file");
    if (file.exists() && !file.isReadable())
        return QStringLiteral("the settings file cannot be read");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("the settings file cannot be written");
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("its folder does not exist");
    if (!folder.isWritable())
        return QStringLiteral("its folder cannot be written");
    return QStringLiteral("the settings file could not be written");
}

} // namespace

struct Defaults::State
{
    QString path;
    mutable std::mutex mutex; // a QSettings object is not thread-safe
    std::unique_ptr<QSettings> settings;
    // Keys whose latest change did not reach the file, each logged once until
    // a change of it is saved again.
    QSet<QString> unsaved;
    // The latest sync failed: QSettings keeps its first error for good, so
    // the next write starts from a fresh one.
    bool failed = false;

    std::optional<QVariant> raw(const QString &key) const
    {
        std::lock_guard lock(mutex);
        if (!settings->contains(key))
            return std::nullopt;
        return settings->value(key);
    }

    void write(const QString &key, const QString &text)
    {
        std::lock_guard lock(mutex);
        renewAfterFailure();
        settings->setValue(key, text);
        sync(key);
    }

    void remove(const QString &key)
    {
        std::lock_guard lock(mutex);
        renewAfterFailure();
        settings->remove(key);
        sync(key);
    }

    // Mutex held. After a failed sync: a fresh QSettings that reads the file
    // as it is now and holds every value of this run, so this write reports
    // its own outcome and, once the file can be written, saves them all.
    void renewAfterFailure()
    {
        if (!failed)
            return;
        auto fresh = std::make_unique<QSettings>(path, QSettings::IniFormat);
        for (const QString &onDisk : fresh->allKeys())
            if (!settings->contains(onDisk))
                fresh->remove(onDisk);
        for (const QString &kept : settings->allKeys())
            fresh->setValue(kept, settings->value(kept));
        settings = std::move(fresh);
    }

    // Mutex held.
    void sync(const QString &key)
    {
        settings->sync();
        failed = settings->status() != QSettings::NoError;
        if (!failed) {
            unsaved.remove(key);
            return;
        }
        if (!unsaved.contains(key)) {
            unsaved.insert(key);
            logger().error(QStringLiteral("The setting \"%1\" was not saved to %2: %3; it holds until the program ends")
                               .arg(key, path, whyNotSaved(path)));
        }
    }
};

namespace {

// Values are stored as text so that the file reads the same whatever type
// QSettings would have picked.
std::optional<QString> asText(const std::optional<QVariant> &v)
{
    if (!v)
        return std::nullopt;
    if (v->typeId() == QMetaType::QStringList) {
        // "a, b" in an INI file comes back as a list; keep the text.
        return v->toStringList().join(QStringLiteral(", "));
    }
    if (!v->canConvert<QString>())
        return std::nullopt;
    return v->toString();
}

} // namespace

QString Defaults::standardFilePath()
{
    return XdgFolders::configHome() + QStringLiteral("/com.quenthalory.tidewisp.conf");
}

Defaults &Defaults::standard()
{
    // One instance per path, kept for the process's life, so references
    // handed out earlier stay valid after the environment changes.
    static std::mutex mutex;
    static QHash<QString, Defaults *> instances;
    const QString path = standardFilePath();
    std::lock_guard lock(mutex);
    Defaults *&slot = instances[path];
    if (!slot)
        slot = new Defaults(path);
    return *slot;
}

Defaults::Defaults(const QString &filePath)
    : d(std::make_unique<State>())
{
    d->path = filePath;
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    d->settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    // A file that could not be read now must not make every later write look
    // failed (the error would stick): the first write reads it again.
    d->failed = d->settings->status() != QSettings::NoError;
}

Defaults::~Defaults() = default;

QString Defaults::filePath() const
{
    return d->path;
}

bool Defaults::contains(const QString &key) const
{
    return d->raw(key).has_value();
}

std::optional<bool> Defaults::boolValue(const QString &key) const
{
    const std::optional<QVariant> v = d->raw(key);
    if (v && v->typeId() == QMetaType::Bool)
        return v->toBool();
    const std::optional<QString> text = asText(v);
    if (!text)
        return std::nullopt;
    const QString t = text->trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<QString> Defaults::stringValue(const QString &key) const
{
    return asText(d->raw(key));
}

std::optional<double> Defaults::doubleValue(const QString &key) const
{
    const std::optional<QString> text = asText(d->raw(key));
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double v = text->trimmed().toDouble(&ok); // C locale, whatever the environment
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> Defaults::intValue(const QString &key) const
{
    const std::optional<QString> text = asText(d->raw(key));
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 v = text->trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

void Defaults::setBool(const QString &key, bool v)
{
    d->write(key, v ? QStringLiteral("true") : QStringLiteral("false"));
}

void Defaults::setString(const QString &key, const QString &v)
{
    d->write(key, v);
}

void Defaults::setDouble(const QString &key, double v)
{
    d->write(key, QString::number(v, 'g', QLocale::FloatingPointShortest));
}

void Defaults::setInt(const QString &key, qint64 v)
{
    d->write(key, QString::number(v));
}

void Defaults::remove(const QString &key)
{
    d->remove(key);
}
