/*
 * Makes Noto Sans Arabic UI the substitute for Inter, Quicksand and JetBrains Mono, and Inter the
 * substitute for it; the static flag makes later calls return at once.
 */
#include "Utilities/FontFallbacks.h"

#include <QFont>
#include <QStringList>

namespace FontFallbacks {

void install()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString arabic = QStringLiteral("Noto Sans Arabic UI");
    const QString ui = QStringLiteral("Inter");
    for (const QString &latin : {ui, QStringLiteral("Quicksand"), QStringLiteral("JetBrains Mono")})
        QFont::insertSubstitution(latin, arabic);
    QFont::insertSubstitution(arabic, ui);
}

} // namespace FontFallbacks
