#pragma once

// The Data Usage view's test bench, reachable from QML as the singleton
// DataUsageTestBench (import Tidewisp.Test): view models over usage stores in a
// temporary folder, on a clock stopped at Wednesday 20 May 2026, 12:00 in
// Berlin, with fixed interface names and English labels. Nothing reads the
// machine or the real usage file.

#include "Services/DataUsage/NetworkUsageStore.h"
#include "Pages/DataUsage/DataUsageViewModel.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtQml>

#include <memory>

namespace DataUsageBench {

inline QTimeZone berlin()
{
    return QTimeZone("Europe/Berlin");
}

inline double midnight(const QDate &day)
{
    return UsageTime::fromDateTime(day.startOfDay(berlin()));
}

inline constexpr quint64 MB = 1'000'000;

// Two months of traffic up to the clock's day: Wi-Fi every day, Ethernet on
// weekdays, a VPN now and then; amounts vary from day to day.
inline QList<DailyUsage> twoMonths(const QDate &today)
{
    QList<DailyUsage> records;
    for (QDate day = today.addMonths(-2).addDays(1); day <= today; day = day.addDays(1)) {
        const int n = int(day.toJulianDay() % 97);
        DailyUsage d(midnight(day));
        d.downloadByInterface.insert(QStringLiteral("wlan0"), (600 + (n * 37) % 900) * MB);
        d.uploadByInterface.insert(QStringLiteral("wlan0"), (80 + (n * 53) % 160) * MB);
        if (day.dayOfWeek() <= 5) {
            d.downloadByInterface.insert(QStringLiteral("eth0"), (300 + (n * 71) % 700) * MB);
            d.uploadByInterface.insert(QStringLiteral("eth0"), (40 + (n * 29) % 90) * MB);
        }
        if (n % 4 == 0) {
            d.downloadByInterface.insert(QStringLiteral("wg0"), (50 + n * 3) * MB);
            d.uploadByInterface.insert(QStringLiteral("wg0"), (10 + n) * MB);
        }
        records.append(d);
    }
    return records;
}

class DataUsageTestBench : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:

    // A view model, owned by `owner`, over a store of its own holding
    // `history`: "empty", or "twoMonths" (about 2.6 GB a day up to today).
    // `capGB` above 0 sets the monthly cap.
    Q_INVOKABLE DataUsageViewModel *make(QObject *owner, const QString &history, double capGB = 0)
    {
        NetworkUsageStore::Options options;
        options.folder = m_folder.filePath(QString::number(++m_stores));
        options.clock = [] { return QDateTime(QDate(2026, 5, 20), QTime(12, 0), berlin()); };
        options.timeZone = berlin();

        DataUsageViewModel::Environment env;
        env.displayName = [](const QString &name) {
            if (name.startsWith(QLatin1String("wlan")))
                return QStringLiteral("Wi-Fi");
            if (name.startsWith(QLatin1String("eth")))
                return QStringLiteral("Ethernet");
            if (name.startsWith(QLatin1String("wg")))
                return QStringLiteral("VPN");
            return name.toUpper();
        };
        env.locale = QLocale(QLocale::English, QLocale::UnitedStates);

        auto *vm = new DataUsageViewModel(env, owner);
        QQmlEngine::setObjectOwnership(vm, QQmlEngine::CppOwnership);
        auto *store = new NetworkUsageStore(options, vm);
        UsageData data;
        if (history == QLatin1String("twoMonths"))
            data.dailyRecords = twoMonths(QDate(2026, 5, 20));
        if (capGB > 0)
            data.dataCapGB = capGB;
        store->setData(data);
        vm->setStore(store);
        return vm;
    }

    // Adds traffic on `name` to the last record (or a record for today when
    // there is none), as a recorded sample would, through the store alone.
    Q_INVOKABLE void addTraffic(DataUsageViewModel *vm, const QString &name, double down, double up)
    {
        NetworkUsageStore *store = vm ? vm->store() : nullptr;
        if (!store)
            return;
        UsageData data = store->data();
        if (data.dailyRecords.isEmpty())
            data.dailyRecords.append(DailyUsage(midnight(QDate(2026, 5, 20))));
        DailyUsage &last = data.dailyRecords.last();
        last.downloadByInterface[name] += quint64(down);
        last.uploadByInterface[name] += quint64(up);
        store->setData(data);
    }

private:
    QTemporaryDir m_folder;
    int m_stores = 0;
};

} // namespace DataUsageBench
