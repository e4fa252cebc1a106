/*
 * Every setter stores its value and emits with no equality check. Both error writes also emit
 * showsErrorBannerChanged, because the banner depends on both fields.
 */
#include "Pages/SmartClean/SmartCleanStatus.h"

void SmartCleanStatus::setIsScanning(bool on)
{
    m_isScanning = on;
    emit isScanningChanged();
}

void SmartCleanStatus::setIsCleaning(bool on)
{
    m_isCleaning = on;
    emit isCleaningChanged();
}

void SmartCleanStatus::setCurrentScanPath(const QString &text)
{
    m_currentScanPath = text;
    emit currentScanPathChanged();
}

void SmartCleanStatus::setHasError(bool on)
{
    m_hasError = on;
    emit hasErrorChanged();
    emit showsErrorBannerChanged();
}

void SmartCleanStatus::setErrorMessage(const std::optional<QString> &text)
{
    m_errorMessage = text;
    emit errorMessageChanged();
    emit showsErrorBannerChanged();
}

void SmartCleanStatus::clearError()
{
    setHasError(false);
    setErrorMessage(std::nullopt);
}

void SmartCleanStatus::fail(const QString &message)
{
    // The message is stored before hasError turns true, so when the banner's condition becomes
    // true its text is already present.
    setErrorMessage(message);
    setHasError(true);
}

void SmartCleanStatus::recordScan(const QList<CleanableItem> &items, const QDateTime &at)
{
    m_lastScanDate = at;
    emit lastScanDateChanged();
    qint64 total = 0;
    // Sums each item's own size rather than its files; an empty list records 0.
    for (const CleanableItem &item : items)
        total += item.size;
    m_lastScanTotalBytes = total;
    emit lastScanTotalBytesChanged();
}
