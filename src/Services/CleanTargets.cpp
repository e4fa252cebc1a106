/*
 * Turns the written target paths of Smart Clean into real paths for one home, root and Trash
 * folder. The constructor cleans the three folders once. The static tables keep the paths as
 * written, and scanTargets, largeFileRoots and browserProfilesFolder each pass copies of them
 * through expand. The Trash entry is matched by its exact written text, so it resolves to the
 * given trash folder and not to a folder under the home.
 */
#include "Services/CleanTargets.h"

#include <QDir>

namespace {
const QString kTrashPath = QStringLiteral("~/.Trash");
const QString kBrowserProfilesPath = QStringLiteral("~/Library/Application Support/Firefox/Profiles");

// cleanPath drops a trailing slash, and a bare "/" becomes empty so that m_root + "/Library/Logs"
// gives "/Library/Logs" and not "//Library/Logs".
QString withoutTrailingSlash(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    return clean == QLatin1String("/") ? QString() : clean;
}
} // namespace

CleanTargets::CleanTargets(const QString &home, const QString &root, const QString &trash)
    : m_home(QDir::cleanPath(home))
    , m_root(withoutTrailingSlash(root))
    , m_trash(QDir::cleanPath(trash))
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
    // Works on a copy, so the expansion below never alters what defaultScanTargets returns.
    QList<Target> targets = defaultScanTargets();
    if (includeBrowserData)
        targets += browserCacheTargets();
    for (Target &target : targets)
        target.path = expand(target.path);
    return targets;
}

QStringList CleanTargets::largeFileRoots() const
{
    return {expand(QStringLiteral("~/Documents")), expand(QStringLiteral("~/Downloads")),
            expand(QStringLiteral("~/Desktop")), expand(QStringLiteral("~/Movies"))};
}

QString CleanTargets::browserProfilesFolder() const
{
    return expand(kBrowserProfilesPath);
}

QString CleanTargets::expand(const QString &path) const
{
    // The Trash test must come before the "~/" test, since "~/.Trash" would otherwise become home
    // + "/.Trash".
    if (path == kTrashPath)
        return m_trash;
    if (path == QLatin1String("~"))
        return m_home;
    // mid(1) keeps the slash: with home "/home/u", "~/Downloads" gives "/home/u/Downloads"; other
    // "~" spellings and relative paths fall through unchanged.
    if (path.startsWith(QLatin1String("~/")))
        return m_home + path.mid(1);
    // With root "/tmp/fx", "/Library/Logs" gives "/tmp/fx/Library/Logs"; with root "/" (stored
    // empty) it stays "/Library/Logs".
    if (path.startsWith(QLatin1Char('/')))
        return m_root + path;
    return path;
}
