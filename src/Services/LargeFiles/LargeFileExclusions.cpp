#include "Services/LargeFiles/LargeFileExclusions.h"

#include <QList>

#include <algorithm>

namespace LargeFileExclusions {

const std::array<const char *, 11> kPatterns = {
    "*/.*",        "*/node_modules/*", "*/.Trash/*", "*/Library/Developer/*", "*/Library/Mail/*", "*/Library/Caches/*",
    "*/.gradle/*", "*/.cargo/*",       "*/.rustup/*", "*/.npm/*",             "*/.m2/*",
};

namespace {

// X of each pattern "*X*".
const QList<QByteArray> &literals()
{
    static const QList<QByteArray> out = [] {
        QList<QByteArray> list;
        for (const char *pattern : kPatterns) {
            const QByteArray text(pattern);
            Q_ASSERT(text.size() > 2 && text.startsWith('*') && text.endsWith('*'));
            list.append(text.mid(1, text.size() - 2));
        }
        return list;
    }();
    return out;
}

bool holdsAny(QByteArrayView text)
{
    return std::any_of(literals().cbegin(), literals().cend(),
                       [text](const QByteArray &literal) { return text.contains(literal); });
}

} // namespace

bool excludes(QByteArrayView path)
{
    return holdsAny(path);
}

bool excludesAllBelow(QByteArrayView folder)
{
    // Every path below is folder + "/" + more. An X that occurs in
    // folder + "/" occurs in all of them; one that does not occurs in none of
    // folder + "/x": each X ends in "/" or is "/.", so a plain last name
    // cannot complete it.
    QByteArray withSlash(folder.data(), folder.size());
    withSlash.append('/');
    return holdsAny(withSlash);
}

QStringList pruneExpression(const QStringList &alsoPrune)
{
    QStringList folderTests;
    QString firsts = QStringLiteral(".");
    const auto orTest = [&](const QString &name, std::initializer_list<QString> test) {
        if (!folderTests.isEmpty())
            folderTests << QStringLiteral("-o");
        for (const QString &part : test)
            folderTests << part;
        const QChar first = name.isEmpty() ? QChar() : name.at(0);
        if (!firsts.contains(first))
            firsts.append(first);
    };
    for (const QByteArray &literal : literals()) {
        // "/a/b/" names a folder b whose parent is a; "/." is a hidden name,
        // and so is every pattern with a component starting with a dot.
        if (literal == "/." || literal.contains("/."))
            continue;
        const QString components = QString::fromLatin1(literal.mid(1, literal.size() - 2));
        const QString name = components.section(u'/', -1);
        if (components == name)
            orTest(name, {QStringLiteral("-name"), name});
        else
            orTest(name, {QStringLiteral("-name"), name, QStringLiteral("-path"), QStringLiteral("*/") + components});
    }
    for (const QString &path : alsoPrune)
        orTest(path.section(u'/', -1), {QStringLiteral("-path"), literalPattern(path)});
    std::sort(firsts.begin(), firsts.end());

    QStringList out;
    // A bracket expression holds plain characters only; any other first
    // character drops the gate, which costs time, never a result.
    const bool plain = std::all_of(firsts.cbegin(), firsts.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-';
    });
    if (plain && !firsts.isEmpty() && !firsts.startsWith(u'-'))
        out << QStringLiteral("-name") << QStringLiteral("[%1]*").arg(firsts);
    out << QStringLiteral("(") << QStringLiteral("-name") << QStringLiteral(".*") << QStringLiteral("-o")
        << QStringLiteral("-type") << QStringLiteral("d") << QStringLiteral("(") << folderTests << QStringLiteral(")")
        << QStringLiteral(")");
    return out;
}

QString literalPattern(const QString &path)
{
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        if (c == u'\\' || c == u'*' || c == u'?' || c == u'[')
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

} // namespace LargeFileExclusions
