/*
 * Finds a processor temperature and a fan speed by reading hwmon and thermal sysfs folders under a
 * configurable root. Each reader lists the hwmon devices in the kernel's numeric order with their
 * driver names, then tries applesmc attributes before other drivers. It returns the first value
 * the caller's predicate accepts. A missing or unparsable file only moves the search on to the
 * next source. Nothing is cached; each call scans the folders again.
 */
#include "Platform/Sensors.h"

#include "Platform/KernelFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// "hwmon10" after "hwmon9": the kernel's numbering, not text order.
int trailingNumber(const QString &name)
{
    // Walks back over the trailing digits and parses them: "hwmon10" leaves "10" and gives 10. A
    // name ending in no digit parses an empty string, fails and gives -1.
    qsizetype i = name.size();
    while (i > 0 && name.at(i - 1).isDigit())
        --i;
    bool ok = false;
    const int n = name.mid(i).toInt(&ok);
    return ok ? n : -1;
}

QStringList numberedEntries(const QString &dir, const QString &prefix)
{
    QStringList names = QDir(dir).entryList({prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    // Drops names with no trailing number before sorting on that number.
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString &n) { return trailingNumber(n) < 0; }), names.end());
    // Numeric rather than text order puts hwmon2 before hwmon10. The sort is stable, so equal
    // numbers keep the listing's order.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return trailingNumber(a) < trailingNumber(b); });
    return names;
}

// Attributes sit in the hwmon folder itself, or on older kernels in its device.
QStringList attributeDirs(const QString &hwmonDir)
{
    // The hwmon folder comes first, so its own attributes win over the device's when both have
    // them.
    return {hwmonDir, hwmonDir + QStringLiteral("/device")};
}

// The input of the temp*_label whose text is `label`, in milli-degrees.
std::optional<qint64> temperatureByLabel(const QString &dir, const QString &label)
{
    const QStringList labels = QDir(dir).entryList({QStringLiteral("temp*_label")}, QDir::Files | QDir::System);
    QStringList sorted = labels;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        // Sorts by sensor index: "temp12_label" without "temp" is "12_label", whose first section
        // gives 12. A name with no number parses as 0 and sorts first.
        return a.mid(4).section(QLatin1Char('_'), 0, 0).toInt() < b.mid(4).section(QLatin1Char('_'), 0, 0).toInt();
    });
    for (const QString &file : sorted) {
        const auto text = KernelFile::readLine(dir + QLatin1Char('/') + file);
        if (!text || QString::fromUtf8(*text) != label)
            continue;
        // Swaps the "label" suffix for "input": "temp3_label" (11 characters) keeps its first 6,
        // "temp3_", which gives "temp3_input".
        const QString input = file.left(file.size() - int(qstrlen("label"))) + QStringLiteral("input");
        // A matching label with an unreadable input does not end the search; later sensors with
        // the same label are still tried.
        if (auto v = KernelFile::readInteger(dir + QLatin1Char('/') + input))
            return v;
    }
    return std::nullopt;
}

QStringList fanInputs(const QString &dir)
{
    QStringList inputs = QDir(dir).entryList({QStringLiteral("fan*_input")}, QDir::Files | QDir::System);
    std::stable_sort(inputs.begin(), inputs.end(), [](const QString &a, const QString &b) {
        // Same numeric order as the labels: "fan2_input" gives "2_input", so fan2 comes before
        // fan10.
        return a.mid(3).section(QLatin1Char('_'), 0, 0).toInt() < b.mid(3).section(QLatin1Char('_'), 0, 0).toInt();
    });
    return inputs;
}

} // namespace

Sensors::Sensors(QString sysRoot)
    : m_sysRoot(std::move(sysRoot))
{
}

const QStringList &Sensors::temperatureKeys()
{
    static const QStringList keys = {QStringLiteral("TCXC"), QStringLiteral("TC0P"), QStringLiteral("Th1H"),
                                     QStringLiteral("Th0H"), QStringLiteral("Tp09"), QStringLiteral("Tp0P")};
    return keys;
}

QList<Sensors::Hwmon> Sensors::hwmons() const
{
    const QString base = m_sysRoot + QStringLiteral("/class/hwmon");
    QList<Hwmon> out;
    for (const QString &entry : numberedEntries(base, QStringLiteral("hwmon"))) {
        const QString dir = base + QLatin1Char('/') + entry;
        QString name;
        for (const QString &d : attributeDirs(dir)) {
            // The first folder with a readable name file wins. With none, the device is still
            // listed under an empty name, so its fans are still scanned.
            if (auto n = KernelFile::readLine(d + QStringLiteral("/name"))) {
                name = QString::fromUtf8(*n);
                break;
            }
        }
        out.append({dir, name});
    }
    return out;
}

QStringList Sensors::appleSmcDirs(const QList<Hwmon> &all) const
{
    QStringList dirs;
    for (const Hwmon &h : all) {
        if (h.name == QLatin1String("applesmc"))
            dirs += attributeDirs(h.dir);
    }
    // Kernels before hwmon registration kept the attributes on the platform device.
    if (dirs.isEmpty()) {
        // Consulted only when no hwmon device is named applesmc.
        const QString platform = m_sysRoot + QStringLiteral("/devices/platform/applesmc.768");
        if (QFileInfo(platform).isDir())
            dirs << platform;
    }
    return dirs;
}

std::optional<double> Sensors::temperature(const std::function<bool(double)> &accept) const
{
    // Converts milli-degrees to degrees, for example 45500 to 45.5. It gives nothing when the
    // reading is missing or `accept` rejects it, so a rejected source only moves the search on.
    const auto tryMilli = [&](std::optional<qint64> milli) -> std::optional<double> {
        if (!milli)
            return std::nullopt;
        const double celsius = double(*milli) / 1000.0;
        if (accept(celsius))
            return celsius;
        return std::nullopt;
    };

    const QList<Hwmon> all = hwmons();
    const QStringList smc = appleSmcDirs(all);
    // Keys are the outer loop: an earlier key found in any applesmc folder beats a later key,
    // whatever the folder order.
    for (const QString &key : temperatureKeys()) {
        for (const QString &dir : smc) {
            if (auto v = tryMilli(temperatureByLabel(dir, key)))
                return v;
        }
    }

    // Searches every hwmon device of that driver, in numeric order, in both of its attribute
    // folders.
    const auto byDriver = [&](const QString &driver, const QString &label) -> std::optional<double> {
        for (const Hwmon &h : all) {
            if (h.name != driver)
                continue;
            for (const QString &dir : attributeDirs(h.dir)) {
                if (auto v = tryMilli(temperatureByLabel(dir, label)))
                    return v;
            }
        }
        return std::nullopt;
    };
    if (auto v = byDriver(QStringLiteral("coretemp"), QStringLiteral("Package id 0")))
        return v;
    // Tctl is sought on every k10temp device before Tdie is tried on any.
    if (auto v = byDriver(QStringLiteral("k10temp"), QStringLiteral("Tctl")))
        return v;
    if (auto v = byDriver(QStringLiteral("k10temp"), QStringLiteral("Tdie")))
        return v;

    const QString thermal = m_sysRoot + QStringLiteral("/class/thermal");
    const QStringList zones = numberedEntries(thermal, QStringLiteral("thermal_zone"));
    // Tries zones in numeric order. A zone whose type is unreadable, or whose temp is missing or
    // rejected, is skipped.
    const auto zoneOfType = [&](const std::function<bool(const QByteArray &)> &matches) -> std::optional<double> {
        for (const QString &zone : zones) {
            const QString dir = thermal + QLatin1Char('/') + zone;
            const auto type = KernelFile::readLine(dir + QStringLiteral("/type"));
            if (!type || !matches(*type))
                continue;
            if (auto v = tryMilli(KernelFile::readInteger(dir + QStringLiteral("/temp"))))
                return v;
        }
        return std::nullopt;
    };
    if (auto v = zoneOfType([](const QByteArray &t) { return t == "x86_pkg_temp"; }))
        return v;
    // Boards name the processor's zone "cpu", "cpu-thermal" or "cpu_thermal".
    return zoneOfType([](const QByteArray &t) {
        // The separator after the prefix keeps names like "cpufreq" out.
        return t == "cpu" || t.startsWith("cpu-") || t.startsWith("cpu_");
    });
}

std::optional<int> Sensors::fanSpeed(const std::function<bool(int)> &accept) const
{
    const auto tryRpm = [&](const QString &path) -> std::optional<int> {
        const auto rpm = KernelFile::readInteger(path);
        // A reading outside int's range counts as no reading instead of being truncated by the
        // cast.
        if (!rpm || *rpm < std::numeric_limits<int>::min() || *rpm > std::numeric_limits<int>::max())
            return std::nullopt;
        if (accept(int(*rpm)))
            return int(*rpm);
        return std::nullopt;
    };

    const QList<Hwmon> all = hwmons();
    const QStringList smc = appleSmcDirs(all);
    // fan1 is tried in every applesmc folder before fan2 is tried in any.
    for (const QString &input : {QStringLiteral("fan1_input"), QStringLiteral("fan2_input")}) {
        for (const QString &dir : smc) {
            if (auto v = tryRpm(dir + QLatin1Char('/') + input))
                return v;
        }
    }
    for (const Hwmon &h : all) {
        // applesmc devices are left out here; only their fan1 and fan2 above are read.
        if (h.name == QLatin1String("applesmc"))
            continue;
        for (const QString &dir : attributeDirs(h.dir)) {
            for (const QString &input : fanInputs(dir)) {
                if (auto v = tryRpm(dir + QLatin1Char('/') + input))
                    return v;
            }
        }
    }
    return std::nullopt;
}
