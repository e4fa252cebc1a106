#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// The user defaults: an INI file at $XDG_CONFIG_HOME/com.quenthalory.tidewisp.conf
// (~/.config when XDG_CONFIG_HOME is unset). Keys are used exactly as given.
// The file is read once, when the defaults are made; every write reaches it
// at once, laid over the file as it is then (what another copy wrote is
// kept). A link the user put at its place is read and written through. What
// is not a regular file there (a FIFO, a device, a folder) is never opened
// blocking and never replaced: it reads as no file, with one error logged,
// so the defaults hold. The file's bytes are parsed and made through a
// scratch copy in a fresh private folder: in the user's run-time folder when
// it is theirs alone, else (or when it is full) in /dev/shm, then in the
// temporary folder, which every user shares. A file whose bytes cannot be
// parsed (no room for the scratch copy anywhere) is treated the same way:
// the defaults hold, one error is logged, and no write replaces those bytes
// until they can be parsed; the run's changes are then laid over them. A write that cannot be
// saved (those cases, the file unreadable, its folder missing) still holds
// for the rest of the run, is saved with the next write that can, and is
// logged with the reason: once per key, until a change of that key is saved
// again. Never throws.
// Thread-safe.
class Defaults
{
public:
    // What the defaults read of the machine besides their file. Unset
    // members take the process's own.
    struct Environment
    {
        // The user's run-time folder, where the scratch copies go first;
        // nullopt: XDG_RUNTIME_DIR (empty: none).
        std::optional<QString> runtimeFolder;
    };

    // The defaults of the process, at the path the environment names now: a
    // test that points XDG_CONFIG_HOME elsewhere gets the file there. Its
    // scratch copies go first to the process's run-time folder. The
    // reference stays valid for the life of the process.
    static Defaults &standard();
    // The file standard() uses under the current environment.
    static QString standardFilePath();

    // Defaults kept in `filePath` (tests), read at once; the scratch copies
    // go where `environment` says.
    explicit Defaults(const QString &filePath, const Environment &environment = {});
    ~Defaults();
    Defaults(const Defaults &) = delete;
    Defaults &operator=(const Defaults &) = delete;

    QString filePath() const;

    // True when the key holds any value.
    bool contains(const QString &key) const;
    // The value as a Boolean ("true"/"false", "1"/"0"); nullopt when absent or
    // not a Boolean.
    std::optional<bool> boolValue(const QString &key) const;
    // The value as text (numbers and Booleans as written); nullopt when absent.
    std::optional<QString> stringValue(const QString &key) const;
    // The value as a number (integers too); nullopt when absent or not a number.
    std::optional<double> doubleValue(const QString &key) const;
    // The value as a whole number; nullopt when absent or not a whole number.
    std::optional<qint64> intValue(const QString &key) const;

    void setBool(const QString &key, bool v);
    void setString(const QString &key, const QString &v);
    void setDouble(const QString &key, double v);
    void setInt(const QString &key, qint64 v);
    // Removes the key; afterwards it reads as absent.
    void remove(const QString &key);

private:
    struct State;
    std::unique_ptr<State> d;
};
