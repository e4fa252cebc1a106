#include "Platform/Defaults.h"

#include "Platform/Log.h"
#include "Platform/OwnFile.h"
#include "Platform/RuntimeFolder.h"
#include "Platform/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <cmath>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace {

const Logger &defaultsLogger()
{
    static const Logger log = Log::category(QStringLiteral("defaults"));
    return log;
}

// A settings file is a few hundred bytes; a larger one is no settings file.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

using Values = QMap<QString, QVariant>;

// Why the file at `path` could not be written, as far as the file system
// tells (QSaveFile reports little more than that it failed). Looks by path
// only: nothing is opened.
QString whyNotSaved(const QString &path)
{
    const QFileInfo file(path);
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

QString notRegular(const QString &kind)
{
    return QStringLiteral("%1 is in the place of the settings file").arg(kind);
}

// QSettings reads and writes only files it opens itself, so it gets a copy of
// the bytes in a private scratch folder: it never opens the user's file.
const QString kScratchName = QStringLiteral("settings.conf");

// Where QSettings' copy goes, in turn: a private folder made afresh each time
// (mkdtemp: 0700, a name nobody can guess, removed after use). First in the
// user's run-time folder, when it is theirs alone: no other user can fill it,
// so none can keep the settings from being read. It is reached through the
// descriptor its check opened, so a folder put at its name since is never
// used; it is held while the copy is used. Then in memory where the machine
// has /dev/shm (the copy's bytes never need to reach a disk, and QSettings
// syncs what it writes), then in the temporary folder: both are shared with
// every user, who may fill them.
struct ScratchPlaces
{
    RuntimeFolder runtime;
    QStringList templates;
};

ScratchPlaces scratchPlaces(const QString &runtimeFolder)
{
    static const bool inMemory = QFileInfo(QStringLiteral("/dev/shm")).isDir();
    const QString name = QStringLiteral("tidewisp-settings-XXXXXX");
    ScratchPlaces places;
    places.runtime = RuntimeFolder::open(runtimeFolder, ::geteuid());
    if (places.runtime.isOpen())
        places.templates << places.runtime.pathThroughDescriptor() + u'/' + name;
    if (inMemory)
        places.templates << QStringLiteral("/dev/shm/") + name;
    places.templates << QDir(QDir::tempPath()).filePath(name);
    return places;
}

// The values `bytes` hold, or nullopt with `why` set to the system's reason
// when they could not be parsed (no scratch place could hold their copy):
// never an empty map for bytes that were not parsed.
std::optional<Values> parse(const QByteArray &bytes, const QString &runtimeFolder, QString &why)
{
    Values values;
    if (bytes.isEmpty())
        return values;
    const ScratchPlaces places = scratchPlaces(runtimeFolder);
    for (const QString &pattern : places.templates) {
        const QTemporaryDir scratch(pattern);
        if (!scratch.isValid()) {
            why = scratch.errorString();
            continue;
        }
        QFile copy(scratch.filePath(kScratchName));
        const bool written = copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size() && copy.flush();
        copy.close();
        if (!written || copy.error() != QFileDevice::NoError) {
            why = copy.errorString();
            continue;
        }
        const QSettings settings(copy.fileName(), QSettings::IniFormat);
        if (settings.status() == QSettings::AccessError) {
            why = QStringLiteral("its scratch copy could not be read");
            continue;
        }
        for (const QString &key : settings.allKeys())
            values.insert(key, settings.value(key));
        return values;
    }
    return std::nullopt;
}

// The file's bytes for `values`, or nullopt with `why` set when no scratch
// place could hold them.
std::optional<QByteArray> serialize(const Values &values, const QString &runtimeFolder, QString &why)
{
    if (values.isEmpty())
        return QByteArray();
    const ScratchPlaces places = scratchPlaces(runtimeFolder);
    for (const QString &pattern : places.templates) {
        const QTemporaryDir scratch(pattern);
        if (!scratch.isValid()) {
            why = scratch.errorString();
            continue;
        }
        const QString path = scratch.filePath(kScratchName);
        QSettings settings(path, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
        QFile copy(path);
        if (settings.status() != QSettings::NoError || !copy.open(QIODevice::ReadOnly)) {
            why = QStringLiteral("its scratch copy could not be written");
            continue;
        }
        return copy.readAll();
    }
    return std::nullopt;
}

} // namespace

struct Defaults::State
{
    QString path;
    // The user's run-time folder, where the scratch copies go first.
    QString runtimeFolder;
    mutable std::mutex mutex;
    // The values of this run: the file as last read, with this run's
    // changes on top.
    Values values;
    // This run's changes that no write has saved yet (a removal is
    // nullopt), laid again over the file as it is at each write until one
    // reaches it.
    QMap<QString, std::optional<QVariant>> pending;
    // Keys whose latest change did not reach the file, each logged once until
    // a change of it is saved again.
    QSet<QString> unsaved;
    // The file's bytes as last read or written, and what they hold: a write
    // that finds them unchanged need not parse them again. Bytes that could
    // not be parsed are never remembered, so they are tried again.
    QByteArray seenBytes;
    Values seenValues;

    // Mutex held, or not yet shared. nullopt, with `why` set, when the bytes
    // could not be parsed.
    std::optional<Values> parsed(const QByteArray &bytes, QString &why)
    {
        if (bytes == seenBytes)
            return seenValues;
        std::optional<Values> read = parse(bytes, runtimeFolder, why);
        if (read) {
            seenBytes = bytes;
            seenValues = *read;
        }
        return read;
    }

    void load()
    {
        const OwnFile::Contents file = OwnFile::read(path, kMaxFileBytes);
        QString problem;
        switch (file.found) {
        case OwnFile::Found::Missing: break;
        case OwnFile::Found::Regular:
            if (const std::optional<Values> read = parsed(file.bytes, problem)) {
                values = *read;
            } else {
                defaultsLogger().error(QStringLiteral("The settings file %1 could not be parsed: %2; the defaults hold")
                                           .arg(path, problem));
            }
            break;
        case OwnFile::Found::NotRegular:
            defaultsLogger().error(QStringLiteral("The settings file %1 was not read: %2; the defaults hold")
                               .arg(path, notRegular(file.kind)));
            break;
        case OwnFile::Found::Unreadable:
            defaultsLogger().error(
                QStringLiteral("The settings file %1 could not be read: %2; the defaults hold").arg(path, file.error));
            break;
        }
    }

    std::optional<QVariant> raw(const QString &key) const
    {
        std::lock_guard lock(mutex);
        const auto it = values.constFind(key);
        if (it == values.cend())
            return std::nullopt;
        return *it;
    }

    void change(const QString &key, const std::optional<QVariant> &value)
    {
        std::lock_guard lock(mutex);
        pending.insert(key, value);
        apply(values);
        save(key);
    }

    // Mutex held.
    void apply(Values &onto) const
    {
        for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
            if (it.value())
                onto.insert(it.key(), *it.value());
            else
                onto.remove(it.key());
        }
    }

    // Mutex held. Writes the file as it is now (what another copy wrote since
    // is kept) with every change of this run that it does not hold yet.
    void save(const QString &key)
    {
        QString problem;
        const OwnFile::Contents file = OwnFile::read(path, kMaxFileBytes);
        if (file.found == OwnFile::Found::NotRegular) {
            problem = notRegular(file.kind);
        } else if (file.found == OwnFile::Found::Unreadable) {
            problem = QStringLiteral("the settings file cannot be read (%1)").arg(file.error);
        } else {
            // Bytes that cannot be parsed are never replaced: a write now
            // would keep this run's changes and lose every other setting.
            std::optional<Values> next =
                parsed(file.found == OwnFile::Found::Regular ? file.bytes : QByteArray(), problem);
            if (!next) {
                problem = QStringLiteral("the settings file could not be parsed (%1)").arg(problem);
            } else {
                apply(*next);
                const std::optional<QByteArray> bytes = serialize(*next, runtimeFolder, problem);
                const OwnFile::Written written = bytes ? OwnFile::write(path, *bytes) : OwnFile::Written{};
                if (written.ok) {
                    values = *next;
                    seenBytes = *bytes;
                    seenValues = *next;
                    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
                        unsaved.remove(it.key());
                    pending.clear();
                    return;
                }
                if (!bytes)
                    problem = QStringLiteral("the settings could not be prepared (%1)").arg(problem);
                else if (written.found == OwnFile::Found::NotRegular)
                    problem = notRegular(written.kind);
                else
                    problem = whyNotSaved(path);
            }
        }
        if (!unsaved.contains(key)) {
            unsaved.insert(key);
            defaultsLogger().error(QStringLiteral("The setting \"%1\" was not saved to %2: %3; it holds until the program ends")
                               .arg(key, path, problem));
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

Defaults::Defaults(const QString &filePath, const Environment &environment)
    : d(std::make_unique<State>())
{
    d->path = filePath;
    d->runtimeFolder = environment.runtimeFolder.value_or(RuntimeFolder::ofProcess());
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    d->load();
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
    d->change(key, QVariant(v ? QStringLiteral("true") : QStringLiteral("false")));
}

void Defaults::setString(const QString &key, const QString &v)
{
    d->change(key, QVariant(v));
}

void Defaults::setDouble(const QString &key, double v)
{
    d->change(key, QVariant(QString::number(v, 'g', QLocale::FloatingPointShortest)));
}

void Defaults::setInt(const QString &key, qint64 v)
{
    d->change(key, QVariant(QString::number(v)));
}

void Defaults::remove(const QString &key)
{
    d->change(key, std::nullopt);
}
