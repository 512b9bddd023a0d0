/*
 * Tests PortOpener end to end against the fake UPnP and NAT-PMP routers, plus IsPublicAddress on
 * its own. Each test builds a Rig, whose PortOpener does router work on its worker and posts
 * results into an OwnerQueue. Settle waits for the worker and then drains that queue, so what the
 * worker posted reaches Status and the listener once Settle has run. Time moves only through
 * ManualTimers::Advance, which lets the renewal tests reach the exact second at half the lease.
 */
#include "game/ManualTimers.h"
#include "net/router/PortOpener.h"
#include "net/router/tests/FakeRouters.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

namespace zolu {
namespace {

using testing_router::FakeIgd;
using testing_router::FakeNatPmp;
using testing_router::kFakeExternalAddress;
using Phase = RouterStatus::Phase;

// Every expected status text below has this number written into it.
constexpr uint16_t kPort = 20123;

// The owner's thread, as the test runs it: results wait here until drained.
class OwnerQueue {
  public:
    // The returned poster only queues work under the lock; nothing runs until Drain is called on
    // the test thread.
    PortOpener::Post Post() {
        return [this](std::function<void()> f) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(f));
        };
    }
    void Drain() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(mutex_);
            // The queue is swapped out before running, so work posted while draining waits for the
            // next Drain instead of running under the lock.
            now.swap(queue_);
        }
        for (auto& f : now)
            f();
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

// Discovery must never run where a test named its router.
RouterSetup Named(std::string igdUrl, std::string natPmp = {}) {
    RouterSetup setup;
    setup.igdUrl = std::move(igdUrl);
    setup.natPmpGateway = std::move(natPmp);
    // Both discovery hooks fail the test if called, so a named router is shown to be used
    // directly.
    setup.discoverIgd = []() -> std::vector<std::string> {
        ADD_FAILURE() << "SSDP discovery reached";
        return {};
    };
    setup.findGateway = []() -> std::string {
        ADD_FAILURE() << "default gateway lookup reached";
        return {};
    };
    return setup;
}

struct Rig {
    // The listener records every status the opener reports, in order.
    explicit Rig(RouterSetup setup) : opener(std::move(setup), timers, owner.Post()) {
        opener.SetListener([this](const RouterStatus& s) { seen.push_back(s); });
    }
    void Settle() {
        // Waits for the worker first so that everything it posted is in the queue when Drain runs.
        opener.WaitWorker();
        owner.Drain();
    }
    ManualTimers timers;
    OwnerQueue owner;
    std::vector<RouterStatus> seen;
    // Declared last so the opener is built after the timers, queue and status list it uses and
    // destroyed before them; its destructor still reaches the router, as the destruction test
    // shows.
    PortOpener opener;
};

TEST(PortOpenerUpnp, MapsTheHostsPortToThisComputerRenewsAtHalfLeaseAndRemovesOnClose) {
    FakeIgd router;
    Rig rig(Named(router.DescriptionUrl()));
    rig.opener.Open(kPort);
    // Open returns before the worker has talked to the router.
    EXPECT_EQ(rig.opener.Status().phase, Phase::Opening);
    rig.Settle();

    const RouterStatus& status = rig.opener.Status();
    EXPECT_EQ(status.phase, Phase::Opened);
    EXPECT_EQ(status.text, "Port 20123 opened on the router");
    EXPECT_EQ(status.externalAddress, kFakeExternalAddress);
    auto adds = router.CallsOf("AddPortMapping");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].args["NewExternalPort"], "20123");
    EXPECT_EQ(adds[0].args["NewInternalPort"], "20123");
    EXPECT_EQ(adds[0].args["NewProtocol"], "TCP");
    EXPECT_EQ(adds[0].args["NewInternalClient"], "127.0.0.1"); // the interface that reached the router
    // 3600 seconds is the lease the opener asks for; the renewal below is expected at half of it.
    EXPECT_EQ(adds[0].args["NewLeaseDuration"], "3600");

    // 1799 s is one second short of the 1800 s renewal point, so no second request may have been
    // sent yet.
    rig.timers.Advance(1799 * 1000);
    rig.Settle();
    EXPECT_EQ(router.CallsOf("AddPortMapping").size(), 1u);
    rig.timers.Advance(1000); // half the lease
    rig.Settle();
    adds = router.CallsOf("AddPortMapping");
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[1].args["NewExternalPort"], "20123");
    EXPECT_EQ(rig.opener.Status().phase, Phase::Opened);

    // Close only starts the removal; Done becomes true once the worker's result has been drained.
    rig.opener.Close();
    EXPECT_FALSE(rig.opener.Done());
    rig.Settle();
    EXPECT_TRUE(rig.opener.Done());
    auto deletes = router.CallsOf("DeletePortMapping");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].args["NewExternalPort"], "20123");
    EXPECT_EQ(deletes[0].args["NewProtocol"], "TCP");
    EXPECT_EQ(rig.opener.Status().phase, Phase::Off);
    // No timer is left pending once the port is closed.
    EXPECT_EQ(rig.timers.UntilNext(), -1);
}

TEST(PortOpenerUpnp, ARouterThatKeepsOnlyPermanentLeasesGetsOneRemovedOnStop) {
    FakeIgd router;
    router.SetPermanentOnly(true);
    Rig rig(Named(router.DescriptionUrl()));
    rig.opener.Open(kPort);
    rig.Settle();
    EXPECT_EQ(rig.opener.Status().phase, Phase::Opened);
    auto adds = router.CallsOf("AddPortMapping");
    // The first request asks for 3600 seconds and gets error 725; UpnpGateway::Open then repeats
    // it with a lease of 0.
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[1].args["NewLeaseDuration"], "0");
    EXPECT_EQ(rig.timers.UntilNext(), -1); // nothing to renew
    rig.opener.Close();
    rig.Settle();
    EXPECT_EQ(router.CallsOf("DeletePortMapping").size(), 1u);
}

TEST(PortOpenerUpnp, RefusalsAreToldInPlainWordsAndLeaveNothingToRemove) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {718,
         "Port 20123 could not be opened on the router: the router already forwards it to another computer."},
        {606,
         "Port 20123 could not be opened on the router: the router does not allow it (UPnP or NAT-PMP may be "
         "off in its settings)."},
        {501, "Port 20123 could not be opened on the router: the router refused (error 501)."},
    };
    // Each code gets a fresh router and opener. AddMapping turns 718 and 606 into Conflict and
    // NotAllowed, and 501 stays a plain refusal with its number shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        FakeIgd router;
        router.SetAddError(c.code);
        Rig rig(Named(router.DescriptionUrl()));
        rig.opener.Open(kPort);
        rig.Settle();
        EXPECT_EQ(rig.opener.Status().phase, Phase::Failed);
        EXPECT_EQ(rig.opener.Status().text, c.text);
        // UpnpGateway::Open returns before asking for the external address when the mapping
        // failed.
        EXPECT_TRUE(rig.opener.Status().externalAddress.empty());
        EXPECT_EQ(rig.timers.UntilNext(), -1);
        rig.opener.Close();
        rig.Settle();
        // A failed open leaves no mapping, so Close sends no DeletePortMapping.
        EXPECT_TRUE(router.CallsOf("DeletePortMapping").empty());
    }
}

TEST(PortOpenerUpnp, MisbehavingRoutersCostAClearStatusWithinTheTimeLimit) {
    // Bound to a second loopback address so its host differs from the router's 127.0.0.1.
    FakeIgd elsewhere("127.0.0.2");
    const struct {
        FakeIgd::Mode mode;
        const char* text;
    } cases[] = {
        {FakeIgd::Mode::Silent,
         "Port 20123 could not be opened on the router: the router did not answer in time."},
        {FakeIgd::Mode::Flood,
         "Port 20123 could not be opened on the router: the router's answer made no sense."},
        {FakeIgd::Mode::BrokenSoap,
         "Port 20123 could not be opened on the router: the router's answer made no sense."},
        {FakeIgd::Mode::ForeignControl,
         "Port 20123 could not be opened on the router: the router's answer made no sense."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        FakeIgd router;
        router.SetMode(c.mode);
        // Only the ForeignControl case uses this address; the other modes ignore it.
        router.SetForeignControl(elsewhere.ControlUrl());
        RouterSetup setup = Named(router.DescriptionUrl());
        // The Silent case, which never answers, ends only through this limit.
        setup.timeLimit = std::chrono::milliseconds(300);
        Rig rig(std::move(setup));
        rig.opener.Open(kPort);
        // The owner's thread is never held up by the router.
        EXPECT_EQ(rig.opener.Status().phase, Phase::Opening);
        rig.Settle();
        EXPECT_EQ(rig.opener.Status().phase, Phase::Failed);
        EXPECT_EQ(rig.opener.Status().text, c.text);
    }
    // ReadDescription rejects the foreign control address because its host differs, before any
    // SOAP request is sent.
    EXPECT_EQ(elsewhere.Connections(), 0); // a description cannot send us to another machine
}

TEST(PortOpenerUpnp, AnAddressThatIsNoRouterAndOneThatIsNoIPv4AddressAreSaidSo) {
    const struct {
        std::string url;
        const char* text;
    } cases[] = {
        // Nothing listens on port 1 of the loopback address.
        {"http://127.0.0.1:1/rootDesc.xml",
         "Port 20123 could not be opened on the router: no router that opens ports was found."},
        {"http://router.example/rootDesc.xml", "Port 20123 could not be opened on the router: the router "
                                               "address in the settings is not an IPv4 address."},
    };
    // Port 1 refuses the connection, which ends as NoRouter; the host name is expected to be
    // rejected when the description URL is parsed, giving BadAddress.
    for (const auto& c : cases) {
        Rig rig(Named(c.url));
        rig.opener.Open(kPort);
        rig.Settle();
        EXPECT_EQ(rig.opener.Status().text, c.text);
    }
}

TEST(PortOpenerDiscovery, RunsOnlyWithoutANamedRouterAndSaysWhenNothingWasFound) {
    int ssdp = 0, gateway = 0;
    RouterSetup setup;
    // With neither igdUrl nor natPmpGateway set, both discovery hooks must run exactly once before
    // the opener gives up.
    setup.discoverIgd = [&] {
        ++ssdp;
        return std::vector<std::string>{};
    };
    setup.findGateway = [&] {
        ++gateway;
        return std::string();
    };
    Rig rig(std::move(setup));
    rig.opener.Open(kPort);
    rig.Settle();
    EXPECT_EQ(ssdp, 1);
    EXPECT_EQ(gateway, 1);
    EXPECT_EQ(rig.opener.Status().text,
              "Port 20123 could not be opened on the router: no router that opens ports was found.");
}

TEST(PortOpenerDiscovery, ARouterFoundBySsdpIsUsed) {
    FakeIgd router;
    RouterSetup setup;
    setup.discoverIgd = [&] { return std::vector<std::string>{router.DescriptionUrl()}; };
    // This hook fails the test if reached, which shows NAT-PMP is not tried once UPnP opened the
    // port.
    setup.findGateway = []() -> std::string {
        ADD_FAILURE() << "NAT-PMP tried after UPnP opened the port";
        return {};
    };
    Rig rig(std::move(setup));
    rig.opener.Open(kPort);
    rig.Settle();
    EXPECT_EQ(rig.opener.Status().phase, Phase::Opened);
}

TEST(PortOpenerNatPmp, MapsRenewsAndRemovesTheHostsPort) {
    FakeNatPmp gateway;
    // An empty igdUrl with a named NAT-PMP gateway goes straight to NAT-PMP.
    Rig rig(Named({}, gateway.Address()));
    rig.opener.Open(kPort);
    rig.Settle();
    EXPECT_EQ(rig.opener.Status().phase, Phase::Opened);
    EXPECT_EQ(rig.opener.Status().text, "Port 20123 opened on the router");
    EXPECT_EQ(rig.opener.Status().externalAddress, kFakeExternalAddress);
    auto calls = gateway.Calls();
    // At least the mapping request and an external address request are expected; the fake records
    // the latter as opcode 0.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].opcode, 2); // TCP
    EXPECT_EQ(calls[0].privatePort, kPort);
    EXPECT_EQ(calls[0].publicPort, kPort);
    EXPECT_EQ(calls[0].lifetime, 3600u);

    // 1800 s is half of the 3600-second lifetime, so a renewal mapping is sent.
    rig.timers.Advance(1800 * 1000);
    rig.Settle();
    const std::size_t before = calls.size();
    calls = gateway.Calls();
    ASSERT_GT(calls.size(), before);
    EXPECT_EQ(calls[before].opcode, 2);
    EXPECT_EQ(calls[before].lifetime, 3600u);

    rig.opener.Close();
    rig.Settle();
    calls = gateway.Calls();
    // The last call is the removal, sent as a TCP mapping request.
    EXPECT_EQ(calls.back().opcode, 2);
    EXPECT_EQ(calls.back().privatePort, kPort);
    EXPECT_EQ(calls.back().lifetime, 0u); // a lifetime of 0 removes it
}

TEST(PortOpenerNatPmp, ARefusalIsTold) {
    FakeNatPmp gateway;
    // The expected text is the NotAllowed one.
    gateway.SetResult(2); // not authorized
    Rig rig(Named({}, gateway.Address()));
    rig.opener.Open(kPort);
    rig.Settle();
    EXPECT_EQ(rig.opener.Status().phase, Phase::Failed);
    EXPECT_EQ(rig.opener.Status().text,
              "Port 20123 could not be opened on the router: the router does not allow "
              "it (UPnP or NAT-PMP may be off in its settings).");
}

TEST(PortOpener, DestroyingItWhileOpenTakesTheMappingBack) {
    FakeIgd router;
    {
        // The rig is destroyed at the end of this block without Close being called.
        Rig rig(Named(router.DescriptionUrl()));
        rig.opener.Open(kPort);
        rig.Settle();
        ASSERT_EQ(rig.opener.Status().phase, Phase::Opened);
    }
    EXPECT_EQ(router.CallsOf("DeletePortMapping").size(), 1u);
}

TEST(RouterAnswerTest, OnlyAddressesOnTheInternetAreShownAsSuch) {
    const struct {
        const char* address;
        bool shown;
    } cases[] = {{"203.0.113.7", true}, {"8.8.4.4", true},     {"10.1.2.3", false},  {"192.168.0.1", false},
                 {"172.16.5.5", false}, {"100.64.0.1", false}, {"127.0.0.1", false}, {"169.254.1.1", false},
                 {"0.0.0.0", false},    {"224.0.0.1", false},  {"1.2.3", false},     {"", false}};
    // Unparseable input such as "1.2.3" counts as not public, as do addresses inside each excluded
    // range.
    for (const auto& c : cases)
        EXPECT_EQ(IsPublicAddress(c.address), c.shown) << c.address;
}

} // namespace
} // namespace zolu
