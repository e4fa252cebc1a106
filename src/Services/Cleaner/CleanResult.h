#pragma once

#include "Services/Cleaner/CleanError.h"

#include <QtGlobal>

#include <optional>
#include <utility>

// How a clean ended: the bytes it freed, or the error it reports. A cancelled
// clean is a success carrying the bytes freed before the cancel.
class CleanResult
{
public:
    static CleanResult success(qint64 bytesFreed) { return CleanResult(bytesFreed, std::nullopt); }
    static CleanResult failure(const CleanError &error) { return CleanResult(0, error); }

    bool isSuccess() const { return !m_error.has_value(); }

    // Bytes freed; 0 for a failure.
    qint64 bytesFreed() const { return m_bytes; }

    // The error of a failure; absent for a success.
    const std::optional<CleanError> &error() const { return m_error; }

private:
    CleanResult(qint64 bytes, std::optional<CleanError> error)
        : m_bytes(bytes)
        , m_error(std::move(error))
    {
    }

    qint64 m_bytes = 0;
    std::optional<CleanError> m_error;
};
