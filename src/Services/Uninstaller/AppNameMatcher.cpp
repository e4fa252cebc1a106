#include "Services/Uninstaller/AppNameMatcher.h"

#include <QChar>

namespace {

// Whether the code point that starts at `index` of `text` is a combining
// mark (it would change the letter before it).
bool markAt(QStringView text, qsizetype index)
{
    if (index >= text.size())
        return false;
    char32_t ucs = text[index].unicode();
    if (QChar::isHighSurrogate(ucs) && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        ucs = QChar::surrogateToUcs4(text[index], text[index + 1]);
    return QChar::isMark(ucs);
}

} // namespace

QStringList AppNameMatcher::searchTerms(const InstalledApp &app)
{
    QString identifier;
    if (app.bundleIdentifier)
        identifier = *app.bundleIdentifier;
    else
        identifier = app.name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    QString compact = app.name;
    compact.remove(QLatin1Char(' '));
    return {identifier, app.name, compact};
}

QString AppNameMatcher::comparable(QStringView text)
{
    return text.toString()
        .normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C);
}

AppNameMatcher::AppNameMatcher(const InstalledApp &app)
{
    for (const QString &term : searchTerms(app)) {
        if (!term.isEmpty())
            m_terms.append(comparable(term));
    }
}

bool AppNameMatcher::matches(QStringView entryName) const
{
    if (m_terms.isEmpty())
        return false;
    const QString name = comparable(entryName);
    for (const QString &term : m_terms) {
        const bool termStartsWithMark = markAt(term, 0);
        for (qsizetype at = name.indexOf(term); at >= 0; at = name.indexOf(term, at + 1)) {
            // A match must hold whole letters: it may not begin on a mark of
            // the letter before it, nor end before a mark of its own last one.
            if (!termStartsWithMark && markAt(name, at))
                continue;
            if (markAt(name, at + term.size()))
                continue;
            return true;
        }
    }
    return false;
}
