#include "Platform/LoginItem.h"

#include "Platform/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kFileName = QStringLiteral("com.quenthalory.tidewisp.desktop");

} // namespace

QString LoginItem::defaultAutostartFolder()
{
    return XdgFolders::configHome() + QStringLiteral("/autostart");
}

LoginItem::LoginItem(QString autostartFolder)
    : m_folder(std::move(autostartFolder))
{
}

QString LoginItem::filePath() const
{
    return QDir(m_folder).filePath(kFileName);
}

QString LoginItem::escapeStringValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c; break;
        }
    }
    return out;
}

QString LoginItem::execValue(const QString &program)
{
    // Inside double quotes only ", `, $ and \ need a backslash; "%" starts a
    // field code everywhere and is doubled. The string-value escaping comes
    // last because readers undo it first.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    quoted.replace(u'%', QStringLiteral("%%"));
    return escapeStringValue(quoted);
}

bool LoginItem::registerApp(const QString &executablePath, const QString &iconPath, QString *error) const
{
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("Could not create the folder %1").arg(m_folder);
        return false;
    }
    QString entry;
    entry += QStringLiteral("[Desktop Entry]\n");
    entry += QStringLiteral("Type=Application\n");
    entry += QStringLiteral("Name=Tidewisp\n");
    entry += QStringLiteral("Exec=%1\n").arg(execValue(executablePath));
    if (!iconPath.isEmpty())
        entry += QStringLiteral("Icon=%1\n").arg(escapeStringValue(iconPath));
    entry += QStringLiteral("Terminal=false\n");
    entry += QStringLiteral("X-GNOME-Autostart-enabled=true\n");

    // Written beside and renamed over: a reader never sees half an entry.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool LoginItem::unregisterApp(QString *error) const
{
    QFile file(filePath());
    const QFileInfo info(filePath());
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!file.remove()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool LoginItem::isEnabled() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(64 * 1024).trimmed();
        if (line.startsWith('[')) {
            inMainGroup = (line == "[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed() == "Hidden" && line.mid(eq + 1).trimmed() == "true")
            return false;
    }
    return true;
}
