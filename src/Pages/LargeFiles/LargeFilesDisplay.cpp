/*
 * Maps a found file's path, kind, size and date to what one Large Files row shows. Symbols come
 * from an ordered extension table and colours from a switch on the stored kind. Dates pass through
 * a fixed US-English locale, so month names do not follow the process locale.
 */
#include "Pages/LargeFiles/LargeFilesDisplay.h"

#include "Models/FileCategory.h"
#include "Platform/Format.h"

#include <QFileInfo>
#include <QLocale>

#include <array>

namespace {

// One table row: several extensions that share a symbol.
struct IconEntry
{
    const char *extensions; // separated by spaces
    const char *symbol;
};

// First match wins; the table is the row's own, apart from the kinds' sets.
constexpr std::array<IconEntry, 18> kIcons{{
    {"mp4 m4v mov avi mkv wmv flv", "film.fill"},
    {"mp3", "music.note"},
    {"wav aiff", "waveform"},
    {"m4a aac flac", "music.note"},
    {"jpg jpeg png gif heic svg", "photo.fill"},
    {"pdf doc docx", "doc.fill"},
    {"xls xlsx csv", "chart.bar.doc.fill"},
    {"ppt pptx key", "doc.richtext.fill"},
    {"txt md rtf", "doc.plaintext.fill"},
    {"pages", "doc.fill"},
    {"numbers", "chart.bar.doc.fill"},
    {"zip", "doc.zipper"},
    {"dmg", "internaldrive"},
    {"rar 7z tar gz", "doc.zipper"},
    {"xcodeproj xcworkspace", "hammer.fill"},
    {"swift", "swift"},
    {"js ts", "curlybraces"},
    {"py", "terminal.fill"},
}};

// Decimal gigabyte: the bar shows only strictly above it, so exactly 1,000,000,000 bytes draws
// none.
constexpr qint64 kSizeBarFloor = 1'000'000'000;

} // namespace

namespace LargeFilesDisplay {

// An empty key skips the scan and falls to "doc.fill"; otherwise each space-separated token is
// compared in table order and the first equal one decides.
QString typeIcon(const QString &path)
{
    const QString key = extensionKey(path);
    if (!key.isEmpty()) {
        for (const IconEntry &entry : kIcons) {
            for (QLatin1StringView ext : QLatin1StringView(entry.extensions).tokenize(QLatin1Char(' '))) {
                if (key == ext)
                    return QString::fromLatin1(entry.symbol);
            }
        }
    }
    return QStringLiteral("doc.fill");
}

QString rowColorKey(FileCategory category)
{
    // All and Other share "accent" with any kind the switch does not list, through the return
    // after it.
    switch (category) {
    case FileCategory::Videos:
        return QStringLiteral("purple");
    case FileCategory::Audios:
        return QStringLiteral("pink");
    case FileCategory::Images:
        return QStringLiteral("success");
    case FileCategory::Documents:
        return QStringLiteral("warning");
    case FileCategory::Archives:
        return QStringLiteral("yellow");
    case FileCategory::All:
    case FileCategory::Other:
        break;
    }
    return QStringLiteral("accent");
}

QString badge(const QString &path)
{
    return extensionKey(path).toUpper();
}

QString sizeText(qint64 size)
{
    return Format::byteCount(size, Format::ByteStyle::File);
}

QString dateText(const QDateTime &modified)
{
    if (!modified.isValid())
        return {};
    // Built once on first call and reused; "MMM d, yyyy" gives an abbreviated English month, an
    // unpadded day and four-digit year.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The date is taken after conversion to local time, so a timestamp near midnight can land on
    // the neighbouring day.
    return english.toString(modified.toLocalTime().date(), QStringLiteral("MMM d, yyyy"));
}

bool hasSizeBar(qint64 size)
{
    return size > kSizeBarFloor;
}

QString parentPath(const QString &path)
{
    // QFileInfo::path keeps everything before the last separator; a bare name with no folder gives
    // ".".
    return QFileInfo(path).path();
}

} // namespace LargeFilesDisplay
