#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The figures of the sidebar's storage card, from the used and total bytes of
// the root volume. QML binds `used` and `capacity` to AppState and shows the
// texts as they are: the numbers are formatted here, with C rounding.
class StorageBarViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 used READ used WRITE setUsed NOTIFY changed)
    Q_PROPERTY(qint64 capacity READ capacity WRITE setCapacity NOTIFY changed)
    Q_PROPERTY(double percent READ percent NOTIFY changed)
    Q_PROPERTY(QString usageText READ usageText NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(bool isCritical READ isCritical NOTIFY changed)

public:
    explicit StorageBarViewModel(QObject *parent = nullptr);

    qint64 used() const { return m_used; }
    void setUsed(qint64 bytes);
    qint64 capacity() const { return m_capacity; }
    void setCapacity(qint64 bytes);

    // used / capacity as a fraction; 0 when the capacity is below 1 byte.
    double percent() const { return percentOf(m_used, m_capacity); }
    // "250 GB / 500 GB": decimal gigabytes rounded like printf's "%.0f".
    QString usageText() const { return usageTextOf(m_used, m_capacity); }
    // "50%".
    QString percentText() const { return percentTextOf(percent()); }
    // More than 85 % used: the card turns to the warning colours.
    bool isCritical() const { return isCriticalPercent(percent()); }

    // The startup volume's used share, as the sidebar, Home and the tray
    // panel read it: used / capacity, not clamped; 0 when the capacity is
    // below 1 byte. Pure, any thread.
    static double percentOf(qint64 used, qint64 capacity);
    static QString usageTextOf(qint64 used, qint64 capacity);
    static QString percentTextOf(double percent);
    // True above 0.85 (exactly 0.85 is false): the share at which the
    // sidebar, Home and the tray panel warn. Pure, any thread.
    static bool isCriticalPercent(double percent);

signals:
    void changed();

private:
    qint64 m_used = 0;
    qint64 m_capacity = 0;
};
