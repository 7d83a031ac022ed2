/*
 * Tests TCP port lookup and the peer allow list. servicePort takes a service's port from its
 * setting or its default, adds the PDV_PORT_OFFSET environment value, and gives -1 when the result
 * is out of range or the setting is not a number. terminalPort maps terminals 1 to 5.
 * PeerAllowList parses address and network entries, reports bad ones and tests peer addresses;
 * fromSettings reads it from the ini file. OffsetGuard sets or clears the offset for one scope and
 * puts back the earlier value.
 */
#include <gtest/gtest.h>
#include <QFile>

#include "platform/inisettings.h"
#include "platform/tcpports.h"
#include "support/temp_root.h"

namespace {
// The member initializers run before the constructor body, so the earlier value is captured before
// it is changed. A null array clears the variable, while a non-null one sets it.
struct OffsetGuard {
    QByteArray old = qgetenv("PDV_PORT_OFFSET");
    bool had = qEnvironmentVariableIsSet("PDV_PORT_OFFSET");
    explicit OffsetGuard(const QByteArray &v) {
        if (v.isNull())
            qunsetenv("PDV_PORT_OFFSET");
        else
            qputenv("PDV_PORT_OFFSET", v);
    }
    ~OffsetGuard() {
        if (had)
            qputenv("PDV_PORT_OFFSET", old);
        else
            qunsetenv("PDV_PORT_OFFSET");
    }
};
}  // namespace

class TcpPortsTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        // Removing the ini file makes every service read its default. The ASSERT also fails if the
        // file was not there.
        ASSERT_TRUE(QFile::remove(IniSettings::filePath()));  // no service moved to any free port
    }
};

TEST_F(TcpPortsTest, DefaultsAreTheSystemPorts) {
    OffsetGuard none{QByteArray()};
    const std::pair<TcpService, int> expected[] = {
        {TcpService::Terminal1, 100},    {TcpService::Terminal2, 200},        {TcpService::Terminal3, 300},
        {TcpService::Terminal4, 400},    {TcpService::KitchenDisplay, 500},   {TcpService::Validator, 600},
        {TcpService::SocketReset, 9091}, {TcpService::PassengerCount, 19091},
    };
    for (const auto &[service, port] : expected) {
        EXPECT_EQ(servicePort(service), port) << servicePortKey(service).toStdString();
        EXPECT_EQ(defaultServicePort(service), port);
    }
    // Terminal 5 shares the kitchen display's port. Numbers outside 1 to 5 give -1.
    EXPECT_EQ(terminalPort(5), 500);
    EXPECT_EQ(terminalPort(0), -1);
    EXPECT_EQ(terminalPort(6), -1);
}

// A setting of 2200 plus an offset of 30000 gives 32200. The offset also moves services with no
// setting (600 becomes 30600), and defaultServicePort ignores both.
TEST_F(TcpPortsTest, SettingAndOffsetMoveThePort) {
    IniSettings::setValue(servicePortKey(TcpService::Terminal2), 2200);
    OffsetGuard offset{"30000"};
    EXPECT_EQ(servicePort(TcpService::Terminal2), 32200);
    EXPECT_EQ(servicePort(TcpService::Validator), 30600);
    EXPECT_EQ(terminalPort(1), 30100);
    EXPECT_EQ(defaultServicePort(TcpService::Terminal2), 200);
}

TEST_F(TcpPortsTest, PortOutOfRangeOrGarbageIsInvalid) {
    {
        OffsetGuard offset{"60000"};
        // 19091 + 60000 = 79091, past 65535, so the port is invalid.
        EXPECT_EQ(servicePort(TcpService::PassengerCount), -1);  // 79091
    }
    OffsetGuard none{QByteArray()};
    IniSettings::setValue(servicePortKey(TcpService::Terminal1), "cem");
    EXPECT_EQ(servicePort(TcpService::Terminal1), -1);
}

// The default admits loopback, 10/8, 172.16/12 and 192.168/16, also in IPv4-mapped form. Public,
// link-local, documentation and unspecified addresses are refused. Both edges of 172.16/12 are
// checked.
TEST(PeerAllowList, DefaultAcceptsLoopbackAndLanOnly) {
    const PeerAllowList list = PeerAllowList::parse(PeerAllowList::defaultText());
    const std::pair<const char *, bool> cases[] = {
        {"127.0.0.1", true},          {"127.5.6.7", true},       {"::1", true},
        {"10.1.2.3", true},           {"172.16.0.1", true},      {"172.31.255.255", true},
        {"172.32.0.1", false},        {"172.15.255.255", false}, {"192.168.1.50", true},
        {"192.169.0.1", false},       {"8.8.8.8", false},        {"203.0.113.9", false},
        {"::ffff:192.168.0.7", true}, {"::ffff:8.8.8.8", false}, {"::ffff:127.0.0.1", true},
        {"2001:db8::1", false},       {"fe80::1", false},        {"::", false},
    };
    for (const auto &[address, allowed] : cases)
        EXPECT_EQ(list.allows(QHostAddress(QString::fromLatin1(address))), allowed) << address;
}

// Entries may be separated by semicolons, commas or spaces. Bad entries, such as a /99 prefix on
// IPv4, are listed and skipped while the rest still parse. A mapped /112 acts as an IPv4 /16 (112
// − 96). An empty list admits nothing, loopback included.
TEST(PeerAllowList, ParsesSingleAddressesAndReportsBadEntries) {
    QStringList rejected;
    const PeerAllowList list = PeerAllowList::parse(
        "192.168.0.20; 2001:db8::/32 ,bogus 10.0.0.0/99 ::ffff:172.20.0.0/112", &rejected);
    EXPECT_EQ(rejected, QStringList({"bogus", "10.0.0.0/99"}));
    EXPECT_TRUE(list.allows(QHostAddress("192.168.0.20")));
    EXPECT_FALSE(list.allows(QHostAddress("192.168.0.21")));
    EXPECT_TRUE(list.allows(QHostAddress("2001:db8:1::5")));
    EXPECT_TRUE(list.allows(QHostAddress("172.20.9.9")));  // a mapped network is its IPv4 network
    EXPECT_FALSE(list.allows(QHostAddress("172.21.0.1")));
    EXPECT_FALSE(list.allows(QHostAddress("10.0.0.1")));

    EXPECT_TRUE(PeerAllowList::parse("").isEmpty());
    EXPECT_FALSE(PeerAllowList::parse("").allows(QHostAddress("127.0.0.1")));
}

class PeerAllowListSettings : public TempRootTest {};

// Before anything is stored, fromSettings admits a LAN address as the default list does. A stored
// list replaces the default entirely, so loopback is then refused.
TEST_F(PeerAllowListSettings, ReadsListFromIni) {
    EXPECT_TRUE(PeerAllowList::fromSettings().allows(QHostAddress("192.168.3.4")));
    // Written unquoted, QSettings hands back a list; both shapes read the same.
    IniSettings::setValue(PeerAllowList::settingsKey(), QStringList{"10.9.0.0/16", "::1"});
    const PeerAllowList list = PeerAllowList::fromSettings();
    EXPECT_TRUE(list.allows(QHostAddress("10.9.1.1")));
    EXPECT_TRUE(list.allows(QHostAddress("::1")));
    EXPECT_FALSE(list.allows(QHostAddress("192.168.3.4")));
    EXPECT_FALSE(list.allows(QHostAddress("127.0.0.1")));
}
