/*
 * Checks how IPFRM builds its list of reachable IPv4 addresses and its host name from an
 * AddressSource. A FakeSource stands in for the machine, and LookupOn hands it to IPFRM, which
 * reads it once when constructed. Entries then reads the result back index by index. The tests
 * cover: outside addresses in the order the source gives them, loopback only as a fallback, an
 * "<error>" entry when nothing qualifies, and a fresh read only on Process. The last test builds
 * its own expectation from Qt's interface listing and compares it with a default-constructed
 * IPFRM.
 */
#include "net/AddressLookup.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <set>

namespace {

using zolu::InterfaceAddress;
using zolu::IPFRM;
using Addresses = std::optional<std::vector<InterfaceAddress>>;

// A machine whose interfaces the test decides; the list can change between
// lookups.
struct FakeSource : zolu::AddressSource {
    std::optional<std::string> name;
    // Held through a shared_ptr so the test keeps a handle after the source is moved into IPFRM,
    // and can swap the list between lookups.
    std::shared_ptr<Addresses> interfaces;
    std::optional<std::string> HostName() override { return name; }
    Addresses Interfaces() override { return *interfaces; }
};

// Walks indices 0 to ReturnIPcount()-1, so the vector holds exactly what IPFRM reports, in its
// order.
std::vector<std::string> Entries(const IPFRM& lookup) {
    std::vector<std::string> out;
    for (int i = 0; i < lookup.ReturnIPcount(); ++i)
        out.push_back(lookup.ReturnSpecificIP(i));
    return out;
}

// The default name "box" keeps host-name handling out of the address tests. Ownership of the
// source passes to IPFRM.
IPFRM LookupOn(Addresses interfaces, std::optional<std::string> name = "box") {
    auto source = std::make_unique<FakeSource>();
    source->name = std::move(name);
    source->interfaces = std::make_shared<Addresses>(std::move(interfaces));
    return IPFRM(std::move(source));
}

// As the cases use them, the third flag marks an interface up and the fourth marks it loopback.
const InterfaceAddress kLo{"lo", {127, 0, 0, 1}, true, true};
const InterfaceAddress kEth{"eth0", {192, 168, 1, 20}, true, false};
const InterfaceAddress kWlan{"wlan0", {10, 0, 0, 5}, true, false};
const InterfaceAddress kDown{"docker0", {172, 17, 0, 1}, false, false};

TEST(AddressLookup, ListsWhatFriendsCanReach) {
    struct Case {
        const char* name;
        Addresses interfaces;
        std::vector<std::string> expected;
    };
    // The alias repeats eth0's address under another name and must not add a second entry. The
    // all-zero address of eth1 must not appear at all.
    const InterfaceAddress alias{"eth0:1", {192, 168, 1, 20}, true, false};
    const InterfaceAddress unset{"eth1", {0, 0, 0, 0}, true, false};
    const Case cases[] = {
        {"system cannot list", std::nullopt, {"<error>"}},
        {"no interface at all", std::vector<InterfaceAddress>{}, {"<error>"}},
        {"nothing up", std::vector{kDown, InterfaceAddress{"lo", {127, 0, 0, 1}, false, true}}, {"<error>"}},
        {"loopback only", std::vector{kLo, kDown}, {"127.0.0.1"}},
        {"several, in the system's order",
         std::vector{kLo, kEth, kDown, kWlan, alias, unset},
         {"192.168.1.20", "10.0.0.5"}},
        {"order kept as given", std::vector{kWlan, kEth}, {"10.0.0.5", "192.168.1.20"}},
    };
    for (const Case& c : cases) {
        const IPFRM lookup = LookupOn(c.interfaces);
        EXPECT_EQ(Entries(lookup), c.expected) << c.name;
        // Checks one index below the range, one past the end and a large positive index.
        for (int outside : {-1, int(c.expected.size()), 32767})
            EXPECT_EQ(lookup.ReturnSpecificIP(outside), "NoIp") << c.name << " " << outside;
    }
    // Entries are joined by CRLF, with nothing after the last one.
    EXPECT_EQ(LookupOn(std::vector{kEth, kWlan}).AddressText(), "192.168.1.20\r\n10.0.0.5");
}

TEST(AddressLookup, HostNameIsTrimmedOrMarkedAsAnError) {
    // Spaces are trimmed at both ends, but the inner space stays.
    EXPECT_EQ(LookupOn(std::vector{kEth}, "  my box ").HostName(), "my box");
    EXPECT_EQ(LookupOn(std::vector{kEth}, std::nullopt).HostName(), "<Error>");
}

TEST(AddressLookup, ProcessLooksAgain) {
    auto source = std::make_unique<FakeSource>();
    auto interfaces = std::make_shared<Addresses>(std::vector{kLo});
    source->interfaces = interfaces;
    IPFRM lookup(std::move(source));
    EXPECT_EQ(Entries(lookup), std::vector<std::string>{"127.0.0.1"});

    *interfaces = std::vector{kLo, kWlan};
    // The swapped list has no effect yet, because the result is kept from the last read.
    EXPECT_EQ(Entries(lookup), std::vector<std::string>{"127.0.0.1"}); // until asked
    lookup.Process();
    EXPECT_EQ(Entries(lookup), std::vector<std::string>{"10.0.0.5"});
}

TEST(AddressLookup, ThisMachineAgreesWithQt) {
    // What Qt's own interface listing says the list must hold.
    std::set<std::string> outside, loopback;
    // An interface counts only when Qt reports it both up and running. This is stricter than the
    // single flag in the fake cases.
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)) continue;
        for (const QNetworkAddressEntry& e : iface.addressEntries()) {
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol || e.ip().toIPv4Address() == 0) continue;
            ((flags & QNetworkInterface::IsLoopBack) ? loopback : outside)
                .insert(e.ip().toString().toStdString());
        }
    }
    // Outside addresses win, loopback is the fallback, and "<error>" stands in when neither
    // exists.
    std::set<std::string> expected = outside.empty() ? loopback : outside;
    if (expected.empty()) expected = {"<error>"};

    // Default-constructed, so it reads the real machine.
    const IPFRM lookup;
    const auto entries = Entries(lookup);
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()), expected);
    // The set comparison hides repeats, so the sizes are compared as well.
    EXPECT_EQ(entries.size(), expected.size()) << "an address listed twice";
    for (const std::string& e : entries) {
        in_addr parsed{};
        // inet_pton returns 1 only for a well-formed dotted IPv4 address.
        EXPECT_TRUE(e == "<error>" || ::inet_pton(AF_INET, e.c_str(), &parsed) == 1) << e;
    }
    EXPECT_NE(lookup.HostName(), "");
}

} // namespace
