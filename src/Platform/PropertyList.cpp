#include "Platform/PropertyList.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <QVariantList>

#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include <plist/plist.h>

namespace PropertyList {

namespace {

// libplist reads "bplist00"; every "bplist" header is measured as binary, so
// a reader that took other versions would still get measured bytes.
constexpr std::string_view kBinaryMagic = "bplist";
// "bplist" and a two-character version; objects start after it.
constexpr quint64 kBinaryHeader = 8;

// ---- XML -------------------------------------------------------------------
//
// The scan follows libplist's own tokeniser: text is skipped up to the next
// '<'; "<?" runs to "?>" and a tag to its '>' with double-quoted text skipped
// on the way; "<!--" runs to "-->", "<![CDATA[" to "]]>", and "<!DOCTYPE" to
// its '>' or, with an internal subset, to "]>". Only closes seen as markup
// pop a container, so a close hidden in a comment or an attribute value can
// never cancel an open that libplist counts. A tag's name runs to white
// space, '<' or '>' and is then read as a C string, as libplist copies it:
// "<array\0junk>" is an array to libplist, so it is one here too.

class XmlScan
{
public:
    explicit XmlScan(std::string_view text) : m_text(text) {}

    bool run()
    {
        size_t i = 0;
        for (;;) {
            const size_t lt = m_text.find('<', i);
            if (lt == std::string_view::npos)
                return true;
            i = lt + 1;
            if (i >= m_text.size())
                return true;
            const char c = m_text[i];
            size_t next = std::string_view::npos;
            if (c == '?')
                next = skipTo(i + 1, "?>", true);
            else if (c == '!')
                next = skipDeclaration(i);
            else
                next = tag(i);
            if (next == std::string_view::npos)
                return false;
            if (c == '?' || c == '!') {
                // Counted though libplist skips them: should it ever read
                // such a region as markup, the depth is still not understated.
                if (!countHiddenOpens(lt, next))
                    return false;
            }
            i = next;
        }
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameEnd(char c) { return isSpace(c) || c == '<' || c == '>'; }

    bool startsWith(size_t at, std::string_view prefix) const
    {
        return m_text.substr(at, prefix.size()) == prefix;
    }

    // The position just past `terminator` searched from `from`; npos when
    // there is none (or, with `quotes`, a double quote stays open).
    size_t skipTo(size_t from, std::string_view terminator, bool quotes) const
    {
        size_t i = from;
        while (i < m_text.size()) {
            if (quotes && m_text[i] == '"') {
                const size_t close = m_text.find('"', i + 1);
                if (close == std::string_view::npos)
                    return std::string_view::npos;
                i = close + 1;
                continue;
            }
            if (startsWith(i, terminator))
                return i + terminator.size();
            ++i;
        }
        return std::string_view::npos;
    }

    // `at` is the '!' after '<'.
    size_t skipDeclaration(size_t at) const
    {
        if (startsWith(at, "!--"))
            return skipTo(at + 3, "-->", false);
        if (startsWith(at, "![CDATA["))
            return skipTo(at + 8, "]]>", false);
        if (!startsWith(at, "!DOCTYPE"))
            return std::string_view::npos; // libplist refuses any other "<!"
        size_t i = at + 8;
        while (i < m_text.size()) {
            const char c = m_text[i];
            if (c == '"') {
                const size_t close = m_text.find('"', i + 1);
                if (close == std::string_view::npos)
                    return std::string_view::npos;
                i = close + 1;
                continue;
            }
            if (c == '>')
                return i + 1;
            if (c == '[')
                return skipTo(i + 1, "]>", true);
            ++i;
        }
        return std::string_view::npos;
    }

    // `at` is the character after '<' of an element's open or close tag.
    size_t tag(size_t at)
    {
        const bool closing = m_text[at] == '/';
        const size_t nameStart = closing ? at + 1 : at;
        size_t i = at;
        while (i < m_text.size() && !isNameEnd(m_text[i]))
            ++i;
        std::string_view name = m_text.substr(nameStart, i - nameStart);
        name = name.substr(0, name.find('\0'));
        // The rest of the tag up to '>', attribute values in double quotes.
        while (i < m_text.size() && m_text[i] != '>') {
            if (m_text[i] == '<')
                return std::string_view::npos;
            if (m_text[i] == '"') {
                const size_t close = m_text.find('"', i + 1);
                if (close == std::string_view::npos)
                    return std::string_view::npos;
                i = close;
            }
            ++i;
        }
        if (i >= m_text.size())
            return std::string_view::npos;
        const bool empty = !closing && m_text[i - 1] == '/';
        if (!name.empty() && name.back() == '/')
            name.remove_suffix(1);
        const char kind = containerKind(name);
        if (closing) {
            if (kind) {
                if (m_open.empty() || m_open.back() != kind)
                    return std::string_view::npos; // libplist stops at a mismatched close
                m_open.pop_back();
            }
            return i + 1;
        }
        if (name != "plist" && ++m_objects > kMaxObjects)
            return std::string_view::npos;
        if (kind) {
            // An empty container is a level of its own too, as in binary lists.
            if (depth() + 1 > kMaxDepth)
                return std::string_view::npos;
            if (!empty)
                m_open.push_back(kind);
        }
        return i + 1;
    }

    static char containerKind(std::string_view name)
    {
        if (name == "array")
            return 'a';
        if (name == "dict")
            return 'd';
        return 0;
    }

    // Every "<array" or "<dict" followed by the end of a name in [from, to).
    bool countHiddenOpens(size_t from, size_t to)
    {
        const std::string_view region = m_text.substr(from, to - from);
        for (size_t i = region.find('<'); i != std::string_view::npos; i = region.find('<', i + 1)) {
            for (std::string_view name : {std::string_view("array"), std::string_view("dict")}) {
                const size_t end = i + 1 + name.size();
                if (region.substr(i + 1, name.size()) == name
                    && (end >= region.size() || isNameEnd(region[end]) || region[end] == '/' || region[end] == '\0')) {
                    if (++m_hidden + qint64(m_open.size()) > kMaxDepth)
                        return false;
                }
            }
        }
        return true;
    }

    qint64 depth() const { return qint64(m_open.size()) + m_hidden; }

    std::string_view m_text;
    std::vector<char> m_open;
    qint64 m_hidden = 0;
    qint64 m_objects = 0;
};

// ---- Binary ----------------------------------------------------------------

quint64 readBigEndian(const unsigned char *p, unsigned size)
{
    quint64 v = 0;
    for (unsigned i = 0; i < size; ++i)
        v = (v << 8) | p[i];
    return v;
}

bool binaryWithinBounds(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const quint64 size = quint64(bytes.size());
    constexpr quint64 kTrailer = 32;
    if (size < kBinaryHeader + kTrailer)
        return false;
    const unsigned char *trailer = data + size - kTrailer;
    const unsigned offsetSize = trailer[6];
    const unsigned refSize = trailer[7];
    const quint64 objectCount = readBigEndian(trailer + 8, 8);
    const quint64 top = readBigEndian(trailer + 16, 8);
    const quint64 tableOffset = readBigEndian(trailer + 24, 8);
    const quint64 dataEnd = size - kTrailer;
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || objectCount == 0 || top >= objectCount
        || tableOffset < kBinaryHeader || tableOffset > dataEnd
        || objectCount > (dataEnd - tableOffset) / offsetSize)
        return false;

    struct Pending
    {
        quint64 index;
        int parentDepth;
    };
    std::vector<Pending> pending{{top, 0}};
    qint64 objects = 1;
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        const quint64 offset = readBigEndian(data + tableOffset + item.index * offsetSize, offsetSize);
        if (offset < kBinaryHeader || offset >= tableOffset)
            return false;
        const unsigned char marker = data[offset];
        const unsigned type = marker >> 4;
        // Arrays, sets and dictionaries refer to other objects; all else is a leaf.
        if (type != 0xA && type != 0xC && type != 0xD)
            continue;
        const int depth = item.parentDepth + 1;
        if (depth > kMaxDepth)
            return false; // a cycle ends here too
        quint64 count = marker & 0x0F;
        quint64 at = offset + 1;
        if (count == 0x0F) {
            if (at >= tableOffset || (data[at] >> 4) != 0x1 || (data[at] & 0x0F) > 3)
                return false;
            const unsigned width = 1u << (data[at] & 0x0F);
            if (at + 1 + width > tableOffset)
                return false;
            count = readBigEndian(data + at + 1, width);
            at += 1 + width;
        }
        const quint64 perEntry = type == 0xD ? 2 : 1;
        if (count > (tableOffset - at) / refSize / perEntry)
            return false;
        const quint64 refs = count * perEntry;
        if (qint64(refs) > kMaxObjects - objects)
            return false;
        objects += qint64(refs);
        for (quint64 r = 0; r < refs; ++r) {
            const quint64 index = readBigEndian(data + at + r * refSize, refSize);
            if (index >= objectCount)
                return false;
            pending.push_back({index, depth});
        }
    }
    return true;
}

bool isBinary(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArrayView(kBinaryMagic.data(), qsizetype(kBinaryMagic.size())));
}

// ---- Conversion --------------------------------------------------------------

QVariant toVariant(plist_t node, int depth = 0)
{
    if (!node || depth > 64)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return bool(v);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return qint64(v); // negative integers come back as their two's complement
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char *v = nullptr;
        if (plist_get_node_type(node) == PLIST_STRING)
            plist_get_string_val(node, &v);
        else
            plist_get_key_val(node, &v);
        const QString s = v ? QString::fromUtf8(v) : QString();
        std::free(v);
        return s;
    }
    case PLIST_DATA: {
        char *v = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &v, &length);
        const QByteArray data(v, qsizetype(length));
        std::free(v);
        return data;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Property-list dates count from 2001-01-01 00:00:00 UTC.
        static const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
        return epoch.addMSecs(qint64(sec) * 1000 + usec / 1000);
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return quint64(v);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            list.append(toVariant(plist_array_get_item(node, i), depth + 1));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it)
            return map;
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key)
                break;
            map.insert(QString::fromUtf8(key), toVariant(value, depth + 1));
            std::free(key);
        }
        std::free(it);
        return map;
    }
    default:
        return {};
    }
}

} // namespace

bool withinBounds(const QByteArray &bytes)
{
    if (isBinary(bytes))
        return binaryWithinBounds(bytes);
    return XmlScan(std::string_view(bytes.constData(), size_t(bytes.size()))).run();
}

std::optional<QVariantMap> parseDictionary(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > qsizetype(UINT32_MAX) || !withinBounds(bytes))
        return std::nullopt;
    plist_t root = nullptr;
    // Recognises the binary form by its "bplist00" header, else reads XML.
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    std::optional<QVariantMap> out;
    if (plist_get_node_type(root) == PLIST_DICT)
        out = toVariant(root).toMap();
    plist_free(root);
    return out;
}

} // namespace PropertyList
