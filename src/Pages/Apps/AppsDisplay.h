#pragma once

#include "Models/Models.h"

#include <QString>

// The Apps page's rules for the texts and marks it shows: sizes, the
// selection bar's counts and a leftover row's kind and safety marks. Pure
// functions: they read nothing but their arguments, never fail, and may be
// called on any thread.
namespace AppsDisplay {

// A row's symbol, colour (a TidewispTheme or SystemColors name) and title.
struct Mark
{
    const char *symbol;
    const char *color;
    const char *title;
};
// A leftover's kind: "Cache" "shippingbox" accent ... "Group Container"
// "person.3" teal; an unknown kind "questionmark" gray with no title.
Mark kindOf(AppFileType type);
// A leftover's safety badge: "Safe" success, "Caution" warning, "Keep" danger.
Mark badgeOf(SafetyLevel level);

// A size as a file-style byte count ("1.5 GB").
QString sizeText(qint64 bytes);
// The selection bar's "1 app" / "3 apps", the number as "%lld" writes it;
// empty for none. English in both languages, as the whole page is.
QString appCountText(qsizetype count);
// The same for files: "1 file" / "3 files".
QString fileCountText(qsizetype count);
// A tile's "N selected"; empty for none.
QString selectedFilesText(int selected);

// Whether the search keeps an application: true for an empty search, else
// whether `name` contains `search` as typed (not trimmed), letter case aside
// and whatever canonical form (composed or decomposed accents) either is in.
bool nameMatches(const QString &name, const QString &search);

} // namespace AppsDisplay
