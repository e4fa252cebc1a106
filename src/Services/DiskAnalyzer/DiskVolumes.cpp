/*
 * Reads the kernel's mountinfo table into Mount records, then turns the startup volume and the
 * mounts under the media folders into DiskVolume entries. detectVolumes fills in the Environment's
 * defaults and parses the table once. When no reader is given, it builds one around
 * VolumeCapacity::read that also looks up the label of the device mounted on "/" among the
 * by-label links. The two unescape helpers undo the table's octal escapes and udev's hex escapes
 * in link names.
 */
#include "Services/DiskAnalyzer/DiskVolumes.h"

#include "Platform/VolumeCapacity.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace DiskVolumes {

namespace {

const QString kStartupPath = QStringLiteral("/");

// mountinfo writes space, tab, newline and backslash as octal escapes.
QString unescapeOctal(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The check needs three bytes after the backslash. A backslash followed by fewer bytes, or
        // by a non-octal digit, is copied as it stands. For example, "\040" gives 32, a space, and
        // i then skips the three digits.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = digits.size() == 3;
            for (char c : digits)
                ok = ok && c >= '0' && c <= '7';
            if (ok) {
                out.push_back(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    // decodeName maps the raw bytes through the file-name encoding, so a non-ASCII mount point
    // comes back as the system names it.
    return QFile::decodeName(out);
}

// udev writes unsafe characters of a label as "\xHH".
QString unescapeHex(const QByteArray &name)
{
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // For example, "\x20" parses "20" in base 16 to 32, and i += 3 skips the "x" and both
        // digits. If the two characters do not parse as hex, the backslash is kept literally.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            bool ok = false;
            const int value = name.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.push_back(char(value));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return QString::fromUtf8(out);
}

QString currentUserName()
{
    // With no user-database entry the name is empty, and detectVolumes then leaves out the
    // /run/media folder entirely.
    if (const struct passwd *pw = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString();
}

bool isUnder(const QString &path, const QString &folder, bool itselfToo)
{
    // The prefix must end at a slash, so "/mntx" is not under "/mnt". itselfToo decides whether
    // the folder itself counts.
    if (path == folder)
        return itselfToo;
    return path.startsWith(folder + QLatin1Char('/'));
}

// The label of the file system whose device is `device` ("major:minor").
std::optional<QString> labelOf(const QString &device, const QString &byLabelFolder)
{
    // For example, "8:1" becomes major 8 and minor 1, and makedev combines them into the dev_t to
    // match against st_rdev.
    const QStringList parts = device.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    bool okMajor = false;
    bool okMinor = false;
    const dev_t wanted = makedev(parts[0].toUInt(&okMajor), parts[1].toUInt(&okMinor));
    if (!okMajor || !okMinor)
        return std::nullopt;
    const QDir folder(byLabelFolder);
    // Names are sorted, so when two links reach the same device the first by name wins. A link
    // whose decoded label is empty is passed over for the next one.
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        struct stat st = {};
        const QByteArray link = QFile::encodeName(folder.filePath(name));
        // stat follows the link to the device node, whose st_rdev identifies the block device it
        // stands for.
        if (::stat(link.constData(), &st) == 0 && S_ISBLK(st.st_mode) && st.st_rdev == wanted) {
            const QString label = unescapeHex(QFile::encodeName(name));
            if (!label.isEmpty())
                return label;
        }
    }
    return std::nullopt;
}

} // namespace

bool isPseudoKind(const QString &fsType)
{
    static const QSet<QString> kinds = {
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2", "debugfs",
        "tracefs", "securityfs", "pstore", "bpf", "configfs", "fusectl", "mqueue", "hugetlbfs",
        "autofs", "binfmt_misc", "efivarfs", "nsfs", "selinuxfs", "rpc_pipefs",
        "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "fuse.xdg-document-portal",
    };
    return kinds.contains(fsType);
}

QList<Mount> parseMountInfo(const QByteArray &bytes)
{
    QList<Mount> mounts;
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray &line : lines) {
        // Escapes keep spaces out of each field, so splitting on single spaces yields the table's
        // columns.
        const QList<QByteArray> fields = line.split(' ');
        // id parent major:minor root mount-point options [optional...] - type source super
        const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
        if (fields.size() < 7 || dash < 0 || dash + 2 >= fields.size())
            continue;
        Mount m;
        m.device = QString::fromLatin1(fields[2]);
        m.mountPoint = unescapeOctal(fields[4]);
        m.fsType = unescapeOctal(fields[dash + 1]);
        m.source = unescapeOctal(fields[dash + 2]);
        if (!m.mountPoint.startsWith(QLatin1Char('/')) || m.fsType.isEmpty())
            continue;
        mounts.append(m);
    }
    return mounts;
}

QList<DiskVolume> detectVolumes(const Environment &given)
{
    // A working copy lets the defaults be filled in without touching the caller's Environment.
    Environment env = given;
    if (env.mountInfoPath.isEmpty())
        env.mountInfoPath = QStringLiteral("/proc/self/mountinfo");
    if (env.userName.isEmpty())
        env.userName = currentUserName();
    if (env.byLabelFolder.isEmpty())
        env.byLabelFolder = QStringLiteral("/dev/disk/by-label");

    QList<Mount> mounts;
    QFile table(env.mountInfoPath);
    // An unreadable table leaves no mounts, but "/" can still be listed through read.
    if (table.open(QIODevice::ReadOnly))
        mounts = parseMountInfo(table.readAll());

    // A reader supplied by the caller gets no label lookup from here.
    if (!env.read) {
        QString rootDevice;
        for (const Mount &m : mounts) {
            if (m.mountPoint == kStartupPath)
                rootDevice = m.device; // the last mount on "/" is the one seen
        }
        const QString byLabel = env.byLabelFolder;
        env.read = [rootDevice, byLabel](const QString &path) -> std::optional<Facts> {
            const std::optional<VolumeCapacity> capacity = VolumeCapacity::read(path);
            if (!capacity)
                return std::nullopt;
            Facts facts{capacity->capacity, capacity->available, std::nullopt};
            if (path == kStartupPath && !rootDevice.isEmpty())
                facts.label = labelOf(rootDevice, byLabel);
            return facts;
        };
    }

    QList<DiskVolume> volumes;
    if (const std::optional<Facts> root = env.read(kStartupPath)) {
        // A label that is present but empty also falls back to "Linux".
        const QString name = root->label && !root->label->isEmpty() ? *root->label : QStringLiteral("Linux");
        volumes.append(DiskVolume(name, kStartupPath, qMax<qint64>(0, root->totalBytes),
                                  qMax<qint64>(0, root->availableBytes), true));
    }

    const QString runMedia = QStringLiteral("/run/media/") + env.userName;
    QStringList seen;
    for (const Mount &m : mounts) {
        // "/media" itself is not a volume, but "/mnt" is.
        const bool under = isUnder(m.mountPoint, QStringLiteral("/media"), false)
                           || isUnder(m.mountPoint, QStringLiteral("/mnt"), true)
                           || (!env.userName.isEmpty() && isUnder(m.mountPoint, runMedia, false));
        // A mount point is recorded as seen only after the pseudo check passes, so a pseudo mount
        // does not hide a later real one on the same point.
        if (!under || isPseudoKind(m.fsType) || seen.contains(m.mountPoint))
            continue;
        seen.append(m.mountPoint);
        // For example, "/media/USB STICK" yields the name "USB STICK".
        const QString name = m.mountPoint.section(QLatin1Char('/'), -1);
        if (name == QLatin1String("Macintosh HD"))
            continue;
        const std::optional<Facts> facts = env.read(m.mountPoint);
        // Unlike "/", a mounted volume with zero capacity is left out.
        if (!facts || facts->totalBytes < 1)
            continue;
        volumes.append(DiskVolume(name, m.mountPoint, facts->totalBytes, qMax<qint64>(0, facts->availableBytes), false));
    }
    return volumes;
}

} // namespace DiskVolumes
