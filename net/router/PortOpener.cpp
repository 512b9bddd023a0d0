/*
 * Keeps a TCP port mapped on the home router while hosting. Open queues a job that tries UPnP IGD
 * gateways, then NAT-PMP; Close queues the mapping's removal; and a timer queues renewals at half
 * the lease. All router traffic runs on the Worker thread, which alone touches the gateway holding
 * the mapping. Each job's answer is posted back to the owner's thread and applied in Delivered. A
 * generation counter, bumped by Open and Close, makes Delivered ignore answers from jobs queued
 * before the latest change, and the alive_ flag drops answers that arrive after the opener is
 * destroyed.
 */
#include "net/router/PortOpener.h"

#include "net/router/NatPmpGateway.h"
#include "net/router/UpnpGateway.h"

#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <natpmp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zolu {

namespace {

// Sends an SSDP search with a 2000 ms wait and multicast TTL 2 and keeps each device's description
// URL. The device list is freed here, so only string copies leave this function.
std::vector<std::string> DiscoverIgdBySsdp() {
    int error = 0;
    UPNPDev* devices = upnpDiscover(2000, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error);
    std::vector<std::string> found;
    for (UPNPDev* d = devices; d; d = d->pNext)
        if (d->descURL) found.emplace_back(d->descURL);
    freeUPNPDevlist(devices);
    return found;
}

// With the gateway not forced, libnatpmp looks up the default gateway. Its socket is closed at
// once and only the address is kept; the result is empty on any failure.
std::string DefaultGateway() {
    natpmp_t n{};
    if (initnatpmp(&n, 0, 0) != 0) return {};
    in_addr gateway{};
    gateway.s_addr = n.gateway;
    closenatpmp(&n);
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &gateway, text, sizeof text) ? std::string(text) : std::string();
}

// How much an answer tells the player: the router's own refusal beats a
// muddled answer, which beats silence, which beats finding nothing.
int Weight(RouterAnswer::Kind kind) {
    // Open keeps the highest weight among several gateways' answers. On a tie the earlier answer
    // stays, since only a strictly higher weight replaces it.
    switch (kind) {
    case RouterAnswer::Kind::Opened:
        return 9;
    case RouterAnswer::Kind::Conflict:
    case RouterAnswer::Kind::NotAllowed:
    case RouterAnswer::Kind::Refused:
        return 5;
    case RouterAnswer::Kind::Nonsense:
        return 4;
    case RouterAnswer::Kind::NoAnswer:
        return 3;
    case RouterAnswer::Kind::BadAddress:
        return 2;
    case RouterAnswer::Kind::NoRouter:
        return 1;
    }
    return 0;
}

} // namespace

// A variable set to an empty value leaves its address empty, which counts as not given, so
// discovery still runs.
RouterSetup RouterSetupFromEnvironment() {
    RouterSetup setup;
    if (const char* url = std::getenv("ZOLU_IGD_URL")) setup.igdUrl = url;
    if (const char* gateway = std::getenv("ZOLU_NATPMP_GATEWAY")) setup.natPmpGateway = gateway;
    // For runs that must never look for a router on the network (tests of the
    // whole program): discovery says so and finds nothing.
    if (std::getenv("ZOLU_NO_ROUTER_DISCOVERY")) {
        setup.discoverIgd = [] {
            std::fputs("ZOLUv2: router discovery is switched off\n", stderr);
            return std::vector<std::string>{};
        };
        setup.findGateway = [] {
            std::fputs("ZOLUv2: router discovery is switched off\n", stderr);
            return std::string();
        };
    }
    return setup;
}

// How the worker finds and makes gateways: its own copy.
struct PortOpener::Finder {
    // Shared by pointer with each Open job, so the worker reads setup and maker without touching
    // the opener's own members.
    RouterSetup setup;
    GatewayMaker maker;
};

// The worker thread and what only it touches: the gateway that holds the mapping.
struct PortOpener::Worker {
    // The mutex guards jobs, busy and stopping. wake is signalled for new jobs and for stopping,
    // and idle is signalled when the queue drains after a job.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool busy = false;
    bool stopping = false;
    std::unique_ptr<RouterGateway> active; // worker thread only
    uint16_t activePort = 0;               // worker thread only
    // Declared last so that every other member is initialized before Run starts on the new thread.
    std::thread thread;

    Worker() : thread([this] { Run(); }) {}
    // stopping is set under the lock before the join, so Run still finishes every queued job and
    // only then returns.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }
    void Push(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_all();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return jobs.empty() && !busy; });
    }
    // The lock is released while a job runs so Push and WaitIdle do not block on router traffic.
    // busy covers that gap, so WaitIdle cannot return between the pop and the job's end.
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return; // stopping, and everything queued is done
            auto job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            lock.unlock();
            job();
            lock.lock();
            busy = false;
            if (jobs.empty()) idle.notify_all();
        }
    }
};

PortOpener::PortOpener(RouterSetup setup, TimerSource& timers, Post post, GatewayMaker maker)
    : setup_(std::move(setup)), post_(std::move(post)), renewTimer_(timers.MakeTimer()) {
    // The defaults fill in the real finders and a maker that gives UPnP the HTTP limits and
    // NAT-PMP the same time limit.
    if (!setup_.discoverIgd) setup_.discoverIgd = DiscoverIgdBySsdp;
    if (!setup_.findGateway) setup_.findGateway = DefaultGateway;
    if (!maker) {
        const HttpLimits limits{.timeLimit = setup_.timeLimit};
        const auto timeLimit = setup_.timeLimit;
        maker = [limits, timeLimit](bool upnp, const std::string& where) -> std::unique_ptr<RouterGateway> {
            if (upnp) return std::make_unique<UpnpGateway>(where, limits);
            return std::make_unique<NatPmpGateway>(where, timeLimit);
        };
    }
    renewTimer_->SetHandler([this] { Renew(); });
    worker_ = std::make_unique<Worker>();
    // finder_ holds a copy of setup_ and the maker, for use on the worker thread only.
    finder_ = std::make_shared<Finder>(Finder{setup_, std::move(maker)});
}

// The listener is dropped first, so the final Close reports nothing. alive_ is cleared before the
// worker is joined: the queued removal still runs, but its posted answer is discarded.
PortOpener::~PortOpener() {
    listener_ = nullptr;
    Close();
    *alive_ = false;
    worker_.reset(); // runs what is queued, then joins
}

// Any earlier mapping is closed first, and the new generation makes answers from older jobs stale.
// The job returns the best-weighted answer and stores the gateway that opened the port on the
// worker, for renewal and Close.
void PortOpener::Open(uint16_t port) {
    Close();
    ++generation_;
    status_ = RouterStatus{.phase = RouterStatus::Phase::Opening,
                           .port = port,
                           .text = "Opening port " + std::to_string(port) + " on the router...",
                           .externalAddress = {}};
    Tell();
    Worker* worker = worker_.get();
    auto finder = finder_;
    const uint32_t lease = setup_.leaseSeconds;
    Enqueue(
        [worker, finder, port, lease] {
            const RouterSetup& s = finder->setup;
            RouterAnswer best;
            best.kind = RouterAnswer::Kind::NoRouter;
            const auto attempt = [&](bool upnp, const std::string& where) {
                // Once a gateway has opened the port, later candidates are skipped, so at most one
                // mapping is made.
                if (best.kind == RouterAnswer::Kind::Opened) return;
                std::unique_ptr<RouterGateway> gateway = finder->maker(upnp, where);
                const RouterAnswer answer = gateway->Open(port, lease);
                if (Weight(answer.kind) > Weight(best.kind)) best = answer;
                if (answer.kind == RouterAnswer::Kind::Opened) {
                    worker->active = std::move(gateway);
                    worker->activePort = port;
                }
            };
            // Given addresses replace discovery entirely. With both given, UPnP goes first and
            // NAT-PMP is tried only if UPnP did not open the port.
            if (!s.igdUrl.empty() || !s.natPmpGateway.empty()) {
                if (!s.igdUrl.empty()) attempt(true, s.igdUrl);
                if (!s.natPmpGateway.empty()) attempt(false, s.natPmpGateway);
            } else {
                for (const std::string& url : s.discoverIgd())
                    attempt(true, url);
                if (best.kind != RouterAnswer::Kind::Opened)
                    if (const std::string gateway = s.findGateway(); !gateway.empty())
                        attempt(false, gateway);
            }
            return best;
        },
        true);
}

void PortOpener::Close() {
    renewTimer_->Stop();
    // Off means nothing is open or being opened, so no job is queued. The timer is stopped first
    // in either case.
    if (status_.phase == RouterStatus::Phase::Off) return;
    ++generation_;
    status_ = RouterStatus{};
    Tell();
    Worker* worker = worker_.get();
    Enqueue(
        [worker] {
            // Runs after any queued Open on the same worker, so it sees the gateway that Open
            // stored. Its answer is posted only to balance pending_, since opening is false.
            if (worker->active) worker->active->Close(worker->activePort);
            worker->active.reset();
            return RouterAnswer{};
        },
        false);
}

void PortOpener::Renew() {
    // The job reuses the gateway stored by Open and does nothing with the router if none was
    // stored.
    if (status_.phase != RouterStatus::Phase::Opened && status_.phase != RouterStatus::Phase::Failed) return;
    Worker* worker = worker_.get();
    const uint16_t port = status_.port;
    const uint32_t lease = setup_.leaseSeconds;
    Enqueue(
        [worker, port, lease] {
            if (!worker->active) return RouterAnswer{};
            return worker->active->Open(port, lease);
        },
        true);
}

void PortOpener::Enqueue(std::function<RouterAnswer()> job, bool opening) {
    // pending_ counts answers not yet delivered; Delivered decrements it, so Done() is true only
    // after every posted answer has run.
    ++pending_;
    // Captured at queue time so that Delivered can tell whether an Open or Close came after this
    // job.
    const uint64_t generation = generation_;
    std::weak_ptr<bool> alive = alive_;
    Post post = post_;
    worker_->Push([this, job = std::move(job), generation, opening, alive, post] {
        const RouterAnswer answer = job();
        // alive_ is checked on the owner's thread, so a callback that runs after the opener is
        // destroyed does nothing, even though it captures this.
        post([this, alive, generation, opening, answer] {
            if (alive.lock() && *alive.lock()) Delivered(generation, opening, answer);
        });
    });
}

void PortOpener::Delivered(uint64_t generation, bool opening, const RouterAnswer& answer) {
    --pending_;
    // Only opening jobs change the status, and only while they belong to the latest generation and
    // the opener is not Off.
    if (!opening || generation != generation_ || status_.phase == RouterStatus::Phase::Off) return;
    if (answer.kind == RouterAnswer::Kind::NoRouter && status_.phase != RouterStatus::Phase::Opening) {
        // A renewal with no mapping to renew: nothing to say.
        return;
    }
    status_.text = RouterStatusText(status_.port, answer);
    if (answer.kind == RouterAnswer::Kind::Opened) {
        status_.phase = RouterStatus::Phase::Opened;
        status_.externalAddress =
            IsPublicAddress(answer.externalAddress) ? answer.externalAddress : std::string();
        if (answer.leaseSeconds > 0) {
            // Renewed at half time, so one lost renewal still leaves time for the next.
            const uint32_t half = std::max<uint32_t>(answer.leaseSeconds / 2, 1);
            renewTimer_->SetInterval(static_cast<int32_t>(std::min<uint64_t>(half * 1000ull, 0x7FFFFFFF)));
            if (!renewTimer_->IsActive()) renewTimer_->Start();
        } else {
            renewTimer_->Stop();
        }
    } else {
        // The renewal timer is left as it was, so a failed renewal is tried again at the next
        // interval, which Renew accepts from Failed.
        status_.phase = RouterStatus::Phase::Failed;
        status_.externalAddress.clear();
    }
    Tell();
}

void PortOpener::Tell() {
    if (listener_) listener_(status_);
}

// Waits only for the worker's queue; answers already posted still have to run on the owner's
// thread before Done() is true.
void PortOpener::WaitWorker() {
    worker_->WaitIdle();
}

} // namespace zolu
