/*
 * Looks texts up by key in the table a derived class passes in, picking the English or Arabic
 * column by a flag whose real changes emit languageChanged.
 */
#include "PageTexts.h"

namespace Tidewisp {

PageTexts::PageTexts(std::span<const Entry> table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{
}

void PageTexts::setArabic(bool arabic)
{
    if (arabic == m_arabic)
        return;
    m_arabic = arabic;
    emit languageChanged();
}

QString PageTexts::text(int key) const
{
    return text(key, m_arabic);
}

QString PageTexts::text(int key, bool arabic) const
{
    // The negative check comes before the cast, so a key of -1 never wraps to a huge index.
    if (key < 0 || static_cast<std::size_t>(key) >= m_table.size())
        return {};
    const Entry &entry = m_table[static_cast<std::size_t>(key)];
    return QString::fromUtf8(arabic ? entry.arabic : entry.english);
}

} // namespace Tidewisp
