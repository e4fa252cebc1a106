/*
 * Reads a bundle's information list and resources through RegularFile, so each file is opened once
 * and checked as a regular file before its bytes are used. The constructor loads the information
 * dictionary; main, mainAt and open only choose the folder, and the resource lookups all go
 * through resourcePath.
 */
#include "Platform/Bundle.h"

#include "Platform/PropertyList.h"
#include "Platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

std::optional<QVariantMap> Bundle::readPropertyList(const QString &filePath)
{
    // ok() is false for a file that is not regular, too large or unreadable.
    const RegularFile::Contents file = RegularFile::read(filePath, kMaxFileBytes);
    if (!file.ok())
        return std::nullopt;
    return PropertyList::parseDictionary(file.bytes);
}

Bundle::Bundle(const QString &path)
    : m_path(path)
{
    // The first candidate that is a regular file is the list, readable or not.
    for (const QString &candidate : {path + QStringLiteral("/Contents/Info.plist"), path + QStringLiteral("/Info.plist")}) {
        const RegularFile::Contents file = RegularFile::read(candidate, kMaxFileBytes);
        if (!file.isRegular())
            continue;
        // A list that is regular but unreadable or not a dictionary leaves m_info empty, and the
        // break keeps the bare Info.plist from being tried.
        if (file.ok())
            m_info = PropertyList::parseDictionary(file.bytes).value_or(QVariantMap());
        break;
    }
}

Bundle Bundle::main()
{
    // Without an application object the current folder stands in for the executable's.
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return Bundle(bundlePathForExecutableDir(exeDir));
}

QString Bundle::bundlePathForExecutableDir(const QString &executableDir)
{
    // Textual, so it holds for a folder that is not there (QDir::cdUp checks).
    const QString clean = QDir::cleanPath(executableDir);
    const QStringList parts = clean.split(QLatin1Char('/'));
    // …/Tidewisp.app/Contents/MacOS → …/Tidewisp.app
    if (parts.size() >= 4 && parts.at(parts.size() - 1) == QLatin1String("MacOS")
        && parts.at(parts.size() - 2) == QLatin1String("Contents") && parts.at(parts.size() - 3).endsWith(QLatin1String(".app"))
        && parts.at(parts.size() - 3) != QLatin1String(".app"))
        return parts.mid(0, parts.size() - 2).join(QLatin1Char('/'));
    // Any other folder comes back as given, not cleaned.
    return executableDir;
}

Bundle Bundle::mainAt(const QString &appFolder)
{
    return appFolder.isEmpty() ? main() : Bundle(appFolder);
}

std::optional<Bundle> Bundle::open(const QString &bundlePath)
{
    if (bundlePath.isEmpty() || !QFileInfo(bundlePath).isDir())
        return std::nullopt;
    // The stored path is absolute and cleaned, unlike the one mainAt passes on as given.
    QString path = QDir::cleanPath(QFileInfo(bundlePath).absoluteFilePath());
    return Bundle(path);
}

QString Bundle::bundlePath() const
{
    return m_path;
}

QString Bundle::identifier() const
{
    return stringForKey(QStringLiteral("CFBundleIdentifier")).value_or(QString());
}

std::optional<QString> Bundle::stringForKey(const QString &key) const
{
    const auto it = m_info.constFind(key);
    // Only a value stored as a string counts.
    if (it == m_info.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

QVariantMap Bundle::infoDictionary() const
{
    return m_info;
}

QString Bundle::resourcePath() const
{
    const QString contents = m_path + QStringLiteral("/Contents");
    // Whether Contents/ exists decides between the application layout and a flat bundle.
    if (QFileInfo(contents).isDir())
        return contents + QStringLiteral("/Resources");
    return m_path;
}

std::optional<Bundle::File> Bundle::readIconFile() const
{
    const QString name = stringForKey(QStringLiteral("CFBundleIconFile")).value_or(QString());
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    QStringList candidates{name};
    if (QFileInfo(name).suffix().isEmpty())
        candidates << name + QStringLiteral(".icns") << name + QStringLiteral(".png");
    for (const QString &candidate : std::as_const(candidates)) {
        const QString path = resourcePath() + QLatin1Char('/') + candidate;
        RegularFile::Contents file = RegularFile::read(path, kMaxFileBytes);
        if (!file.isRegular())
            continue;
        // A regular candidate that cannot be read or is too large ends the search; later
        // candidates are not tried.
        if (!file.ok())
            return std::nullopt;
        return File{path, std::move(file.bytes)};
    }
    return std::nullopt;
}

QString Bundle::pathForResource(const QString &name, const QString &type) const
{
    if (name.isEmpty())
        return {};
    QString file = name;
    if (!type.isEmpty())
        file += (type.startsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + type;
    const QString path = resourcePath() + QLatin1Char('/') + file;
    // Checked by path only; any kind of entry at that name counts.
    return QFileInfo::exists(path) ? path : QString();
}

QString Bundle::urlForResource(const QString &name, const QString &ext) const
{
    return pathForResource(name, ext);
}
