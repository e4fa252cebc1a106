/*
 * Vets a program before pkexec may run it as root, builds the helper's argument list, runs a tool
 * through ChildProcess, and turns failed output into a message. whyNotTrusted walks the program
 * and each folder above it with lstat, judging owner, group and other write bits, and file type.
 * When a link is met, it walks the realpath of the program a second time. runTool only copies
 * ChildProcess's result fields into a ToolRun.
 */
#include "Platform/PrivilegedRemoval.h"

#include "Platform/ChildProcess.h"
#include "Platform/StrictUtf8.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace PrivilegedRemoval {

namespace {

// The first fault of `path` and the folders above it, as spelled; sets
// `hasLink` when a link was met on the way.
std::optional<QString> chainFault(const QString &path, bool &hasLink)
{
    // Cleaning drops trailing slashes and "." and ".." parts, so that cutting at the last '/'
    // climbs one real level each time, for example "/usr/bin/pkexec", then "/usr/bin", "/usr" and
    // "/", where the loop ends.
    QString entry = QDir::cleanPath(path);
    bool isProgram = true;
    while (true) {
        struct stat st;
        // lstat judges a link itself, not what it leads to; its owner must still be root.
        if (::lstat(QFile::encodeName(entry).constData(), &st) != 0)
            return entry + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        const bool link = S_ISLNK(st.st_mode);
        hasLink = hasLink || link;
        if (st.st_uid != 0)
            return entry + QStringLiteral(" is not owned by root");
        // A link's own mode bits are not checked.
        if (!link && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return entry + QStringLiteral(" is writable by its group or others");
        // Only the first entry, the program itself, must be a regular file; every entry above it
        // must be a folder.
        if (isProgram && !link && !S_ISREG(st.st_mode))
            return entry + QStringLiteral(" is not a regular file");
        if (!isProgram && !link && !S_ISDIR(st.st_mode))
            return entry + QStringLiteral(" is not a folder");
        if (entry == QLatin1String("/"))
            return std::nullopt;
        isProgram = false;
        const qsizetype slash = entry.lastIndexOf(QLatin1Char('/'));
        // A slash at index 0 means the parent is the root: "/usr" becomes "/".
        entry = slash <= 0 ? QStringLiteral("/") : entry.left(slash);
    }
}

} // namespace

std::optional<QString> whyNotTrusted(const QString &program)
{
    if (!QDir::isAbsolutePath(program))
        return program + QStringLiteral(" is not an absolute path");
    bool hasLink = false;
    if (std::optional<QString> fault = chainFault(program, hasLink))
        return fault;
    // With no link on the way, the chain as spelled is the chain that is run, so no second walk is
    // needed.
    if (!hasLink)
        return std::nullopt;
    // Whoever may change where a link leads is checked above; what it leads
    // to must hold up the same way.
    char *resolved = ::realpath(QFile::encodeName(program).constData(), nullptr);
    if (!resolved)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    const QString target = QFile::decodeName(resolved);
    ::free(resolved);
    // `again` only receives chainFault's flag; its value is not read.
    bool again = false;
    return chainFault(target, again);
}

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    const ChildProcess::Finished finished =
        ChildProcess::run({program, arguments, {}, ChildProcess::Output::CapturedWithErrors});
    ToolRun run;
    run.started = finished.started;
    run.launchError = finished.error;
    run.exitStatus = finished.exitStatus;
    run.output = finished.output;
    return run;
}

QString pkexecPath()
{
    return QStringLiteral("/usr/bin/pkexec");
}

QString defaultHelperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tidewisp-remove-helper");
}

QStringList helperArguments(const QString &helper, const QMap<QString, QString> &variables, const QString &path)
{
    QStringList arguments{helper};
    // Only these three variables are passed, each at most once and in this order; any other key in
    // `variables` is dropped.
    for (const char *name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const auto it = variables.constFind(QLatin1String(name));
        if (it != variables.cend())
            arguments << QStringLiteral("--xdg") << QLatin1String(name) + QLatin1Char('=') + it.value();
    }
    // The path comes last, after "--", as a single argument whatever characters it holds.
    arguments << QStringLiteral("--") << path;
    return arguments;
}

QString failureDescription(const QByteArray &output)
{
    // Output that is not valid UTF-8 yields "Unknown error" in place of the text.
    const std::optional<QString> text = decodeStrictUtf8(output);
    return QStringLiteral("Failed to delete: ") + (text ? *text : QStringLiteral("Unknown error"));
}

} // namespace PrivilegedRemoval
