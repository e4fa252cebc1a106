/*
 * Tests SystemInfoService's network readings with a fake clock and a fake interface list injected
 * through isolatedEnvironment. NetRig bundles a fixture tree, the fakes and a service built from
 * them; it can also point sysRoot at a sysfs-style fixture so Linux link kinds are classified.
 * Rate tests call getNetworkStats repeatedly. The first reading stores a baseline and reports
 * rates of zero; later readings divide the counter change by the time elapsed, but only after more
 * than 0.1 s. Other tests check which interfaces count toward the totals, which are listed by
 * getNetworkInterfaces, and how names are displayed. Each step sets the counters and moves the
 * clock before calling, because the service reads both during the call.
 */
#include "SystemInfoFakes.h"
#include "TestSupport.h"

#include "Platform/NetLinkKind.h"
#include "Services/System/SystemInfoService.h"

#include <QDir>

#include <gtest/gtest.h>

#include "Gate.h"

#include <atomic>
#include <chrono>
#include <thread>

using TestSupport::FixtureTree;
using Entry = NetInterfaces::Entry;

namespace {

// The service is created in the constructor body only after env is filled in, which is why it is
// held by pointer. As the last member it is destroyed first, before the fakes and the tree.
struct NetRig
{
    FixtureTree tree;
    FakeClock clock;
    FakeInterfaces interfaces;
    std::unique_ptr<SystemInfoService> service;

    // An empty sysRoot keeps whatever isolatedEnvironment set.
    explicit NetRig(const QString &sysRoot = {})
    {
        auto env = isolatedEnvironment(tree.path());
        env.clock = clock.function();
        env.interfaces = interfaces.source();
        if (!sysRoot.isEmpty())
            env.sysRoot = sysRoot;
        service = std::make_unique<SystemInfoService>(env);
    }
};

QString linuxSys()
{
    return TestSupport::fixturePath(QStringLiteral("systeminfo/interfaces/sys"));
}

// Sorted, so comparisons do not depend on the order in which the service returns interfaces.
QStringList names(const QList<SystemInfoService::InterfaceByteStats> &list)
{
    QStringList out;
    for (const auto &s : list)
        out << s.name;
    out.sort();
    return out;
}

} // namespace

TEST(NetworkRates, FirstCallStoresACallWithinATenthKeepsTheBaselineTheNextMeasuresTheWholeInterval)
{
    NetRig rig;
    rig.interfaces.set({FakeInterfaces::link("en0", 10'000, 2'000)});
    // Both rates are zero on this first reading, while the totals are simply the counters.
    EXPECT_EQ(rig.service->getNetworkStats(), (SystemInfoService::NetworkStats{0, 0, 10'000, 2'000}));

    rig.clock.advance(0.05);
    rig.interfaces.set({FakeInterfaces::link("en0", 12'000, 2'500)});
    // Only 0.05 s have passed, so the rates stay zero and the totals update. The baseline stays at
    // the first reading, so the next rate measures from it.
    EXPECT_EQ(rig.service->getNetworkStats(), (SystemInfoService::NetworkStats{0, 0, 12'000, 2'500}));

    rig.clock.advance(1.0); // 1.05 s after the stored reading
    rig.interfaces.set({FakeInterfaces::link("en0", 20'500, 3'050)});
    // 10,500 / 1.05 and 1,050 / 1.05, truncated.
    const auto s = rig.service->getNetworkStats();
    // 10,500 / 1.05 is 10,000 in exact arithmetic, but in floating point it may fall just short
    // and truncate to 9,999. Hence the exact expression here and the tolerance of 1 below.
    EXPECT_EQ(s.downloadSpeed, quint64(10'500 / 1.05));
    EXPECT_EQ(s.uploadSpeed, quint64(1'050 / 1.05));
    EXPECT_NEAR(double(s.downloadSpeed), 10'000, 1);

    // Exactly 0.1 s later is not "more than 0.1 s".
    rig.clock.advance(0.1);
    rig.interfaces.set({FakeInterfaces::link("en0", 30'000, 4'000)});
    // A gap of exactly 0.1 s is not enough, so the rate reads zero.
    EXPECT_EQ(rig.service->getNetworkStats().downloadSpeed, 0u);
}

TEST(NetworkRates, AWrappedCounterGivesRateZeroAndTheLowerSumBecomesTheBaseline)
{
    NetRig rig;
    rig.interfaces.set({FakeInterfaces::link("en0", 4'294'967'000u, 100)});
    rig.service->getNetworkStats();
    rig.clock.advance(1);
    rig.interfaces.set({FakeInterfaces::link("en0", 704, 300)}); // passed 4,294,967,295
    auto s = rig.service->getNetworkStats();
    // The download sum fell from 4,294,967,000 to 704, so its rate is zero. Upload rose from 100
    // to 300 in 1 s, giving 200: each direction is judged on its own.
    EXPECT_EQ(s.downloadSpeed, 0u);
    EXPECT_EQ(s.uploadSpeed, 200u);
    // After a wrap the total is still the raw sum of the new counters.
    EXPECT_EQ(s.totalDownload, 704u);
    rig.clock.advance(1);
    rig.interfaces.set({FakeInterfaces::link("en0", 1704, 300)});
    // 704 to 1,704 in 1 s gives 1,000, so the wrapped reading became the baseline.
    EXPECT_EQ(rig.service->getNetworkStats().downloadSpeed, 1000u);
}

TEST(NetworkRates, AClockSetBackStartsANewBaselineInsteadOfStallingTheRates)
{
    NetRig rig;
    rig.interfaces.set({FakeInterfaces::link("en0", 1000, 0)});
    rig.service->getNetworkStats();

    // The system clock goes back an hour: that call reports 0 ...
    rig.clock.advance(-3600);
    rig.interfaces.set({FakeInterfaces::link("en0", 2000, 0)});
    // Negative elapsed time gives a rate of zero and stores this reading as the new baseline.
    EXPECT_EQ(rig.service->getNetworkStats().downloadSpeed, 0u);
    // ... and the next one measures from it, not from an hour ahead.
    rig.clock.advance(2);
    rig.interfaces.set({FakeInterfaces::link("en0", 6000, 0)});
    // 2,000 to 6,000 over 2 s gives 2,000, measured from the reading taken after the clock went
    // back.
    EXPECT_EQ(rig.service->getNetworkStats().downloadSpeed, 2000u);
}

// Callers at once (the Monitor's pass, the shared state's refresh, the tray
// panel): one that waits for another's reading reads the counters only after
// it. Counters read before the wait would be older than the baseline the
// other leaves, would become the baseline in its place, and the next rate
// would count the bytes between the two again.
TEST(NetworkRates, ACallerWaitingForAnotherReadsTheCountersOnlyAfterIt)
{
    FixtureTree tree;
    FakeClock clock;
    FakeInterfaces interfaces;
    std::atomic<int> reads{0};
    Gate held;
    std::atomic<bool> holdNextClock{false};
    auto env = isolatedEnvironment(tree.path());
    // Counts every interface read, so the test can see exactly when each caller reads the
    // counters.
    env.interfaces = [source = interfaces.source(), &reads] {
        ++reads;
        return source();
    };
    // exchange makes the hold one-shot: only the first clock call after holdNextClock is set waits
    // at the gate.
    env.clock = [&] {
        if (holdNextClock.exchange(false))
            held.pass();
        return clock.now();
    };
    SystemInfoService service(env);
    interfaces.set({FakeInterfaces::link("en0", 0, 0)});
    service.getNetworkStats();
    // One read so far, and it set the baseline.
    ASSERT_EQ(reads.load(), 1);

    clock.advance(1);
    interfaces.set({FakeInterfaces::link("en0", 1000, 0)});
    holdNextClock = true;
    std::thread first([&] { service.getNetworkStats(); });
    // The first caller has read the counters (read 2) and is now held in its clock call.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return held.entered() == 1; }));
    SystemInfoService::NetworkStats second;
    std::thread secondCaller([&] { second = service.getNetworkStats(); });
    // However long the first takes, the second reads nothing meanwhile.
    EXPECT_FALSE(TestSupport::waitUntil([&] { return reads.load() > 2; }, std::chrono::milliseconds(300)));
    clock.advance(1);
    // The counters and clock move on while the first caller is still held, so only a read made
    // after it finishes can see 3,000.
    interfaces.set({FakeInterfaces::link("en0", 3000, 0)});
    held.open();
    first.join();
    secondCaller.join();
    // Three reads in all: the baseline, the first caller and the second caller, each exactly once.
    EXPECT_EQ(reads.load(), 3);
    EXPECT_EQ(second.totalDownload, 3000u);
}

TEST(NetworkRates, AnUnreadableOrEmptyListGivesZerosAndTouchesNoState)
{
    NetRig rig;
    rig.interfaces.fail();
    // A failed read returns all zeros and stores no baseline.
    EXPECT_EQ(rig.service->getNetworkStats(), SystemInfoService::NetworkStats{});
    rig.interfaces.set({});
    EXPECT_EQ(rig.service->getNetworkStats(), SystemInfoService::NetworkStats{});
    EXPECT_TRUE(rig.service->getNetworkStatsPerInterface().isEmpty());
    // An empty list also gives empty per-interface results and an empty interface list.
    EXPECT_TRUE(rig.service->getNetworkInterfaces().isEmpty());

    // Still the first read: it stores and reports rates 0.
    rig.clock.advance(5);
    rig.interfaces.set({FakeInterfaces::link("en0", 5000, 5000)});
    // Zero because this is still the first reading that stores anything, not a rate measured
    // against the failed reads.
    EXPECT_EQ(rig.service->getNetworkStats().downloadSpeed, 0u);
    rig.clock.advance(1);
    rig.interfaces.set({FakeInterfaces::link("en0", 6000, 5000)});
    // 5,000 to 6,000 in 1 s gives a rate of 1,000.
    EXPECT_EQ(rig.service->getNetworkStats().downloadSpeed, 1000u);
}

TEST(NetworkCounters, EachReadingLeavesOutItsOwnInterfaces)
{
    NetRig rig;
    QList<Entry> list;
    // Receive counters are powers of two (1, 2, 4 and so on up to 2,048), so any sum shows exactly
    // which links were counted; all twelve add up to 4,095.
    const QStringList all = {"lo0", "en0", "en1", "utun3", "bridge0", "awdl0", "llw0", "anpi0", "gif0", "stf0", "XHC20", "pdp_ip0"};
    quint32 n = 1;
    for (const QString &name : all) {
        list << FakeInterfaces::link(name, n, n * 2);
        n *= 2;
    }
    // An address entry carries no counters, a link entry without its record is skipped.
    list << FakeInterfaces::ipv4("en0", "10.0.0.2");
    Entry noRecord = FakeInterfaces::link("en5", 1'000'000, 1'000'000);
    noRecord.hasCounters = false;
    // en5 would add 1,000,000 if its counters were used, so the totals prove that both extra
    // entries are skipped.
    list << noRecord;
    rig.interfaces.set(list);

    // Totals: everything but lo0 (1), utun3 (8) and bridge0 (16).
    const auto s = rig.service->getNetworkStats();
    EXPECT_EQ(s.totalDownload, quint64(4095 - 1 - 8 - 16));
    // Each link's upload counter is twice its receive counter, so the upload total is twice the
    // receive total.
    EXPECT_EQ(s.totalUpload, 2 * quint64(4095 - 1 - 8 - 16));
    // Per interface: also not awdl, llw, anpi, gif, stf, XHC.
    EXPECT_EQ(names(rig.service->getNetworkStatsPerInterface()), QStringList({"en0", "en1", "pdp_ip0"}));
}

TEST(NetworkCounters, OnLinuxTheLoopbackTunnelsAndVirtualLinksCountNowhere)
{
    // The sysfs fixture lets the service classify each Linux link by its kind instead of by its
    // name.
    NetRig rig(linuxSys());
    rig.interfaces.set({
        FakeInterfaces::link("lo", 1, 1, IFF_UP | IFF_LOOPBACK),
        FakeInterfaces::link("eth0", 100, 10),
        FakeInterfaces::link("wlan0", 200, 20),
        FakeInterfaces::link("veth1a2b3c", 1000, 1000),
        FakeInterfaces::link("docker0", 2000, 2000),
        FakeInterfaces::link("tun0", 4000, 4000),
        FakeInterfaces::link("wg0", 8000, 8000),
        FakeInterfaces::link("eth0.100", 400, 40),
        FakeInterfaces::link("wwan0", 800, 80),
        FakeInterfaces::ipv4("eth0", "192.168.1.20"),
        FakeInterfaces::ipv4("docker0", "172.17.0.1"),
        FakeInterfaces::ipv4("tun0", "10.8.0.2"),
        FakeInterfaces::ipv4("lo", "127.0.0.1", IFF_UP | IFF_LOOPBACK),
    });
    const auto s = rig.service->getNetworkStats();
    // Only eth0, wlan0, the VLAN link eth0.100 and the cellular wwan0 count. Loopback, virtual and
    // tunnel links are dropped.
    EXPECT_EQ(s.totalDownload, 100u + 200 + 400 + 800);
    EXPECT_EQ(s.totalUpload, 10u + 20 + 40 + 80);

    const auto per = rig.service->getNetworkStatsPerInterface();
    EXPECT_EQ(names(per), QStringList({"eth0", "eth0.100", "wlan0", "wwan0"}));
    for (const auto &i : per) {
        if (i.name == QLatin1String("eth0")) {
            EXPECT_EQ(i, (SystemInfoService::InterfaceByteStats{"eth0", 100, 10}));
        }
    }

    QStringList listed;
    for (const auto &i : rig.service->getNetworkInterfaces())
        listed << i.name + QLatin1Char('=') + i.address;
    // The same four links are listed, and only eth0 has an address. The addresses on docker0, tun0
    // and lo do not bring those links back; a link without an address shows a dash.
    EXPECT_EQ(listed, QStringList({"eth0=192.168.1.20", "eth0.100=\u2014", "wlan0=\u2014", "wwan0=\u2014"}));
}

TEST(NetworkCounters, TheLastEntryOfANameWinsPerInterface)
{
    NetRig rig;
    Entry last = FakeInterfaces::link("en0", 30, 40);
    last.index = 5; // the kernel index travels with the counters
    rig.interfaces.set({FakeInterfaces::link("en0", 1, 2), last});
    const auto per = rig.service->getNetworkStatsPerInterface();
    ASSERT_EQ(per.size(), 1);
    // The second en0 entry replaces the first completely, including the kernel index 5.
    EXPECT_EQ(per[0], (SystemInfoService::InterfaceByteStats{"en0", 30, 40, 5}));
}

TEST(InterfaceList, UpInterfacesInTextOrderAtMostSixWithTheirAddressOrADash)
{
    NetRig rig;
    QList<Entry> list;
    // Nine up links in unsorted order, so the six-item cap and the text sort both have something
    // to act on.
    for (const char *name : {"en2", "en10", "en0", "en8", "en1", "en3", "en4", "en6", "en5"})
        list << FakeInterfaces::link(name, 0, 0);
    list << FakeInterfaces::ipv4("en10", "10.0.0.10") << FakeInterfaces::ipv4("en1", "0.0.0.0")
         << FakeInterfaces::ipv4("en0", "192.168.0.9") << FakeInterfaces::ipv4("en0", "192.168.0.10");
    rig.interfaces.set(list);

    QStringList listed;
    for (const auto &i : rig.service->getNetworkInterfaces()) {
        EXPECT_TRUE(i.isActive);
        listed << i.name + QLatin1Char('=') + i.address;
    }
    // en10 sorts before en2; a later address replaces an earlier one; 0.0.0.0 is no address.
    EXPECT_EQ(listed, QStringList({"en0=192.168.0.10", "en1=\u2014", "en10=10.0.0.10", "en2=\u2014", "en3=\u2014", "en4=\u2014"}));
}

// en0 is down although it has an address. lo0 and lo9 are loopback, and utun0 and bridge100 are
// left out by name. awdl0 is dropped only from the counters, so it is listed. en1 appears only as
// an address entry flagged up.
TEST(InterfaceList, DownLoopbackAndLeftOutNamesAreNotListed)
{
    NetRig rig;
    rig.interfaces.set({
        FakeInterfaces::link("en0", 0, 0, 0), FakeInterfaces::ipv4("en0", "10.1.1.1", 0), // down, with an address
        FakeInterfaces::link("lo0", 0, 0, IFF_UP | IFF_LOOPBACK),
        FakeInterfaces::link("lo9", 0, 0, IFF_UP | IFF_LOOPBACK),
        FakeInterfaces::link("utun0", 0, 0), FakeInterfaces::link("bridge100", 0, 0),
        FakeInterfaces::link("awdl0", 0, 0), // only the counters leave it out
        FakeInterfaces::ipv4("en1", "10.2.2.2"), // an address entry alone, flagged up
    });
    QStringList listed;
    for (const auto &i : rig.service->getNetworkInterfaces())
        listed << i.name + QLatin1Char('=') + i.address;
    EXPECT_EQ(listed, QStringList({"awdl0=\u2014", "en1=10.2.2.2"}));
}

TEST(InterfaceNames, DisplayNamesByNameAndByLinuxKind)
{
    // Linux names are resolved through the fixture's link kinds. A name that matches no rule and
    // no display kind comes back upper-cased, as docker0 and gone0 do.
    NetRig rig(linuxSys());
    const QList<std::pair<QString, QString>> cases = {
        {"en0", "Ethernet"}, // no Wi-Fi entry for it
        {"pdp_ip0", "Cellular"}, {"utun3", "VPN"}, {"ipsec0", "VPN"}, {"vlan0", "VLAN"},
        {"fw0", "FireWire"}, {"awdl0", "AWDL0"}, {"bridge0", "BRIDGE0"},
        {"eth0", "Ethernet"}, {"wlan0", "Wi-Fi"}, {"wlp2s0", "Wi-Fi"}, {"tun0", "VPN"}, {"wg0", "VPN"},
        {"eth0.100", "VLAN"}, {"wwan0", "Cellular"}, {"docker0", "DOCKER0"}, {"veth1a2b3c", "VETH1A2B3C"},
        {"lo", "LO"}, {"gone0", "GONE0"},
    };
    for (const auto &[name, display] : cases)
        EXPECT_EQ(rig.service->displayName(name), display) << name.toStdString();
}

TEST(InterfaceNames, LinkKindsOfTheFixtureAndOfThisMachine)
{
    const QString sys = linuxSys();
    EXPECT_EQ(classifyNetLink(sys, "lo"), NetLinkKind::Loopback);
    EXPECT_EQ(classifyNetLink(sys, "eth0"), NetLinkKind::Ethernet);
    EXPECT_EQ(classifyNetLink(sys, "wlan0"), NetLinkKind::Wireless);
    EXPECT_EQ(classifyNetLink(sys, "tun0"), NetLinkKind::Tunnel);
    EXPECT_EQ(classifyNetLink(sys, "wg0"), NetLinkKind::Tunnel);
    EXPECT_EQ(classifyNetLink(sys, "docker0"), NetLinkKind::Virtual);
    EXPECT_EQ(classifyNetLink(sys, "veth1a2b3c"), NetLinkKind::Virtual);
    EXPECT_EQ(classifyNetLink(sys, "eth0.100"), NetLinkKind::Vlan);
    EXPECT_EQ(classifyNetLink(sys, "wwan0"), NetLinkKind::Cellular);
    EXPECT_EQ(classifyNetLink(sys, "missing"), NetLinkKind::Unknown);
    // A name containing path parts resolves to Unknown, the same as a missing link.
    EXPECT_EQ(classifyNetLink(sys, "../net"), NetLinkKind::Unknown);

    // Captured from a virtual machine: a virtio NIC and two ifb links.
    const QString real = TestSupport::fixturePath(QStringLiteral("systeminfo/real-xeon-vm/sys"));
    EXPECT_EQ(classifyNetLink(real, "eth0"), NetLinkKind::Ethernet);
    EXPECT_EQ(classifyNetLink(real, "ifb0"), NetLinkKind::Virtual);
    EXPECT_EQ(classifyNetLink(real, "lo"), NetLinkKind::Loopback);
}

TEST(NetworkCounters, ALinksKindIsLookedUpAgainOnlyWhenItsIndexChangesOrAfterAMinute)
{
    FixtureTree sys;
    // A type, flags and uevent file plus a device directory make eth9 look like a hardware link in
    // this tree.
    sys.write("class/net/eth9/type", "1\n");
    sys.write("class/net/eth9/flags", "0x1003\n");
    sys.write("class/net/eth9/uevent", "INTERFACE=eth9\n");
    const QString device = sys.mkdir("class/net/eth9/device");
    NetRig rig(sys.path());
    const auto eth9 = [&](unsigned index) {
        Entry e = FakeInterfaces::link("eth9", 100, 10);
        e.index = index;
        rig.interfaces.set({e});
        return rig.service->getNetworkStats().totalDownload;
    };
    ASSERT_EQ(eth9(3), 100u); // a device: counted
    ASSERT_TRUE(QDir(device).removeRecursively()); // now a device-less link, left out

    const struct
    {
        double advance;
        unsigned index;
        quint64 total;
    } cases[] = {
        {1, 3, 100},  // same link, kind kept
        {1, 4, 0},    // re-created: looked up again
        {30, 4, 0},   // kept: still no device
    };
    // The same index 1 s later keeps the cached kind, so eth9 still counts. A new index forces a
    // fresh look-up, which finds no device, so the total is 0. Thirty seconds on with that index,
    // the cached result still holds.
    for (const auto &c : cases) {
        rig.clock.advance(c.advance);
        EXPECT_EQ(eth9(c.index), c.total) << c.index;
    }
    sys.mkdir("class/net/eth9/device");
    // Only 31 s have passed since the look-up at index 4, so the restored device is not seen yet.
    EXPECT_EQ(eth9(4), 0u) << "within a minute of the last look-up";
    rig.clock.advance(61);
    // More than a minute after that look-up, the kind is checked again, finds the device and
    // counts eth9.
    EXPECT_EQ(eth9(4), 100u) << "a minute on";
    rig.clock.advance(-3600);
    ASSERT_TRUE(QDir(device).removeRecursively());
    // The clock going back by an hour also forces a new look-up, which now finds no device again.
    EXPECT_EQ(eth9(4), 0u) << "a clock set back";
}

TEST(NetworkRates, OneReadingForBothGivesWhatTheTwoCallsGive)
{
    NetRig one, two;
    for (NetRig *rig : {&one, &two}) {
        rig->interfaces.set({FakeInterfaces::link("en0", 1000, 100), FakeInterfaces::ipv4("en0", "10.0.0.2"),
                             FakeInterfaces::link("en1", 0, 0, 0)});
    }
    // Round 0 compares first readings, where the rates are zero. Round 1 compares rates over 2 s:
    // (5,000 − 1,000) / 2 = 2,000 down and (300 − 100) / 2 = 100 up. getNetwork must match what
    // the two separate calls give on the twin rig.
    for (int round = 0; round < 2; ++round) {
        const SystemInfoService::Network both = one.service->getNetwork();
        EXPECT_EQ(both.stats, two.service->getNetworkStats()) << round;
        EXPECT_EQ(both.interfaces, two.service->getNetworkInterfaces()) << round;
        for (NetRig *rig : {&one, &two}) {
            rig->clock.advance(2);
            // The down en1 from the first round has been removed, so the interface lists are also
            // compared after a link disappears.
            rig->interfaces.set({FakeInterfaces::link("en0", 5000, 300), FakeInterfaces::ipv4("en0", "10.0.0.2")});
        }
    }
}
