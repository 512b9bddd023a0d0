#pragma once

#include "game/Timers.h"
#include "net/router/RouterAnswer.h"
#include "net/router/RouterGateway.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zolu {

// Where the router is and how long it may take. Discovery (SSDP multicast,
// the default gateway) runs only through the two finders, so a test replaces
// them and an explicit address skips them altogether.
struct RouterSetup {
    std::string igdUrl;        // a router's UPnP root description, http://A.B.C.D:port/path
    std::string natPmpGateway; // a NAT-PMP gateway, dotted
    // Run only when neither address above is given. Null: the real ones.
    std::function<std::vector<std::string>()> discoverIgd; // description addresses found by SSDP
    std::function<std::string()> findGateway;              // the default gateway, or ""
    std::chrono::milliseconds timeLimit{3000};             // each exchange with a router
    uint32_t leaseSeconds = 3600;
};

// The addresses from ZOLU_IGD_URL and ZOLU_NATPMP_GATEWAY, for networks where
// discovery is blocked; the finders are the real ones unless
// ZOLU_NO_ROUTER_DISCOVERY is set, when they find nothing.
RouterSetup RouterSetupFromEnvironment();

// What the player is told about the router.
struct RouterStatus {
    enum class Phase { Off, Opening, Opened, Failed };
    Phase phase = Phase::Off;
    uint16_t port = 0;
    std::string text;            // empty while Off
    std::string externalAddress; // the router's internet address, when it told one
};

// Opens the host's port on the home router while a game is hosted, keeps the
// lease alive and takes the mapping back when hosting stops. Every exchange
// runs on a worker thread of its own; results come back on the owner's thread
// through `post`, and the renewal runs on the owner's timers.
class PortOpener {
  public:
    using Post = std::function<void(std::function<void()>)>;
    // Makes the gateway for a description address or a NAT-PMP gateway (tests may wrap them).
    using GatewayMaker = std::function<std::unique_ptr<RouterGateway>(bool upnp, const std::string& where)>;

    // `timers` must outlive the opener; `post` must run what it is given on
    // the owner's thread, later (or never, once the owner is gone).
    PortOpener(RouterSetup setup, TimerSource& timers, Post post, GatewayMaker maker = nullptr);
    // Takes the mapping back and finishes what is queued, each exchange within
    // the time limit.
    ~PortOpener();
    PortOpener(const PortOpener&) = delete;
    PortOpener& operator=(const PortOpener&) = delete;

    void SetListener(std::function<void(const RouterStatus&)> listener) { listener_ = std::move(listener); }

    // Hosting started on `port`.
    void Open(uint16_t port);
    // Hosting stopped: the mapping is taken back (if there is one).
    void Close();
    // Nothing is on its way to or from the router.
    bool Done() const { return pending_ == 0; }
    // Blocks until the worker has nothing left to do (its results may still
    // wait in the owner's queue).
    void WaitWorker();

    const RouterStatus& Status() const { return status_; }

  private:
    struct Worker;
    struct Finder;
    void Enqueue(std::function<RouterAnswer()> job, bool opening);
    void Delivered(uint64_t generation, bool opening, const RouterAnswer& answer);
    void Renew();
    void Tell();

    RouterSetup setup_;
    Post post_;
    std::unique_ptr<Timer> renewTimer_;
    std::function<void(const RouterStatus&)> listener_;
    RouterStatus status_;
    uint64_t generation_ = 0;
    int pending_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<Finder> finder_;
    std::unique_ptr<Worker> worker_;
};

} // namespace zolu
