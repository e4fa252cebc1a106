/*
 * Sends the data-cap notices through the platform notification center; making the shared instance
 * asks for permission once, and every notice carries a newly generated request identifier and a
 * sound hint.
 */
#include "Services/DataUsage/DataUsageNotifier.h"

#include <QUuid>

DataUsageNotifier &DataUsageNotifier::shared()
{
    // Allocated and never deleted, so its destructor never runs, even during shutdown.
    static DataUsageNotifier *instance = new DataUsageNotifier; // lives for the process
    return *instance;
}

DataUsageNotifier::DataUsageNotifier()
{
    m_center.requestAuthorization();
}

QString DataUsageNotifier::makeRequestIdentifier()
{
    return QStringLiteral("tidewisp.data-usage.") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void DataUsageNotifier::notify(const QString &title, const QString &body)
{
    Notifications::Notice notice;
    notice.appName = QStringLiteral("Tidewisp");
    notice.title = title;
    notice.body = body;
    notice.hints.insert(QStringLiteral("x-tidewisp-request-id"), makeRequestIdentifier());
    notice.hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    m_center.post(notice);
}
