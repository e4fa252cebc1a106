#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The generic texts every page shows, for QML (`Formatter.percentText(0.42)`),
// so no page asks another page's view model for them. Thin over `Format`;
// pure, any thread, never reads the machine.
class Formatter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Formatter(QObject *parent = nullptr);

    // "%.0f%%" of fraction x 100, C rounding ("42%").
    Q_INVOKABLE static QString percentText(double fraction);
    // The file-style (1000-based) byte count ("Zero KB", "1.5 MB").
    Q_INVOKABLE static QString byteCountText(qint64 bytes);
    // The memory-style (1024-based) byte count.
    Q_INVOKABLE static QString memoryText(qint64 bytes);
    // "%lld items" (no singular form).
    Q_INVOKABLE static QString itemCountText(qint64 count);
    // A network rate in bytes per second, as Home and the tray panel show it:
    // 0 gives "0 B/s"; else k = rate / 1024 as "%.1f KB/s" while k < 1024
    // (500 reads "0.5 KB/s"), then k / 1024 as "%.1f MB/s" with no larger
    // unit (5e9 reads "4768.4 MB/s"). Never a bytes form for a rate above 0.
    Q_INVOKABLE static QString rateText(quint64 bytesPerSecond);
};
