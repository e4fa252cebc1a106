/*
 * Rates one scanned entry in two stages. First, protected words anywhere in the path and the
 * system's shared and login data make it unsafe in any category. Then the category picks the
 * rating, and browser caches are checked again for secrets, databases and whole profiles. The name
 * and the path are lowered once, so these word tests ignore letter case.
 */
#include "Services/Cleaner/CleanSafety.h"

#include <array>

namespace CleanSafety {

SafetyLevel determineSafety(const QString &path, CleanCategory category, const QString &browserProfilesFolder)
{
    // With no slash, slash is -1 and mid(0) makes the whole path the name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1).toLower();
    const QString lowerPath = path.toLower();

    static const std::array<QLatin1String, 6> protectedWords = {
        QLatin1String("keychain"), QLatin1String("security"),   QLatin1String("password"),
        QLatin1String("credential"), QLatin1String("token"), QLatin1String("privatekey"),
    };
    for (const QLatin1String &word : protectedWords) {
        // A word in any folder of the path counts: "/x/Security/cache.db" is unsafe although its
        // name holds none.
        if (name.contains(word) || lowerPath.contains(word))
            return SafetyLevel::Unsafe;
    }
    if (name.startsWith(QLatin1String("com.apple.shared")) || name.startsWith(QLatin1String("com.apple.login")))
        return SafetyLevel::Unsafe;

    switch (category) {
    case CleanCategory::SystemCache:
    case CleanCategory::AppCache:
        // "com.apple.Safari" lowers to "com.apple.safari" and is rated caution; other cache
        // entries are safe.
        return name.startsWith(QLatin1String("com.apple.")) ? SafetyLevel::Caution : SafetyLevel::Safe;
    case CleanCategory::BrowserCache: {
        static const std::array<QLatin1String, 5> browserSecrets = {
            QLatin1String("bookmarks"), QLatin1String("passwords"), QLatin1String("cookies"),
            QLatin1String("login data"), QLatin1String("web data"),
        };
        for (const QLatin1String &word : browserSecrets) {
            if (name.contains(word))
                return SafetyLevel::Unsafe;
        }
        if (name.endsWith(QLatin1String(".sqlite")) || name.endsWith(QLatin1String(".sqlite-wal")))
            return SafetyLevel::Caution;
        // Each entry of the profiles folder is a whole profile: bookmarks,
        // saved passwords and cookies included.
        if (slash >= 0 && QStringView(path).left(slash) == browserProfilesFolder)
            return SafetyLevel::Caution;
        return SafetyLevel::Safe;
    }
    case CleanCategory::Downloads:
    case CleanCategory::IosBackups:
    case CleanCategory::LargeFiles:
        return SafetyLevel::Caution;
    case CleanCategory::Logs:
    case CleanCategory::XcodeDerived:
    case CleanCategory::MailDownloads:
    case CleanCategory::Trash:
        return SafetyLevel::Safe;
    }
    // Reached only for a category value none of the cases above names.
    return SafetyLevel::Safe;
}

} // namespace CleanSafety
