#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The administrator removal of one path: pkexec runs our own helper,
// tidewisp-remove-helper (beside the main executable), with the path as an
// argument of its own; no shell ever sees it. The helper checks the path
// again as root and removes it without following links.
namespace PrivilegedRemoval {

// What one run of a tool gave back.
struct ToolRun
{
    bool started = false; // false: the tool could not be started
    QString launchError;  // why, when not started
    int exitStatus = -1;  // the exit status; -1 when it died of a signal
    QByteArray output;    // everything written to its output and error streams
};

// Runs `program` with `arguments` and waits for it to end. Any thread;
// blocks for as long as the tool runs (a password prompt may take minutes).
using Runner = std::function<ToolRun(const QString &program, const QStringList &arguments)>;

// The real runner: starts `program` directly (a ChildProcess: no shell,
// input from /dev/null, no other descriptor of ours) with its output and
// error streams on one pipe, which is read while it runs so that a chatty
// tool never blocks on a full pipe, and waits without a time-out. Any
// thread; never kills the tool.
ToolRun runTool(const QString &program, const QStringList &arguments);

// "/usr/bin/pkexec".
QString pkexecPath();

// tidewisp-remove-helper in the folder of the running executable
// (Contents/MacOS of the bundle). Any thread after the application exists.
QString defaultHelperPath();

// Why pkexec must not run `program` as root: nullopt when the file and
// every folder above it up to "/" are owned by root and writable by neither
// their group nor others, both as `program` is spelled and where its links
// lead (a link itself must be root's; its own mode means nothing); otherwise
// the first fault found from the file upwards, naming the entry ("<path> is
// not owned by root", "<path> is writable by its group or others", "<path>
// is not a regular file", or the system's reason when it cannot be looked
// at). Reads the file system (lstat, realpath); any thread; changes nothing.
std::optional<QString> whyNotTrusted(const QString &program);

// The arguments pkexec gets: the helper, "--xdg NAME=VALUE" for each of
// XDG_CACHE_HOME, XDG_CONFIG_HOME and XDG_DATA_HOME present in `variables`,
// then "--" and `path` as one argument. Pure.
QStringList helperArguments(const QString &helper, const QMap<QString, QString> &variables, const QString &path);

// The description of a failed run: "Failed to delete: " followed by the
// output as it is (not trimmed) when it is valid UTF-8, else by
// "Unknown error". Pure.
QString failureDescription(const QByteArray &output);

} // namespace PrivilegedRemoval
