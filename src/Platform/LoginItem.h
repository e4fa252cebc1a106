#pragma once

#include <QString>

// The login item: an XDG autostart entry for the application,
// <autostart folder>/com.quenthalory.tidewisp.desktop. Enabled means the file
// exists and does not say Hidden=true (the way desktops record a user's "off").
class LoginItem
{
public:
    // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when XDG_CONFIG_HOME
    // is unset or not an absolute path.
    static QString defaultAutostartFolder();

    explicit LoginItem(QString autostartFolder = defaultAutostartFolder());

    // Where the entry lives.
    QString filePath() const;

    // Writes the entry (atomically, replacing an older one; through a link
    // the user put at its place) so that the session starts
    // `executablePath` at log-in. `iconPath` may be empty. On failure
    // returns false and sets `error` to a readable reason; so when what lies
    // at the entry's place is not a regular file (a FIFO, a folder), which is
    // never opened blocking nor replaced. Any thread.
    bool registerApp(const QString &executablePath, const QString &iconPath, QString *error) const;

    // Removes the entry, or a link in its place that leads to one or nowhere
    // (the link, never what it leads to); no entry counts as success, and so
    // does anything else there or at the link's end (a FIFO, a folder), which
    // is left alone and never opened. On failure returns false and sets
    // `error`. Any thread.
    bool unregisterApp(QString *error) const;

    // True when the entry exists and is not marked Hidden=true. An entry
    // that is not a regular file (after a link in its place) or cannot be
    // read counts as not enabled and sets `problem` to why; it is opened
    // without waiting, so a FIFO never blocks. Any thread.
    bool isEnabled(QString *problem = nullptr) const;

    // The Exec value for running `program` with no arguments, quoted and
    // escaped by the Desktop Entry rules: the path survives spaces, quotes,
    // backslashes, "$", "`" and "%".
    static QString execValue(const QString &program);
    // `text` escaped as a Desktop Entry string value (backslash, newline,
    // tab and carriage return).
    static QString escapeStringValue(const QString &text);

private:
    QString m_folder;
};
