#include "Platform/LoginItem.h"

#include "Platform/OwnFile.h"
#include "Platform/XdgFolders.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFileName = QStringLiteral("com.quenthalory.tidewisp.desktop");
// An autostart entry is a few lines; anything larger is not one of ours.
constexpr qint64 kMaxEntryBytes = 1024 * 1024;

bool fail(QString *error, const QString &path, int code)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code)));
    return false;
}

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

    // Written beside and renamed over (a reader never sees half an entry),
    // through a link the user put there; never over what is not a file.
    const OwnFile::Written written = OwnFile::write(filePath(), entry.toUtf8());
    if (!written.ok) {
        if (error) {
            *error =
                written.found == OwnFile::Found::NotRegular
                    ? QStringLiteral("%1: %2 is in the place of the entry; left as it is").arg(filePath(), written.kind)
                    : QStringLiteral("%1: %2").arg(filePath(), written.error);
        }
        return false;
    }
    return true;
}

bool LoginItem::unregisterApp(QString *error) const
{
    // Only an entry, or a link the user put in its place that leads to one
    // (or nowhere), is removed: a FIFO, a device or a folder there is
    // nobody's login item, and not ours. Looked at without opening anything.
    struct stat st;
    const QByteArray path = QFile::encodeName(filePath());
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT || fail(error, filePath(), errno);
    if (S_ISLNK(st.st_mode)) {
        struct stat target;
        if (::stat(path.constData(), &target) == 0 && !S_ISREG(target.st_mode))
            return true;
    } else if (!S_ISREG(st.st_mode)) {
        return true;
    }
    return ::unlink(path.constData()) == 0 || fail(error, filePath(), errno);
}

bool LoginItem::isEnabled(QString *problem) const
{
    const OwnFile::Contents file = OwnFile::read(filePath(), kMaxEntryBytes);
    switch (file.found) {
    case OwnFile::Found::Missing: return false;
    case OwnFile::Found::NotRegular:
        if (problem)
            *problem = QStringLiteral("%1: %2 is in the place of the entry").arg(filePath(), file.kind);
        return false;
    case OwnFile::Found::Unreadable:
        if (problem)
            *problem = QStringLiteral("%1: %2").arg(filePath(), file.error);
        return false;
    case OwnFile::Found::Regular: break;
    }
    bool inMainGroup = false;
    for (const QByteArray &raw : file.bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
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
