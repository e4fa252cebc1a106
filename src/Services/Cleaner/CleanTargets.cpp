/*
 * Turns the fixed written target tables into real paths: "~"-paths go through HomeFolders,
 * absolute paths are put under the root folder, and anything else is kept as written. scanTargets
 * joins the default table with the browser table when asked, expands each entry and keeps only
 * those expand gives a path for. largeFileRoots does the same for four user folders, then drops
 * the ones nested in another. Both tables are function-local statics, built on their first call
 * and shared afterwards.
 */
#include "Services/Cleaner/CleanTargets.h"

#include <QDir>

namespace {
// Named once so that the Trash target in the default table and trashFolder expand the same written
// path.
const QString kTrashPath = QStringLiteral("~/.Trash");
const QString kBrowserProfilesPath = QStringLiteral("~/Library/Application Support/Firefox/Profiles");

// Makes the root ready to put in front of absolute paths: "/tmp/fx/" becomes "/tmp/fx", giving
// "/tmp/fx/Library/Logs", while "/" becomes empty, so "/Library/Logs" stays as it is instead of
// becoming "//Library/Logs".
QString withoutTrailingSlash(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    return clean == QLatin1String("/") ? QString() : clean;
}
} // namespace

CleanTargets::CleanTargets(HomeFolders folders, const QString &root)
    : m_folders(std::move(folders))
    , m_root(withoutTrailingSlash(root))
{
}

const QList<CleanTargets::Target> &CleanTargets::defaultScanTargets()
{
    static const QList<Target> targets = {
        {CleanCategory::SystemCache, QStringLiteral("~/Library/Caches")},
        {CleanCategory::Logs, QStringLiteral("~/Library/Logs")},
        {CleanCategory::Logs, QStringLiteral("/Library/Logs")},
        {CleanCategory::XcodeDerived, QStringLiteral("~/Library/Developer/Xcode/DerivedData")},
        {CleanCategory::MailDownloads,
         QStringLiteral("~/Library/Containers/com.apple.mail/Data/Library/Mail Downloads")},
        {CleanCategory::IosBackups, QStringLiteral("~/Library/Application Support/MobileSync/Backup")},
        {CleanCategory::Downloads, QStringLiteral("~/Downloads")},
        {CleanCategory::Trash, kTrashPath},
    };
    return targets;
}

const QList<CleanTargets::Target> &CleanTargets::browserCacheTargets()
{
    static const QList<Target> targets = {
        {CleanCategory::BrowserCache, QStringLiteral("~/Library/Caches/com.apple.Safari")},
        {CleanCategory::BrowserCache, QStringLiteral("~/Library/Safari/LocalStorage")},
        {CleanCategory::BrowserCache, QStringLiteral("~/Library/Caches/Google/Chrome")},
        {CleanCategory::BrowserCache, QStringLiteral("~/Library/Application Support/Google/Chrome/Default/Cache")},
        {CleanCategory::BrowserCache, QStringLiteral("~/Library/Caches/Firefox")},
        {CleanCategory::BrowserCache, kBrowserProfilesPath},
        {CleanCategory::BrowserCache, QStringLiteral("~/Library/Caches/Microsoft Edge")},
    };
    return targets;
}

QList<CleanTargets::Target> CleanTargets::scanTargets(bool includeBrowserData) const
{
    // Copies the default table so the browser table can be appended after it without changing the
    // static tables.
    QList<Target> written = defaultScanTargets();
    if (includeBrowserData)
        written += browserCacheTargets();
    QList<Target> targets;
    for (const Target &target : written) {
        // An entry that expand gives no path for is dropped, so the result can be shorter than the
        // tables.
        if (const std::optional<QString> path = expand(target.path))
            targets.append({target.category, *path});
    }
    return targets;
}

QStringList CleanTargets::largeFileRoots() const
{
    QStringList roots;
    for (const char *written : {"~/Documents", "~/Downloads", "~/Desktop", "~/Movies"}) {
        if (const std::optional<QString> path = expand(QLatin1String(written)))
            roots.append(*path);
    }
    // User folders may nest (a download folder inside Documents): each file
    // is found once, under the outer folder.
    return HomeFolderGuards::withoutNested(roots);
}

QString CleanTargets::browserProfilesFolder() const
{
    return expand(kBrowserProfilesPath).value_or(QString());
}

QString CleanTargets::trashFolder() const
{
    return expand(kTrashPath).value_or(QString());
}

std::optional<QString> CleanTargets::expand(const QString &path) const
{
    // Only "~" on its own or a "~/"-path goes to HomeFolders; something like "~name" falls through
    // and is returned as written.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return m_folders.resolve(path);
    if (path.startsWith(QLatin1Char('/')))
        return m_root + path;
    return path;
}
