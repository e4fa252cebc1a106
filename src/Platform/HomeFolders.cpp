/*
 * Maps the engines' "~"-paths onto this machine's folders and guards searches against trashes. The
 * constructor derives the three XDG base folders from the environment, rejecting any value at or
 * above the home, then reads user-dirs.dirs once into m_userDirs. resolve() matches the cleaned
 * tail against `mappings` in order and joins the row's folder, its `below` suffix and the
 * remaining tail. The HomeFolderGuards functions first turn a path into its canonical bytes
 * through TrashIdentity. isOrHoldsTrashAt then looks at the entry and downward, isInTrashAt at the
 * folders above it, and withoutNested drops start folders that repeat or nest.
 */
#include "Platform/HomeFolders.h"

#include "Platform/MountTable.h"
#include "Platform/PathRules.h"
#include "Platform/TreeWalker.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <array>

#include <sys/stat.h>

namespace {

// A user-dirs.dirs is a few hundred bytes; anything far larger is not one.
constexpr qint64 userDirsLimit = 64 * 1024;

// One table row. For example, the Firefox cache row has kind Cache and below "/mozilla/firefox",
// so "~/Library/Caches/Firefox/x" becomes m_cache + "/mozilla/firefox" + "/x".
struct Mapping
{
    // Compared against a cleaned tail with no leading "~/" and no trailing slash, so it must be
    // written the same way.
    QLatin1StringView tail; // below "~/"
    enum Kind { Cache, Config, Data, Autostart, User, Trash, Home } kind;
    // Read only when kind is User; every other row leaves it at Desktop.
    HomeFolders::UserFolder user = HomeFolders::UserFolder::Desktop;
    QLatin1StringView below = {}; // put after the kind's folder
};

// The first row that matches wins, so the browser rows, which lie inside the
// cache and data rows, come first. They name the folders Linux browsers
// really use, for the engines' exact browser paths.
const std::array mappings{
    Mapping{QLatin1StringView("Library/Caches/Google/Chrome"), Mapping::Cache, {},
            QLatin1StringView("/google-chrome")},
    Mapping{QLatin1StringView("Library/Application Support/Google/Chrome/Default/Cache"), Mapping::Cache, {},
            QLatin1StringView("/google-chrome/Default/Cache")},
    Mapping{QLatin1StringView("Library/Caches/Firefox"), Mapping::Cache, {}, QLatin1StringView("/mozilla/firefox")},
    Mapping{QLatin1StringView("Library/Application Support/Firefox/Profiles"), Mapping::Home, {},
            QLatin1StringView("/.mozilla/firefox")},
    Mapping{QLatin1StringView("Library/Caches/Microsoft Edge"), Mapping::Cache, {},
            QLatin1StringView("/microsoft-edge")},
    Mapping{QLatin1StringView("Library/Caches"), Mapping::Cache},
    Mapping{QLatin1StringView("Library/Preferences"), Mapping::Config},
    Mapping{QLatin1StringView("Library/Application Support"), Mapping::Data},
    Mapping{QLatin1StringView("Library/LaunchAgents"), Mapping::Autostart},
    Mapping{QLatin1StringView("Desktop"), Mapping::User, HomeFolders::UserFolder::Desktop},
    Mapping{QLatin1StringView("Documents"), Mapping::User, HomeFolders::UserFolder::Documents},
    Mapping{QLatin1StringView("Downloads"), Mapping::User, HomeFolders::UserFolder::Downloads},
    Mapping{QLatin1StringView("Music"), Mapping::User, HomeFolders::UserFolder::Music},
    Mapping{QLatin1StringView("Pictures"), Mapping::User, HomeFolders::UserFolder::Pictures},
    Mapping{QLatin1StringView("Movies"), Mapping::User, HomeFolders::UserFolder::Movies},
    Mapping{QLatin1StringView(".Trash"), Mapping::Trash},
};

struct UserFolderName
{
    QLatin1StringView key;         // in user-dirs.dirs, without XDG_ and _DIR
    QLatin1StringView defaultName; // under the home when the file has no entry
};

// Movies is the one folder whose key and default name differ from the enum's name: it uses the
// file's VIDEOS key and "Videos".
UserFolderName userFolderName(HomeFolders::UserFolder folder)
{
    switch (folder) {
    case HomeFolders::UserFolder::Desktop: return {QLatin1StringView("DESKTOP"), QLatin1StringView("Desktop")};
    case HomeFolders::UserFolder::Documents: return {QLatin1StringView("DOCUMENTS"), QLatin1StringView("Documents")};
    case HomeFolders::UserFolder::Downloads: return {QLatin1StringView("DOWNLOAD"), QLatin1StringView("Downloads")};
    case HomeFolders::UserFolder::Music: return {QLatin1StringView("MUSIC"), QLatin1StringView("Music")};
    case HomeFolders::UserFolder::Pictures: return {QLatin1StringView("PICTURES"), QLatin1StringView("Pictures")};
    case HomeFolders::UserFolder::Movies: return {QLatin1StringView("VIDEOS"), QLatin1StringView("Videos")};
    }
    return {};
}

// `inner` equals `outer` or lies below it, compared at a separator.
bool isAtOrBelow(const QString &inner, const QString &outer)
{
    // UTF-8 bytes, because PathRules compares byte views at a '/' boundary.
    const QByteArray in = inner.toUtf8();
    const QByteArray out = outer.toUtf8();
    return PathRules::isAtOrBelow(std::string_view(in.constData(), size_t(in.size())),
                                  std::string_view(out.constData(), size_t(out.size())));
}

// Example with home "/home/u": XDG_CACHE_HOME="/home/u/../x/" cleans to "/home/x", which is not
// above the home, so it is kept. "/home" lies above the home and falls back to "/home/u/.cache".
// An unset, empty or relative value also gives the default.
QString baseFolder(const HomeFolders::Environment &env, const QString &home, const char *variable,
                   QLatin1StringView underHome)
{
    const QString value = env.variables.value(QLatin1String(variable));
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) {
        const QString clean = QDir::cleanPath(value);
        // A base folder at the home or above it would make the engines treat
        // the whole home (or the whole disk) as a cache to empty.
        if (!isAtOrBelow(home, clean))
            return clean;
    }
    return home + u'/' + underHome;
}

// Only space and tab count, so a line padded with any other whitespace fails to parse and is
// skipped.
bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// One line's entry, or nothing when the line is not of the file's form.
std::optional<std::pair<QString, QString>> parseUserDirsLine(QByteArrayView line, const QString &home)
{
    // Trace: `XDG_MUSIC_DIR="$HOME/Documents/Music"` gives name "MUSIC_DIR" and value
    // "$HOME/Documents/Music", and returns {"MUSIC", home + "/Documents/Music"}.
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < line.size() && isSpace(line[i]))
            ++i;
    };
    skipSpace();
    if (!line.sliced(i).startsWith("XDG_"))
        return std::nullopt;
    i += 4;
    const qsizetype nameStart = i;
    // Names use only A–Z, 0–9 and '_'. A lowercase letter ends the name early, so the "_DIR" check
    // below then fails.
    while (i < line.size() && ((line[i] >= 'A' && line[i] <= 'Z') || (line[i] >= '0' && line[i] <= '9') || line[i] == '_'))
        ++i;
    const QByteArrayView name = line.sliced(nameStart, i - nameStart);
    // "XDG__DIR" gives name "_DIR", which is only the suffix and so has no key.
    if (!name.endsWith("_DIR") || name.size() <= 4)
        return std::nullopt;
    skipSpace();
    if (i >= line.size() || line[i] != '=')
        return std::nullopt;
    ++i;
    skipSpace();
    if (i >= line.size() || line[i] != '"')
        return std::nullopt;
    ++i;

    QByteArray value;
    bool closed = false;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
            closed = true;
            break;
        }
        // A backslash adds the next byte as is, quote included. A backslash as the line's last
        // byte makes the whole line invalid.
        if (c == '\\') {
            if (i >= line.size())
                return std::nullopt;
            value.append(line[i++]);
            continue;
        }
        value.append(c);
    }
    // A value with no closing quote or with a NUL byte cannot be a path.
    if (!closed || value.contains('\0'))
        return std::nullopt;
    skipSpace();
    // After the closing quote only blanks or a '#' comment may follow.
    if (i < line.size() && line[i] != '#')
        return std::nullopt;

    // Stateless, so hasError() reports only this value's bytes; bytes that are not UTF-8 reject
    // the line.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(value);
    if (decode.hasError())
        return std::nullopt;

    QString path;
    // mid(5) keeps the slash: "$HOME/Music" becomes home + "/Music". "$HOMEX" matches neither
    // branch here and is rejected.
    if (text == QLatin1String("$HOME") || text.startsWith(QLatin1String("$HOME/")))
        path = home + text.mid(5);
    else if (text.startsWith(u'/'))
        path = text;
    else
        return std::nullopt; // the file allows no other form
    return std::pair{QString::fromLatin1(name.chopped(4)), QDir::cleanPath(path)};
}

} // namespace

HomeFolders::Environment HomeFolders::Environment::system()
{
    Environment env;
    env.home = QDir::homePath();
    // Only these three variables are copied. A variable that is set but empty is still inserted,
    // and baseFolder then treats it as unset.
    for (const char *name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        if (qEnvironmentVariableIsSet(name))
            env.variables.insert(QLatin1String(name), qEnvironmentVariable(name));
    }
    return env;
}

// m_home is cleaned before the base folders are built because baseFolder compares against it.
// m_config must be set before the user-dirs.dirs path is formed below.
HomeFolders::HomeFolders(Environment environment)
    : m_home(QDir::cleanPath(environment.home))
{
    m_cache = baseFolder(environment, m_home, "XDG_CACHE_HOME", QLatin1StringView(".cache"));
    m_config = baseFolder(environment, m_home, "XDG_CONFIG_HOME", QLatin1StringView(".config"));
    m_data = baseFolder(environment, m_home, "XDG_DATA_HOME", QLatin1StringView(".local/share"));

    QFile file(m_config + QStringLiteral("/user-dirs.dirs"));
    // Bytes past the 64 KiB limit are never read. If open fails, m_userDirs stays empty and every
    // user folder takes its default name.
    if (file.open(QIODevice::ReadOnly))
        m_userDirs = parseUserDirs(file.read(userDirsLimit), m_home);
}

HomeFolders HomeFolders::system()
{
    return HomeFolders(Environment::system());
}

QString HomeFolders::autostartFolder() const
{
    return m_config + QStringLiteral("/autostart");
}

QString HomeFolders::homeTrash() const
{
    return m_data + QStringLiteral("/Trash");
}

QString HomeFolders::homeTrashFiles() const
{
    return homeTrash() + QStringLiteral("/files");
}

// Example: with no DESKTOP entry the result is home + "/Desktop". XDG_DESKTOP_DIR="$HOME" cleans
// to the home itself and gives nullopt. An entry outside the home, such as "/data/Desk", is
// returned as it is.
std::optional<QString> HomeFolders::userFolder(UserFolder folder) const
{
    const UserFolderName name = userFolderName(folder);
    const auto entry = m_userDirs.constFind(QString(name.key));
    if (entry == m_userDirs.cend())
        return m_home + u'/' + name.defaultName;
    if (isAtOrBelow(m_home, *entry))
        return std::nullopt;
    return *entry;
}

std::optional<QString> HomeFolders::resolve(const QString &path) const
{
    // "~user/x" and absolute paths come back as given, not cleaned.
    if (path != QLatin1String("~") && !path.startsWith(QLatin1String("~/")))
        return path;
    // For "~", the tail is empty and matches no row, so the final return gives the cleaned home.
    const QString tail = QDir::cleanPath(path.mid(2));
    for (const Mapping &m : mappings) {
        QString rest;
        // A row matches only the whole tail or at a '/'. "Library/CachesX" does not match
        // "Library/Caches". For "Library/Caches/Google/Chrome/Default", the first row matches with
        // rest "/Default", giving m_cache + "/google-chrome/Default".
        if (tail == m.tail)
            rest = QString();
        else if (tail.startsWith(m.tail) && tail.size() > m.tail.size() && tail.at(m.tail.size()) == u'/')
            rest = tail.mid(m.tail.size());
        else
            continue;

        QString folder;
        switch (m.kind) {
        case Mapping::Cache: folder = m_cache; break;
        case Mapping::Config: folder = m_config; break;
        case Mapping::Data: folder = m_data; break;
        case Mapping::Autostart: folder = autostartFolder(); break;
        case Mapping::Trash: folder = homeTrashFiles(); break;
        case Mapping::Home: folder = m_home; break;
        case Mapping::User: {
            const std::optional<QString> user = userFolder(m.user);
            // A missing user folder voids the path even when a tail follows it.
            if (!user)
                return std::nullopt;
            folder = *user;
            break;
        }
        }
        // `rest` is either empty or begins with '/', so the joined path needs no extra separator.
        return folder + m.below + rest;
    }
    // "~/.." and the like stay literal too: the home joined with the tail.
    return QDir::cleanPath(m_home + u'/' + tail);
}

// Splits on '\n' and strips one trailing '\r'. A last line with no newline is still parsed. Later
// entries replace earlier ones through insert().
QMap<QString, QString> HomeFolders::parseUserDirs(QByteArrayView bytes, const QString &home)
{
    const QString cleanHome = QDir::cleanPath(home);
    QMap<QString, QString> out;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        if (auto entry = parseUserDirsLine(line, cleanHome))
            out.insert(entry->first, entry->second);
        start = end + 1;
    }
    return out;
}

namespace HomeFolderGuards {

// Example: ["/h/Doc", "/h/Doc/Music", "/h/Doc/"] cleans the third to "/h/Doc". The second is
// dropped as inside the first, and the third as equal to an earlier one, leaving ["/h/Doc"]. Every
// pair is compared, so the cost is quadratic.
QStringList withoutNested(const QStringList &startFolders)
{
    QStringList clean;
    clean.reserve(startFolders.size());
    for (const QString &folder : startFolders)
        clean.append(QDir::cleanPath(folder));

    QStringList out;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        bool drop = false;
        for (qsizetype j = 0; j < clean.size() && !drop; ++j) {
            if (i == j)
                continue;
            // Equal ones: the first stays. Nested ones: the outer one stays,
            // whichever comes first.
            drop = clean[i] == clean[j] ? j < i : isAtOrBelow(clean[i], clean[j]);
        }
        if (!drop)
            out.append(clean[i]);
    }
    return out;
}

bool isTopdirTrashName(QStringView name)
{
    const QByteArray bytes = name.toUtf8();
    return PathRules::isTopdirTrashName(std::string_view(bytes.constData(), size_t(bytes.size())));
}

namespace {

QByteArrayView lastName(const QByteArray &canonical)
{
    // lastIndexOf returns -1 when there is no '/', so the whole text is taken; "/" gives an empty
    // name.
    return QByteArrayView(canonical).sliced(canonical.lastIndexOf('/') + 1);
}

bool isTopdirTrashBytes(QByteArrayView name)
{
    return PathRules::isTopdirTrashName(std::string_view(name.data(), size_t(name.size())));
}

// Whether the entry at `canonical` is itself one of the trash's folders (a
// link is only a link, whatever it points at).
bool isTrashFolder(const QByteArray &canonical, const TrashIdentity &trash)
{
    struct stat st;
    // lstat, so a link at `canonical` is judged as a link and never as the folder it points to.
    return ::lstat(canonical.constData(), &st) == 0 && S_ISDIR(st.st_mode) && trash.isTrashFolder(st.st_dev, st.st_ino);
}

bool isOrHoldsTrashAt(const QByteArray &canonical, const TrashIdentity &trash)
{
    // The checks run from downward to the entry itself to its direct entries, and stop at the
    // first hit.
    for (const QByteArray &folder : trash.canonicalPaths()) {
        if (MountTable::isAtOrBelow(folder, canonical))
            return true;
    }
    if (isTrashFolder(canonical, trash) || isTopdirTrashBytes(lastName(canonical)))
        return true;

    // Its own entries only, a link at `canonical` not followed.
    TreeWalker::Policy policy;
    policy.stat = TreeWalker::Stat::None;
    bool holds = false;
    // `holds` stays false when the folder cannot be listed or is empty, and when `canonical` is
    // not a folder.
    TreeWalker(policy).walk(canonical, [&](const TreeWalker::Entry &entry) {
        holds = isTopdirTrashBytes(QByteArrayView(entry.name.data(), qsizetype(entry.name.size())));
        return holds ? TreeWalker::Answer::Stop : TreeWalker::Answer::Skip;
    });
    return holds;
}

bool isInTrashAt(const QByteArray &canonical, const TrashIdentity &trash)
{
    // The entry itself is checked first. After that only the folders above it are tested.
    if (isTrashFolder(canonical, trash))
        return true;
    // The folders above it, from its own up to "/": none is a link any more,
    // so each is the folder that really holds it.
    QByteArray folder = canonical;
    while (folder != "/") {
        // A path with no '/' has no folder above it to check, so the answer is false.
        const qsizetype slash = folder.lastIndexOf('/');
        if (slash < 0)
            return false;
        // At slash 0 the folder becomes "/", which is still stat-checked before the loop ends. The
        // name check is skipped there because the root has no name.
        folder.truncate(slash == 0 ? 1 : slash);
        if (slash > 0 && isTopdirTrashBytes(lastName(folder)))
            return true;
        struct stat st;
        // stat follows links, but the canonical folders contain none, so it reaches the same inode
        // lstat would.
        if (::stat(folder.constData(), &st) == 0 && trash.isTrashFolder(st.st_dev, st.st_ino))
            return true;
    }
    return false;
}

} // namespace

bool isOrHoldsTrash(const QString &path, const TrashIdentity &trash)
{
    // Resolved once here, then judged only on the canonical bytes.
    return isOrHoldsTrashAt(TrashIdentity::canonicalEntryPath(path), trash);
}

bool isInTrash(const QString &path, const TrashIdentity &trash)
{
    return isInTrashAt(TrashIdentity::canonicalEntryPath(path), trash);
}

bool touchesTrash(const QString &path, const TrashIdentity &trash)
{
    return touchesTrash(QFile::encodeName(path), trash);
}

bool touchesTrash(const QByteArray &path, const TrashIdentity &trash)
{
    // One resolution is shared by both checks, so they judge the same path.
    const QByteArray canonical = TrashIdentity::canonicalEntryPath(path);
    return isOrHoldsTrashAt(canonical, trash) || isInTrashAt(canonical, trash);
}

} // namespace HomeFolderGuards
