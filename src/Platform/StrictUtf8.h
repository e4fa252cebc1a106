#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The text of `bytes` when they are valid UTF-8 (no stray or truncated
// sequence, no overlong form, no encoded surrogate); nullopt otherwise, never
// a text with replacement characters, which would name another file. A
// leading byte-order mark is kept as a character. Pure; any thread.
std::optional<QString> decodeStrictUtf8(QByteArrayView bytes);
