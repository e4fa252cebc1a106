#pragma once

#include "Models/CleanableItem.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// What a Smart Clean page reports of its runs beside the results: whether a
// scan or a clean is running, the text the scan reported last, the error of
// the last failed clean and whether its banner is up, and the record of the
// last scan that came back (its date and the bytes it found).
//
// The banner shows while hasError holds and there is a message; closing it
// clears hasError and keeps the message, which goes only when a scan or a
// clean starts. It never looks at the disk and never reads the clock itself:
// the caller gives the moment of a scan.
//
// It belongs to one view model, which publishes these values under the names
// QML binds and passes these signals on. Main thread only. Every write emits
// its change signal, also when the value stays the same.
class SmartCleanStatus : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool isScanning() const { return m_isScanning; }
    bool isCleaning() const { return m_isCleaning; }
    // The last text the engine reported; never cleared between scans.
    QString currentScanPath() const { return m_currentScanPath; }
    // The message of the last failed clean; nullopt while there is none.
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool hasError() const { return m_hasError; }
    // True while hasError holds and there is a message (an empty one counts).
    bool showsErrorBanner() const { return m_hasError && m_errorMessage.has_value(); }
    // The date of the last scan that came back; nullopt before the first.
    std::optional<QDateTime> lastScanDate() const { return m_lastScanDate; }
    // The sizes of that scan's items added up; 0 before the first.
    qint64 lastScanTotalBytes() const { return m_lastScanTotalBytes; }

    void setIsScanning(bool on);
    void setIsCleaning(bool on);
    void setCurrentScanPath(const QString &text);
    // The banner's close button writes false; the message stays.
    void setHasError(bool on);
    // A scan or a clean starts: hasError false, then no message.
    void clearError();
    // A clean failed with `message`: the message, then hasError true.
    void fail(const QString &message);
    // A scan came back at `at` with `items`: the date, then their total.
    void recordScan(const QList<CleanableItem> &items, const QDateTime &at);

signals:
    void isScanningChanged();
    void isCleaningChanged();
    void currentScanPathChanged();
    void errorMessageChanged();
    void hasErrorChanged();
    void showsErrorBannerChanged();
    void lastScanDateChanged();
    void lastScanTotalBytesChanged();

private:
    void setErrorMessage(const std::optional<QString> &text);

    bool m_isScanning = false;
    bool m_isCleaning = false;
    QString m_currentScanPath;
    std::optional<QString> m_errorMessage;
    bool m_hasError = false;
    std::optional<QDateTime> m_lastScanDate;
    qint64 m_lastScanTotalBytes = 0;
};
