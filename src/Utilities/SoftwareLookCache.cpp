/*
 * Keeps finished images under byte keys behind one mutex, dropping the least recently used when
 * the total would pass the budget. Each find or insert stamps the entry with a rising clock value,
 * and eviction removes the entry with the smallest stamp. The per-image limit is never above the
 * budget.
 */
#include "Utilities/SoftwareLookCache.h"

#include <QMutexLocker>

SoftwareLookCache::SoftwareLookCache(qsizetype budgetBytes, qsizetype maxImageBytes)
    : m_budget(budgetBytes)
    , m_maxImage(std::min(maxImageBytes, budgetBytes))
{
}

SoftwareLookCache &SoftwareLookCache::shared()
{
    static SoftwareLookCache cache;
    return cache;
}

QImage SoftwareLookCache::find(const QByteArray &key)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return {};
    // A hit takes a new clock value, so it counts as the most recent use.
    found->lastUse = ++m_clock;
    return found->image;
}

void SoftwareLookCache::insert(const QByteArray &key, const QImage &image)
{
    const qsizetype size = image.sizeInBytes();
    // The size check runs before the lock is taken; both limits are const.
    if (image.isNull() || size > m_maxImage)
        return;
    QMutexLocker lock(&m_mutex);
    const auto old = m_entries.find(key);
    // A replaced key gives back its old bytes first, so each key is counted once in m_bytes.
    if (old != m_entries.end()) {
        m_bytes -= old->image.sizeInBytes();
        m_entries.erase(old);
    }
    // evictFor relies on the mutex already held here.
    evictFor(size);
    m_entries.insert(key, Entry{image, ++m_clock});
    m_bytes += size;
}

void SoftwareLookCache::evictFor(qsizetype incoming)
{
    // Misses are rare once a view's looks are in, so a scan for the oldest
    // when one comes is cheaper than keeping an order on every hit.
    while (!m_entries.isEmpty() && m_bytes + incoming > m_budget) {
        // With a budget of 3 MiB, 2.9 MiB already kept and 200 KiB incoming, the oldest entries go
        // one at a time until the incoming image fits.
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        m_bytes -= oldest->image.sizeInBytes();
        m_entries.erase(oldest);
    }
}

void SoftwareLookCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_bytes = 0;
}

qsizetype SoftwareLookCache::bytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_bytes;
}

qsizetype SoftwareLookCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
}
