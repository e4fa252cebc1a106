#pragma once

#include <QString>

// The one failure a clean reports to its caller: nothing was freed and at
// least one entry could neither be moved to the Trash nor removed.
class CleanError
{
public:
    enum class Code { DeleteFailed };

    // An error carrying the per-file failure messages, already joined.
    static CleanError deleteFailed(const QString &text) { return CleanError(Code::DeleteFailed, text); }

    Code code() const { return m_code; }

    // The text to show the user: the carried text unchanged.
    QString localizedDescription() const { return m_text; }

    bool operator==(const CleanError &) const = default;

private:
    CleanError(Code code, const QString &text)
        : m_code(code)
        , m_text(text)
    {
    }

    Code m_code;
    QString m_text;
};
