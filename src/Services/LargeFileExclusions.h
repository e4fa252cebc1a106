#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <array>

// What the Large Files search never lists: eleven path patterns in find's
// "-path" glob form, and the folders find need not enter because every entry
// below them would be dropped by those patterns.
//
// Every pattern has the form "*X*" with a literal X ("/.", "/node_modules/",
// ...). find tests "-path" with fnmatch without flags, where "*" matches any
// bytes, "/" included, so a pattern drops a path exactly when X occurs in it:
// the tests here are byte substring tests, in every locale. Pure; any thread.
namespace LargeFileExclusions {

// The patterns, in this order: "*/.*", "*/node_modules/*", "*/.Trash/*",
// "*/Library/Developer/*", "*/Library/Mail/*", "*/Library/Caches/*",
// "*/.gradle/*", "*/.cargo/*", "*/.rustup/*", "*/.npm/*", "*/.m2/*".
extern const std::array<const char *, 11> kPatterns;

// True when some pattern drops `path` (the bytes find printed).
bool excludes(QByteArrayView path);

// True when some pattern drops every path below `folder`: a folder whose own
// path holds a hidden component (such as "~/.local/share"), or one inside a
// node_modules or a "Library/Caches" folder. A path P lies below `folder` when
// it is `folder` + "/" + a name or more; the folder itself may be a symbolic
// link that find would not follow, so nothing is read from the filesystem.
bool excludesAllBelow(QByteArrayView folder);

// The folders below a start point that find must not enter, as a find
// expression that is true for such a folder: "-type" "d" "(" tests ")". The
// tests are by name ("-name" ".*", "-name" "node_modules") and, for the three
// Library folders, by name then by path ("-name" "Caches" "-path"
// "*/Library/Caches"), so an entry pays a path match only when its name already
// fits. `alsoPrune` adds "-path" tests for these exact paths (their glob
// characters escaped), for trashes that no hidden name gives away. Every
// folder it selects satisfies excludesAllBelow, or is one of `alsoPrune`.
QStringList pruneExpression(const QStringList &alsoPrune = {});

// `path` as a find "-path" pattern that matches that path alone: "\", "*",
// "?" and "[" escaped with a backslash.
QString literalPattern(const QString &path);

} // namespace LargeFileExclusions
