#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <optional>

// Property lists (XML or binary) as Qt values, read with libplist. libplist
// builds and frees its trees recursively, and in the binary form copies an
// object once per reference to it, so a few bytes of hostile list can nest
// deep enough to overflow a thread's stack or expand to millions of nodes.
// The bytes are therefore measured first, the way libplist will read them,
// and a list beyond the bounds is refused before libplist sees it.
namespace PropertyList {

// Containers (dictionaries and arrays) nested along any path, the top level
// counting one. Real information lists nest fewer than ten; at this bound
// libplist's recursion needs under 30 KiB of stack, well inside the smallest
// stack a Qt worker or image thread is given.
constexpr int kMaxDepth = 256;

// Nodes libplist would make: every element but <plist> in XML, every object
// reached through a reference (dictionary keys included) in binary, counted
// once per reference.
constexpr qint64 kMaxObjects = 100000;

// True when libplist may be given `bytes`: the list nests at most kMaxDepth
// containers and makes at most kMaxObjects nodes. Binary lists ("bplist00")
// are followed reference by reference (a cycle or an out-of-range reference,
// offset or count is refused); anything else is scanned as XML the way
// libplist tokenises it (comments, CDATA, processing instructions, DOCTYPE,
// quoted attribute values, tag names read up to a NUL as libplist copies
// them), counting an opening <array>/<dict> even inside a comment, so the
// measure never falls below the tree libplist would build.
// A close that does not match the open container, or markup libplist refuses,
// gives false. Pure; any thread; never recurses.
bool withinBounds(const QByteArray &bytes);

// The list in `bytes` when its top level is a dictionary: dictionaries as
// QVariantMap, arrays as QVariantList, strings, Booleans, integers (qint64;
// negative ones as written), reals, dates (QDateTime, UTC), data
// (QByteArray) and UIDs (quint64); values nested deeper than 64 levels
// read as invalid QVariants. nullopt when the bytes are empty, not a
// property list, beyond withinBounds, or hold another type at the top.
// Pure; any thread.
std::optional<QVariantMap> parseDictionary(const QByteArray &bytes);

} // namespace PropertyList
