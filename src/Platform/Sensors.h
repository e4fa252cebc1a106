#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Processor temperature and fan speed from the kernel's sensor drivers under
// a sysfs root. Sources are tried in a fixed order and the first reading the
// caller accepts wins:
// temperature: the applesmc driver's sensors by key ("TCXC", "TC0P", "Th1H",
//   "Th0H", "Tp09", "Tp0P": its labels are the controller's keys), then
//   coretemp "Package id 0", then k10temp "Tctl" and "Tdie", then the thermal
//   zones of type x86_pkg_temp, then those of type cpu;
// fan: the applesmc driver's fan1 and fan2 (the controller's F0Ac and F1Ac),
//   then every other hwmon device's fan*_input in order.
class Sensors
{
public:
    explicit Sensors(QString sysRoot = QStringLiteral("/sys"));

    // Degrees Celsius of the first source whose reading `accept` takes, or
    // nullopt when there is none.
    std::optional<double> temperature(const std::function<bool(double)> &accept) const;

    // Revolutions per minute of the first fan whose reading `accept` takes,
    // or nullopt when there is none.
    std::optional<int> fanSpeed(const std::function<bool(int)> &accept) const;

    // The controller keys tried for the temperature, in order.
    static const QStringList &temperatureKeys();

private:
    struct Hwmon
    {
        QString dir;
        QString name;
    };
    QList<Hwmon> hwmons() const;
    QStringList appleSmcDirs(const QList<Hwmon> &all) const;

    QString m_sysRoot;
};
