#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>

#include <cstdint>

// Finished images of painted looks for the software renderer, shared by every
// item that looks the same. A list's rows repeat a handful of looks (a card,
// its hovered and selected forms, an icon box per kind), and rasterising
// their antialiased outlines again on every scrolled frame costs most of the
// frame; blitting a finished image costs a copy. The images are small and
// bounded: an image over `maxImageBytes` is never kept, and the least
// recently used ones go when the total would pass `budgetBytes`.
class SoftwareLookCache
{
public:
    // 3 MiB in all, 512 KiB at most per image (a full-width list row is
    // about a quarter of that).
    explicit SoftwareLookCache(qsizetype budgetBytes = 3 << 20, qsizetype maxImageBytes = 512 << 10);

    // The cache the kit's painted items share. Any thread.
    static SoftwareLookCache &shared();

    // The image kept under `key` (now the most recently used), else a null
    // image. Any thread.
    QImage find(const QByteArray &key);

    // Keeps `image` under `key` when it fits, letting the least recently used
    // go; a null image or one over the per-image limit is never kept. Any
    // thread.
    void insert(const QByteArray &key, const QImage &image);

    // Drops every image. Any thread.
    void clear();

    // Whether an image of `bytes` would be kept. Any thread.
    bool keeps(qsizetype bytes) const { return bytes <= m_maxImage; }

    // The bytes of the images kept, and how many there are. Any thread.
    qsizetype bytes() const;
    qsizetype count() const;

private:
    struct Entry
    {
        QImage image;
        std::uint64_t lastUse = 0;
    };

    void evictFor(qsizetype incoming);

    const qsizetype m_budget;
    const qsizetype m_maxImage;
    mutable QMutex m_mutex;
    QHash<QByteArray, Entry> m_entries;
    qsizetype m_bytes = 0;
    std::uint64_t m_clock = 0;
};
