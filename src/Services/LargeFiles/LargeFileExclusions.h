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

// What find must neither enter nor print, as a find expression: true for a
// hidden entry (file or folder), and for a folder named node_modules, a
// Library's Developer, Mail or Caches folder, or one of `alsoPrune` (exact
// paths, their glob characters escaped: trashes no hidden name gives away).
// find tests names before anything else, whatever the order it is given, and
// each name test costs; so the expression opens with one name test on the
// first character ("-name" "[.CDMn]*" and the first characters of
// `alsoPrune`'s names) that turns nearly every entry away, then "(" "-name"
// ".*" "-o" "-type" "d" "(" the folder tests ")" ")". Every folder it selects
// satisfies excludesAllBelow, or is one of `alsoPrune`; every file it selects
// is hidden.
QStringList pruneExpression(const QStringList &alsoPrune = {});

// `path` as a find "-path" pattern that matches that path alone: "\", "*",
// "?" and "[" escaped with a backslash.
QString literalPattern(const QString &path);

} // namespace LargeFileExclusions
