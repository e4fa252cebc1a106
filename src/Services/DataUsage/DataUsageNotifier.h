#pragma once

#include "Platform/Notifications.h"
#include "Services/DataUsage/DataUsageCap.h"

// Posts the data-cap notices as desktop notifications. One shared instance,
// made on first use.
class DataUsageNotifier : public DataUsageCap::Notifier
{
public:
    // The process's notifier. Making it asks the notification service once
    // (the answer is not waited for or used). Main thread.
    static DataUsageNotifier &shared();

    // Posts a notification from "Tidewisp" with `title` and `body`, the default
    // message sound, and a fresh request identifier in the hint
    // "x-tidewisp-request-id", so no notice replaces another. Returns at once.
    void notify(const QString &title, const QString &body) override;

    // "tidewisp.data-usage." followed by a new random UUID in upper case.
    static QString makeRequestIdentifier();

private:
    DataUsageNotifier();
    Notifications m_center;
};
