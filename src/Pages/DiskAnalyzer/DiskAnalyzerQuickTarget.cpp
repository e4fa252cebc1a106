/*
 * Builds the six quick-scan cards from a fixed table, in table order, resolving each row's path
 * through the given home folders.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerQuickTarget.h"

QList<DiskAnalyzerQuickTarget> DiskAnalyzerQuickTarget::all(const HomeFolders &folders)
{
    struct Row
    {
        const char *name;
        const char *icon;
        const char *colorKey;
        const char *path; // as the table writes it
    };
    static constexpr Row kRows[] = {
        {"Home", "house.fill", "accent", "~"},
        {"Documents", "doc.fill", "blue", "~/Documents"},
        {"Downloads", "arrow.down.circle.fill", "green", "~/Downloads"},
        {"Desktop", "desktopcomputer", "purple", "~/Desktop"},
        {"Pictures", "photo.fill", "pink", "~/Pictures"},
        {"Applications", "externaldrive.fill", "orange", "/Applications"},
    };
    const QString home = folders.home();
    QList<DiskAnalyzerQuickTarget> out;
    for (const Row &row : kRows) {
        DiskAnalyzerQuickTarget target;
        // The index is read before the append, so it runs 0 to 5 and matches the table row.
        target.index = int(out.size());
        target.name = QString::fromLatin1(row.name);
        target.icon = QString::fromLatin1(row.icon);
        target.colorKey = QString::fromLatin1(row.colorKey);
        // When resolve gives nothing, the path falls back to the home plus the row's name, e.g.
        // home + "/Pictures".
        target.path = folders.resolve(QString::fromLatin1(row.path)).value_or(home + QLatin1Char('/') + target.name);
        // Scan keys carry no trailing "/" (the root of the disk excepted).
        while (target.path.size() > 1 && target.path.endsWith(QLatin1Char('/')))
            target.path.chop(1);
        out.append(target);
    }
    return out;
}
