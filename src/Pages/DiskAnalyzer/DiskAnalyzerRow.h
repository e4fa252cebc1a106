#pragma once

#include "Models/DiskItem.h"

#include <QString>

#include <vector>

// What one row of the Disk Analyzer's folder list shows of an item: its kind
// symbol, item count, size, share of the whole scan and the size bar's fill
// and band. Shares are of the root total (the top level's loaded sizes) at
// every depth, never of the folder on screen, so a level's percentages add up
// to at most its folder's own. Pure; any thread.
struct DiskAnalyzerRow
{
    QString icon;        // "folder.fill" for a folder, else fileIcon(name)
    QString countText;   // "N items" for a folder (no plural form); empty for a file
    QString sizeText;    // file-style byte count
    QString percentText; // size / max(total, 1) x 100 as "%.1f%%"
    double share = 0;    // size / total; 0 when the size is not loaded or the total is 0
    double barFraction = 0; // min(share x 10, 1): a tenth of the total fills the bar
    QString barColorKey; // sizeBarColor(share, total)

    static DiskAnalyzerRow of(const DiskItem &item, qint64 rootTotal);

    // The sum of the sizes of the loaded items of `rootItems`; 0 for none.
    static qint64 rootTotal(const std::vector<DiskItemPtr> &rootItems);

    // The symbol of a file by the lower-cased text after the last dot of the
    // name's last path component: "photo.fill", "film.fill", "music.note",
    // "doc.zipper", "chevron.left.forwardslash.chevron.right", "app.fill",
    // "doc.text.fill" by the kind table; "doc.fill" for pdf, any other
    // extension and none ("Makefile", "name.").
    static QString fileIcon(const QString &name);

    // The size bar's band by share: "danger" above 0.3, "warning" above
    // 0.15, "accent" above 0.05 (TidewispTheme names), else "teal" (a
    // SystemColors name); a band's upper edge belongs to it, so exactly 0.3
    // is "warning". "teal" whenever `total` is 0.
    static QString sizeBarColor(double share, qint64 total);
};
