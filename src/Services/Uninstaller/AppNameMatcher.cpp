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

// The code points of `text`; a lone surrogate stands for itself (and is
// neither a letter nor a digit).
QList<char32_t> codePoints(QStringView text)
{
    QList<char32_t> out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ucs = text[i].unicode();
        if (QChar::isHighSurrogate(ucs) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ucs = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out.append(ucs);
    }
    return out;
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

bool AppNameMatcher::isReverseDns(QStringView term)
{
    int labels = 0;
    qsizetype labelLength = 0;
    for (const char32_t ucs : codePoints(term)) {
        if (ucs == U'.') {
            if (labelLength == 0)
                return false; // a leading dot or two in a row
            ++labels;
            labelLength = 0;
        } else if (QChar::isLetter(ucs) || QChar::isDigit(ucs) || ucs == U'-') {
            ++labelLength;
        } else {
            return false;
        }
    }
    if (labelLength == 0)
        return false; // empty, or a trailing dot
    return labels + 1 >= 3;
}

bool AppNameMatcher::isExtension(QStringView suffix)
{
    if (!suffix.startsWith(QLatin1Char('.')))
        return false;
    const QList<char32_t> rest = codePoints(suffix.mid(1));
    if (rest.isEmpty() || rest.size() > 10)
        return false;
    bool letter = false;
    for (const char32_t ucs : rest) {
        if (QChar::isLetter(ucs))
            letter = true;
        else if (!QChar::isDigit(ucs))
            return false;
    }
    return letter;
}

AppNameMatcher::AppNameMatcher(const InstalledApp &app)
{
    const QStringList terms = searchTerms(app);
    for (qsizetype i = 0; i < terms.size(); ++i) {
        if (terms[i].isEmpty())
            continue;
        const QString term = comparable(terms[i]);
        m_terms.append(term);
        if (i == 0) {
            if (isReverseDns(term))
                m_reverseDns = term;
        } else if (!m_exactNames.contains(term)) {
            m_exactNames.append(term);
        }
    }
}

AppNameMatcher::Match AppNameMatcher::match(QStringView entryName) const
{
    if (m_terms.isEmpty())
        return Match::None;
    const QString name = comparable(entryName);
    if (!containsTerm(name))
        return Match::None;
    return isExact(name) ? Match::Exact : Match::Loose;
}

bool AppNameMatcher::isExact(const QString &name) const
{
    for (const QString &term : m_exactNames) {
        if (name.startsWith(term) && (name.size() == term.size() || isExtension(QStringView(name).mid(term.size()))))
            return true;
    }
    if (m_reverseDns.isEmpty() || !name.startsWith(m_reverseDns))
        return false;
    return name.size() == m_reverseDns.size() || name[m_reverseDns.size()] == QLatin1Char('.');
}

bool AppNameMatcher::containsTerm(const QString &name) const
{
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
