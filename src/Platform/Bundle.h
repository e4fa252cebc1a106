#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// A bundle folder: an application (Name.app/Contents/{Info.plist,MacOS,Resources})
// or a resource bundle (Name.bundle, with or without Contents/). The main
// bundle is the Tidewisp.app folder the running executable lies in.
class Bundle
{
public:
    // The most any one file of a bundle (its information list, its icon) may
    // hold; a larger one is not read at all.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    // A file read from the bundle, with the path it was read at.
    struct File
    {
        QString path;
        QByteArray bytes;
    };

    // The main bundle: the .app folder holding the executable
    // (…/Tidewisp.app/Contents/MacOS), else the executable's folder (then
    // without an information dictionary). Any thread.
    static Bundle main();
    // The bundle at `appFolder` taken as the main one, whether or not the
    // folder exists (a missing one has an empty information dictionary);
    // main() when `appFolder` is empty. Programs that run outside the bundle
    // (the screenshot tool) and tests name it (AppEnvironment). Any thread.
    static Bundle mainAt(const QString &appFolder);
    // The bundle at `bundlePath` (any folder; typically *.app or *.bundle);
    // nullopt when it is not an existing folder. The information list is
    // Contents/Info.plist, else Info.plist: the first of them that opens as a
    // regular file (see readPropertyList). A missing, unreadable, oversized or
    // hostile one (see PropertyList::withinBounds) gives an empty information
    // dictionary; a FIFO or device there is passed over at once, never
    // waited on. Any thread.
    static std::optional<Bundle> open(const QString &bundlePath);

    QString bundlePath() const;
    // CFBundleIdentifier when it is a string, else "".
    QString identifier() const;
    // The value for `key` when it is a string; nullopt when absent or of
    // another type (a number stored where a string is expected reads absent).
    std::optional<QString> stringForKey(const QString &key) const;
    // Info.plist (XML or binary) as Qt values: dictionaries as QVariantMap,
    // arrays as QVariantList, strings, Booleans, integers (qint64), reals,
    // dates (QDateTime, UTC) and data (QByteArray).
    QVariantMap infoDictionary() const;
    // The folder resources are looked up in: Contents/Resources, or the
    // folder itself for a flat bundle without Contents/.
    QString resourcePath() const;
    // <resourcePath>/<name>.<type> (just <name> when `type` is empty) when it
    // exists, else "".
    QString pathForResource(const QString &name, const QString &type) const;
    // The same lookup, for callers that want a location for `name`.`ext`.
    QString urlForResource(const QString &name, const QString &ext) const;
    // The bundle's icon file, read: the resource CFBundleIconFile names, as
    // it is, then with ".icns" and with ".png" added when the name has no
    // extension; the first candidate that opens as a regular file is the
    // icon. nullopt when the key is missing or not a string, when the name is
    // not a plain file name (a "/" or a leading "." could leave the resource
    // folder), when no candidate is a regular file (a folder, a FIFO or a
    // device is passed over without waiting), and when the icon file holds
    // more than kMaxFileBytes or cannot be read. The bytes come from the one
    // descriptor that was checked (RegularFile::read): decode them, never
    // the path. Any thread.
    std::optional<File> readIconFile() const;

    // The bundle folder for an executable in `executableDir`: the .app folder
    // when it is …/Name.app/Contents/MacOS, else `executableDir` itself.
    static QString bundlePathForExecutableDir(const QString &executableDir);

    // Reads a property list (XML or binary) into a map through one
    // descriptor (RegularFile::read: never blocks on a FIFO or device, reads
    // the size the file has, at most kMaxFileBytes); nullopt when the file is
    // not a regular file, is larger than that or cannot be read, when its
    // nesting or node count is beyond PropertyList's bounds, or when its top
    // level is not a dictionary. Any thread.
    static std::optional<QVariantMap> readPropertyList(const QString &filePath);

private:
    explicit Bundle(const QString &path);

    QString m_path;
    QVariantMap m_info;
};
