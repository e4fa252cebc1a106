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

QImage SoftwareLookCache::image(const QByteArray &key, const std::function<QImage()> &make)
{
    QMutexLocker lock(&m_mutex);
    ++m_clock;
    const auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        found->lastUse = m_clock;
        return found->image;
    }
    QImage made = make();
    const qsizetype size = made.sizeInBytes();
    if (made.isNull() || size > m_maxImage)
        return made;
    evictFor(size);
    m_entries.insert(key, Entry{made, m_clock});
    m_bytes += size;
    return made;
}

void SoftwareLookCache::evictFor(qsizetype incoming)
{
    // Misses are rare once a view's looks are in, so a scan for the oldest
    // when one comes is cheaper than keeping an order on every hit.
    while (!m_entries.isEmpty() && m_bytes + incoming > m_budget) {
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
