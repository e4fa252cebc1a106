#include "Platform/PropertyList.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>

#include <plist/plist.h>

#include <string>
#include <vector>

namespace {

QByteArray repeated(const QByteArray &part, int times)
{
    QByteArray out;
    out.reserve(part.size() * times);
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// An XML information list whose key "Deep" holds `value`.
QByteArray xmlList(const QByteArray &value)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>Deep</key>"
        + value + "</dict></plist>\n";
}

// `containers` nested containers: the top dictionary and arrays below it.
QByteArray nestedXml(int containers)
{
    return xmlList(repeated("<array>", containers - 1) + repeated("</array>", containers - 1));
}

// ---- A binary list written object by object (4-byte offsets and references).

QByteArray bigEndian(quint64 value, int width)
{
    QByteArray out(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xFF);
    return out;
}

QByteArray countedMarker(unsigned type, quint64 count)
{
    if (count < 15)
        return QByteArray(1, char((type << 4) | count));
    return QByteArray(1, char((type << 4) | 0x0F)) + char(0x12) + bigEndian(count, 4);
}

QByteArray arrayObject(const std::vector<quint32> &refs)
{
    QByteArray out = countedMarker(0xA, refs.size());
    for (quint32 ref : refs)
        out += bigEndian(ref, 4);
    return out;
}

QByteArray dictObject(quint32 key, quint32 value)
{
    return countedMarker(0xD, 1) + bigEndian(key, 4) + bigEndian(value, 4);
}

QByteArray asciiObject(const QByteArray &text)
{
    return countedMarker(0x5, text.size()) + text;
}

QByteArray binaryList(const std::vector<QByteArray> &objects)
{
    QByteArray out = "bplist00";
    QByteArray table;
    for (const QByteArray &object : objects) {
        table += bigEndian(out.size(), 4);
        out += object;
    }
    const quint64 tableOffset = out.size();
    out += table;
    out += QByteArray(6, '\0') + char(4) + char(4) + bigEndian(objects.size(), 8) + bigEndian(0, 8)
        + bigEndian(tableOffset, 8);
    return out;
}

// Object 0 is the top dictionary {"Deep": object 2}; object 1 its key.
std::vector<QByteArray> topWithDeep()
{
    return {dictObject(1, 2), asciiObject("Deep")};
}

QByteArray nestedBinary(int containers)
{
    std::vector<QByteArray> objects = topWithDeep();
    for (int i = 1; i < containers; ++i) {
        const quint32 self = quint32(objects.size());
        objects.push_back(i + 1 < containers ? arrayObject({self + 1}) : arrayObject({}));
    }
    return binaryList(objects);
}

// What libplist itself makes of `bytes`.
bool libplistAccepts(const QByteArray &bytes)
{
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    if (!root)
        return false;
    plist_free(root);
    return true;
}

// The containers nested along the deepest path of the tree libplist builds
// from `bytes` (the top level counting one); nullopt when it builds none.
// Walked with a stack of our own, so a tree past the bound is measured, not
// overflowed on.
std::optional<int> libplistDepth(const QByteArray &bytes)
{
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    int deepest = 0;
    std::vector<std::pair<plist_t, int>> pending{{root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (plist_get_node_type(node) == PLIST_ARRAY) {
            deepest = std::max(deepest, depth);
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
                pending.emplace_back(plist_array_get_item(node, i), depth + 1);
        } else if (plist_get_node_type(node) == PLIST_DICT) {
            deepest = std::max(deepest, depth);
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char *key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, it, &key, &value);
                if (!key)
                    break;
                std::free(key);
                pending.emplace_back(value, depth + 1);
            }
            std::free(it);
        }
    }
    // Freed the way libplist frees, recursively: past the bound this could
    // overflow, but only a list the scan let through ever comes here deep.
    plist_free(root);
    return deepest;
}

// Whatever withinBounds lets through, libplist builds no deeper than the bound.
void expectNoDeeperThanTheBound(const QByteArray &bytes, const std::string &what)
{
    if (!PropertyList::withinBounds(bytes))
        return;
    const std::optional<int> depth = libplistDepth(bytes);
    EXPECT_LE(depth.value_or(0), PropertyList::kMaxDepth) << what;
}

} // namespace

// A list nested to the bound is read; one level more, or the 200,000 levels
// whose recursive free overflows a stack, is no list at all.
TEST(PropertyList, NestingUpToTheBoundIsReadDeeperIsNoList)
{
    using Make = QByteArray (*)(int);
    for (const auto &[form, make] : {std::pair<const char *, Make>{"xml", nestedXml}, {"binary", nestedBinary}}) {
        const auto atBound = PropertyList::parseDictionary(make(PropertyList::kMaxDepth));
        ASSERT_TRUE(atBound) << form;
        EXPECT_TRUE(atBound->contains(QStringLiteral("Deep"))) << form;
        EXPECT_FALSE(PropertyList::parseDictionary(make(PropertyList::kMaxDepth + 1))) << form;
        EXPECT_FALSE(PropertyList::parseDictionary(make(200000))) << form;
    }
}

// libplist copies a binary object once per reference: a few hundred bytes of
// arrays that each name the next one twice would make 2^60 nodes. The count
// is what libplist would build, keys included; a cycle is no list either.
TEST(PropertyList, BinaryReferencesCountAsTheCopiesLibplistMakes)
{
    std::vector<QByteArray> bomb = topWithDeep();
    for (quint32 i = 2; i < 62; ++i)
        bomb.push_back(i < 61 ? arrayObject({i + 1, i + 1}) : arrayObject({}));
    EXPECT_FALSE(PropertyList::withinBounds(binaryList(bomb)));

    std::vector<QByteArray> cycle = topWithDeep();
    cycle.push_back(arrayObject({2}));
    EXPECT_FALSE(PropertyList::withinBounds(binaryList(cycle)));

    // {"Deep": [s, s, ...]}: the dictionary, its key, the array and n strings.
    const auto sharedLeaf = [](qint64 n) {
        std::vector<QByteArray> objects = topWithDeep();
        objects.push_back(arrayObject(std::vector<quint32>(size_t(n), 3)));
        objects.push_back(asciiObject("s"));
        return binaryList(objects);
    };
    EXPECT_TRUE(PropertyList::withinBounds(sharedLeaf(PropertyList::kMaxObjects - 3)));
    EXPECT_FALSE(PropertyList::withinBounds(sharedLeaf(PropertyList::kMaxObjects - 2)));
    const auto read = PropertyList::parseDictionary(sharedLeaf(40));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value(QStringLiteral("Deep")).toList(), QVariantList(40, QStringLiteral("s")));

    // A reference or an offset table that points outside the list.
    std::vector<QByteArray> dangling = topWithDeep();
    dangling.push_back(arrayObject({99}));
    EXPECT_FALSE(PropertyList::withinBounds(binaryList(dangling)));
    QByteArray pastTheEnd = nestedBinary(3);
    pastTheEnd.replace(pastTheEnd.size() - 8, 8, bigEndian(quint64(pastTheEnd.size()), 8));
    EXPECT_FALSE(PropertyList::withinBounds(pastTheEnd));
}

// Closes that libplist skips (in comments, processing instructions, quoted
// attribute values, text, a DOCTYPE's subset) must not cancel the opens it
// counts, and an open it reads is counted however its tag is spelled. Each
// list below that libplist reads must not pass the bound with one level more,
// while the same list kept shallow reads; and no list let through ever
// becomes a deeper tree in libplist's hands.
TEST(PropertyList, ClosesLibplistSkipsNeverCancelAnOpen)
{
    struct Case {
        const char *name;
        QByteArray open;
        QByteArray close;
    } const cases[] = {
        {"comment", "<array><!-- </array> -->", "</array>"},
        {"processing instruction", "<array><?note </array> ?>", "</array>"},
        {"quoted ?> in an instruction", "<array><?note \"?>\" </array> ?>", "</array>"},
        {"attribute value", "<array note=\"></array>\">", "</array>"},
        {"attribute of the close", "<array>", "</array note=\"</array>\">"},
        {"CDATA in a string", "<array><string><![CDATA[</array>]]></string>", "</array>"},
        {"comment in a string", "<array><string>x<!-- </array> --></string>", "</array>"},
        {"DOCTYPE subset", "<array><!DOCTYPE x [ \"]>\" </array> ]>", "</array>"},
        {"white space in tags", "<array\n>", "</array\t>"},
    };
    for (const Case &c : cases) {
        const QByteArray deep = xmlList(repeated(c.open, PropertyList::kMaxDepth) + repeated(c.close, PropertyList::kMaxDepth));
        ASSERT_TRUE(libplistAccepts(deep)) << c.name;
        EXPECT_FALSE(PropertyList::withinBounds(deep)) << c.name;

        const QByteArray shallow = xmlList(repeated(c.open, 3) + repeated(c.close, 3));
        const auto read = PropertyList::parseDictionary(shallow);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->value(QStringLiteral("Deep")).typeId(), QMetaType::QVariantList) << c.name;
        expectNoDeeperThanTheBound(shallow, c.name);
    }

    // Control bytes in and beside tag names. libplist ends a name at white
    // space, '<' or '>' and then reads it as a C string: a NUL right after
    // "array" leaves "array", while any other control byte there, or any
    // byte that cuts the name short, gives a tag it refuses. In attribute
    // names and values every byte is passed over.
    enum class Where { InOpenName, AfterOpenName, InCloseName, AfterCloseName, AfterBothNames, InAttributeName, InAttributeValue };
    const auto tags = [](Where where, char b) -> std::pair<QByteArray, QByteArray> {
        const QByteArray c(1, b);
        switch (where) {
        case Where::InOpenName: return {"<arr" + c + "ay>", "</array>"};
        case Where::AfterOpenName: return {"<array" + c + ">", "</array>"};
        case Where::InCloseName: return {"<array>", "</arr" + c + "ay>"};
        case Where::AfterCloseName: return {"<array>", "</array" + c + ">"};
        case Where::AfterBothNames: return {"<array" + c + ">", "</array" + c + ">"};
        case Where::InAttributeName: return {"<array n" + c + "te=\"1\">", "</array>"};
        case Where::InAttributeValue: return {"<array note=\"" + c + "\">", "</array>"};
        }
        return {};
    };
    const auto libplistReads = [](Where where, char b) {
        switch (where) {
        case Where::InOpenName:
        case Where::InCloseName: return false;
        case Where::AfterOpenName:
        case Where::AfterCloseName:
        case Where::AfterBothNames: return b == '\0' || b == '\t' || b == '\n' || b == '\r';
        case Where::InAttributeName:
        case Where::InAttributeValue: return true;
        }
        return false;
    };
    std::vector<char> controls;
    for (int b = 0x00; b <= 0x1F; ++b)
        controls.push_back(char(b));
    controls.push_back(char(0x7F));
    for (const Where where : {Where::InOpenName, Where::AfterOpenName, Where::InCloseName, Where::AfterCloseName,
                              Where::AfterBothNames, Where::InAttributeName, Where::InAttributeValue}) {
        for (const char b : controls) {
            static const char *const places[] = {"in an open tag's name", "after an open tag's name",
                                                 "in a close tag's name", "after a close tag's name",
                                                 "after both names", "in an attribute's name", "in an attribute's value"};
            const std::string name = "byte " + std::to_string(int(b)) + " " + places[int(where)];
            const auto [open, close] = tags(where, b);
            const QByteArray deep = xmlList(repeated(open, PropertyList::kMaxDepth) + repeated(close, PropertyList::kMaxDepth));
            const QByteArray atBound = xmlList(repeated(open, PropertyList::kMaxDepth - 1) + repeated(close, PropertyList::kMaxDepth - 1));
            const QByteArray shallow = xmlList(repeated(open, 3) + repeated(close, 3));
            ASSERT_EQ(libplistAccepts(deep), libplistReads(where, b)) << name;
            ASSERT_EQ(libplistAccepts(shallow), libplistReads(where, b)) << name;
            for (const QByteArray &list : {deep, atBound, shallow})
                expectNoDeeperThanTheBound(list, name);
            if (!libplistReads(where, b))
                continue;
            EXPECT_FALSE(PropertyList::withinBounds(deep)) << name;
            // What libplist reads within the bound is read here too.
            const auto read = PropertyList::parseDictionary(shallow);
            EXPECT_TRUE(read) << name;
            if (read) {
                EXPECT_EQ(read->value(QStringLiteral("Deep")).typeId(), QMetaType::QVariantList) << name;
            }
        }
    }
    // A close of the other kind ends libplist's read; it is no list here either.
    EXPECT_FALSE(PropertyList::withinBounds(xmlList("<array></dict>")));
}

// The deepest list that is read, on a thread with a stack far smaller than
// the 8 MiB a Qt worker or image thread gets by default.
TEST(PropertyList, TheDeepestReadableListFitsASmallThreadStack)
{
    const QByteArray xml = nestedXml(PropertyList::kMaxDepth);
    const QByteArray binary = nestedBinary(PropertyList::kMaxDepth);
    // Atomic: QThread::wait() is a hand-over the thread sanitizer cannot see.
    std::atomic<bool> read = false;
    QThread *thread = QThread::create([&] {
        read = PropertyList::parseDictionary(xml).has_value() && PropertyList::parseDictionary(binary).has_value();
    });
    thread->setStackSize(256 * 1024);
    thread->start();
    thread->wait();
    delete thread;
    EXPECT_TRUE(read.load());
}
