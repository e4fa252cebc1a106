#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <span>

namespace Tidewisp {

// One page's words in both languages, kept in C++ so QML never chooses between
// two literals itself. A page derives one class with a static table and one
// read-only property per text. Name the base with its namespace: moc records
// the base class as written, and QML's type data loses it otherwise (the lint
// tool then cannot see `arabic`).
//
//   class MonitorTexts : public Tidewisp::PageTexts {
//       Q_OBJECT
//       QML_ELEMENT
//       Q_PROPERTY(QString title READ title NOTIFY languageChanged)
//   public:
//       enum Key { Title };
//       explicit MonitorTexts(QObject *parent = nullptr) : PageTexts(table(), parent) {}
//       QString title() const { return text(Title); }
//   private:
//       static std::span<const Entry> table();  // { {"System Monitor", "..."} }, in Key order
//   };
//
// QML makes one and binds the language: `MonitorTexts { id: texts; arabic: AppState.isArabic }`.
// Main thread only, like every QObject QML reads.
class PageTexts : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool arabic READ arabic WRITE setArabic NOTIFY languageChanged)

public:
    struct Entry
    {
        const char *english; // UTF-8
        const char *arabic;  // UTF-8
    };

    bool arabic() const { return m_arabic; }
    // Emits languageChanged only when the language really changes.
    void setArabic(bool arabic);

    // The text of `key` in the current language; an empty string for a key
    // outside the table (never reads past it).
    QString text(int key) const;
    // The same in a given language, for callers that format their own sentences.
    QString text(int key, bool arabic) const;

signals:
    void languageChanged();

protected:
    PageTexts(std::span<const Entry> table, QObject *parent);

private:
    std::span<const Entry> m_table;
    bool m_arabic = false;
};

} // namespace Tidewisp
