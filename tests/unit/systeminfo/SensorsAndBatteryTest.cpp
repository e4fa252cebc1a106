/*
 * Checks that SystemInfoService takes temperature, fan speed and battery figures from a
 * sysfs-style tree under a chosen root, in a fixed order of sources, and that it drops readings
 * outside its acceptance windows. Each test builds a service over either a stored fixture tree or
 * a FixtureTree written on the spot. serviceOn points the service's sys root at that tree inside
 * an otherwise isolated environment, so nothing of the real machine is read. Values are written
 * the way sysfs gives them: millidegrees for temperatures, rpm for fans and µAh or µWh for
 * batteries, one number per file with a trailing newline. A new service is built for every
 * reading, so no cached state carries from one case to the next.
 */
#include "SystemInfoFakes.h"
#include "TestSupport.h"

#include "Platform/Battery.h"
#include "Platform/Sensors.h"
#include "Services/System/SystemInfoService.h"

#include <gtest/gtest.h>

using TestSupport::FixtureTree;

namespace {

// isolatedEnvironment sets sysRoot to root + "/sys", so it is overwritten here. Without that, the
// service would read sysRoot/sys, which the fixture trees passed in do not contain.
SystemInfoService serviceOn(const QString &sysRoot)
{
    auto env = isolatedEnvironment(sysRoot);
    env.sysRoot = sysRoot;
    return SystemInfoService(env);
}

// For example, "applesmc" gives the fixture path systeminfo/applesmc/sys.
QString fixtureSys(const char *name)
{
    return TestSupport::fixturePath(QStringLiteral("systeminfo/%1/sys").arg(QLatin1String(name)));
}

} // namespace

TEST(Sensors, AnAppleControllerIsReadByKeyBeforeAnyOtherSensor)
{
    // TCXC is absent, so TC0P (52.25) wins over TA0P, TB0T and the coretemp
    // package; the first fan reads 0, so the second one is taken.
    SystemInfoService service = serviceOn(fixtureSys("applesmc"));
    EXPECT_EQ(service.getTemperature(), std::optional<double>(52.25));
    EXPECT_EQ(service.getFanSpeed(), std::optional<int>(1998));
}

TEST(Sensors, WithoutTheControllerTheCoretempPackageSensorIsUsed)
{
    SystemInfoService service = serviceOn(fixtureSys("coretemp-only"));
    EXPECT_EQ(service.getTemperature(), std::optional<double>(64.0));
    EXPECT_EQ(service.getFanSpeed(), std::nullopt);
}

TEST(Sensors, ThisMachineHasNoSensorsAndNoBattery)
{
    // A stored tree with no usable sensor and no battery: every reading falls back to its empty
    // result.
    SystemInfoService service = serviceOn(fixtureSys("real-xeon-vm"));
    EXPECT_EQ(service.getTemperature(), std::nullopt);
    EXPECT_EQ(service.getFanSpeed(), std::nullopt);
    // The result when no machine battery is found: level 100, not charging, zero hours.
    EXPECT_EQ(service.getBatteryInfo(), (SystemInfoService::BatteryInfo{100, false, 0}));
}

TEST(Sensors, TheAcceptanceWindowsAreStrictForTemperatureAndInclusiveForFans)
{
    struct Case
    {
        // Millidegrees, divided by 1000 for the reading, so 20004 gives 20.004.
        qint64 smcMilli;   // applesmc TC0P
        std::optional<double> expected;
    };
    // A coretemp package at 70 °C stands behind the controller: a rejected
    // controller value falls through to it.
    const QList<Case> temperatures = {
        {20000, 70.0}, {20004, 20.004}, {119999, 119.999}, {120000, 70.0}, {-5000, 70.0},
    };
    for (const Case &c : temperatures) {
        // A new tree for every case, so files from the previous case cannot linger.
        FixtureTree tree;
        tree.write("sys/class/hwmon/hwmon0/name", "applesmc\n");
        tree.write("sys/class/hwmon/hwmon0/temp1_label", "TC0P\n");
        tree.write("sys/class/hwmon/hwmon0/temp1_input", QByteArray::number(c.smcMilli) + '\n');
        tree.write("sys/class/hwmon/hwmon1/name", "coretemp\n");
        tree.write("sys/class/hwmon/hwmon1/temp1_label", "Package id 0\n");
        tree.write("sys/class/hwmon/hwmon1/temp1_input", "70000\n");
        EXPECT_EQ(serviceOn(tree.filePath("sys")).getTemperature(), c.expected) << c.smcMilli;
    }

    // Controller fans are kept from 1 to 19999 rpm inclusive; 0, -1 and 20000 fall through to the
    // second chip's 900.
    const QList<std::pair<qint64, std::optional<int>>> fans = {
        {0, 900}, {1, 1}, {19999, 19999}, {20000, 900}, {-1, 900},
    };
    for (const auto &[rpm, expected] : fans) {
        FixtureTree tree;
        tree.write("sys/class/hwmon/hwmon0/name", "applesmc\n");
        tree.write("sys/class/hwmon/hwmon0/fan1_input", QByteArray::number(rpm) + '\n');
        tree.write("sys/class/hwmon/hwmon2/name", "thinkpad\n");
        tree.write("sys/class/hwmon/hwmon2/fan1_input", "900\n");
        EXPECT_EQ(serviceOn(tree.filePath("sys")).getFanSpeed(), expected) << rpm;
    }
}

TEST(Sensors, OtherSourcesInTheirOrder)
{
    // k10temp: Tctl before Tdie; thermal zones: x86_pkg_temp before cpu, and
    // hwmon10 after hwmon9 (the kernel's numbering, not text order).
    FixtureTree tree;
    // hwmon10 and temp2 are written before hwmon9 and temp1, so the order in which the files were
    // created gives no hint; only the service's own ordering decides.
    tree.write("sys/class/hwmon/hwmon10/name", "k10temp\n");
    tree.write("sys/class/hwmon/hwmon10/temp2_label", "Tdie\n");
    tree.write("sys/class/hwmon/hwmon10/temp2_input", "51000\n");
    tree.write("sys/class/hwmon/hwmon10/temp1_label", "Tctl\n");
    tree.write("sys/class/hwmon/hwmon10/temp1_input", "58500\n");
    tree.write("sys/class/hwmon/hwmon10/fan1_input", "1500\n");
    tree.write("sys/class/hwmon/hwmon9/name", "nct6775\n");
    // fan2 (700) wins over fan10 (800) and over hwmon10's 1500. Chips and fans go by number,
    // whereas text order would put fan10 and hwmon10 first.
    tree.write("sys/class/hwmon/hwmon9/fan2_input", "700\n");
    tree.write("sys/class/hwmon/hwmon9/fan10_input", "800\n");
    tree.write("sys/class/thermal/thermal_zone0/type", "cpu-thermal\n");
    tree.write("sys/class/thermal/thermal_zone0/temp", "45000\n");
    tree.write("sys/class/thermal/thermal_zone1/type", "x86_pkg_temp\n");
    tree.write("sys/class/thermal/thermal_zone1/temp", "47000\n");
    const QString sys = tree.filePath("sys");
    // Tctl's 58500 millidegrees gives 58.5.
    EXPECT_EQ(serviceOn(sys).getTemperature(), std::optional<double>(58.5));
    EXPECT_EQ(serviceOn(sys).getFanSpeed(), std::optional<int>(700));

    // A Tctl of 0 is outside the window, so Tdie's 51000 is used.
    tree.write("sys/class/hwmon/hwmon10/temp1_input", "0\n");
    EXPECT_EQ(serviceOn(sys).getTemperature(), std::optional<double>(51.0));
    // Once the chip is no longer named k10temp, its sensors count for nothing and the thermal
    // zones take over.
    tree.write("sys/class/hwmon/hwmon10/name", "other\n");
    EXPECT_EQ(serviceOn(sys).getTemperature(), std::optional<double>(47.0));
    // An unparseable x86_pkg_temp zone is skipped, leaving the cpu-thermal zone.
    tree.write("sys/class/thermal/thermal_zone1/temp", "not a number\n");
    EXPECT_EQ(serviceOn(sys).getTemperature(), std::optional<double>(45.0));
    // acpitz is not one of the zone types that is read, so no source is left at all.
    tree.write("sys/class/thermal/thermal_zone0/type", "acpitz\n");
    EXPECT_EQ(serviceOn(sys).getTemperature(), std::nullopt);
}

TEST(Battery, AChargingLaptopBatteryAndNoneAtAll)
{
    // 4,000,000 of 5,000,000 µAh, charging at 2,000,000 µA: half an hour to
    // full. The mouse's battery beside it is not the machine's.
    EXPECT_EQ(serviceOn(fixtureSys("battery")).getBatteryInfo(), (SystemInfoService::BatteryInfo{80, true, 0.5}));
    // A root holding nothing at all gives the same default as a machine without a battery.
    FixtureTree empty;
    EXPECT_EQ(serviceOn(empty.path()).getBatteryInfo(), (SystemInfoService::BatteryInfo{100, false, 0}));
}

TEST(Battery, LevelAndTimeFromWhicheverFiguresTheDriverGives)
{
    struct Case
    {
        // File names and contents under BAT1; each content gets a trailing newline when written.
        QList<std::pair<const char *, const char *>> files;
        SystemInfoService::BatteryInfo expected;
    };
    // In the first case the energy figures alone would give 10 % and 10/1 = 10 h; the expected 80
    // and 1.5 (5400 / 3600) show that capacity and the kernel's estimate are used instead.
    const QList<Case> cases = {
        // capacity wins; the kernel's own estimate (seconds) wins over the draw.
        {{{"capacity", "80"}, {"energy_now", "10"}, {"energy_full", "100"}, {"status", "Discharging"},
          {"time_to_empty_now", "5400"}, {"power_now", "1"}},
         {80, false, 1.5}},
        // Energy over power: 30 Wh at 15 W is 2 h to empty.
        {{{"energy_now", "30000000"}, {"energy_full", "60000000"}, {"power_now", "15000000"}, {"status", "Discharging"}},
         {50, false, 2.0}},
        // Charging: time to full from the missing energy.
        {{{"energy_now", "30000000"}, {"energy_full", "60000000"}, {"power_now", "10000000"}, {"status", "Charging"}},
         {50, true, 3.0}},
        // Full and idle: no draw, no time; a zero full value leaves the level at 100.
        {{{"energy_now", "5"}, {"energy_full", "0"}, {"power_now", "0"}, {"status", "Full"}}, {100, false, 0}},
        // Nothing but the type.
        {{}, {100, false, 0}},
    };
    for (const Case &c : cases) {
        FixtureTree tree;
        // Every case writes the type, so BAT1 counts as a battery even when it has no other file.
        tree.write("sys/class/power_supply/BAT1/type", "Battery\n");
        for (const auto &[name, value] : c.files)
            tree.write(QStringLiteral("sys/class/power_supply/BAT1/") + QLatin1String(name), QByteArray(value) + '\n');
        // The number of files is printed on failure, which tells the cases apart.
        EXPECT_EQ(serviceOn(tree.filePath("sys")).getBatteryInfo(), c.expected) << c.files.size();
    }

    // A battery whose scope is Device belongs to an attached device, so Battery::read reports none
    // even though it has a capacity.
    FixtureTree deviceOnly;
    deviceOnly.write("sys/class/power_supply/hid-battery/type", "Battery\n");
    deviceOnly.write("sys/class/power_supply/hid-battery/scope", "Device\n");
    deviceOnly.write("sys/class/power_supply/hid-battery/capacity", "20\n");
    EXPECT_FALSE(Battery::read(deviceOnly.filePath("sys")));
}
