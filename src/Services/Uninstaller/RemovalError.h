#pragma once

#include <QString>

// Why the App Uninstaller could not remove an application: the failed move
// to the Trash, the administrator removal that could not start, or the one
// that ended with a non-zero status (code = that status, description
// "Failed to delete: " and the helper's output).
struct RemovalError
{
    QString domain = QStringLiteral("Tidewisp");
    int code = 0;
    QString localizedDescription;

    bool operator==(const RemovalError &) const = default;
};
