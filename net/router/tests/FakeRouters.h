#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zolu::testing_router {

// A UPnP Internet Gateway Device on a loopback address: the root description
// and the WANIPConnection SOAP actions, one connection at a time.
class FakeIgd {
  public:
    enum class Mode {
        Normal,
        Silent,         // accepts, reads, never answers
        Flood,          // the description is 10 MB of XML
        BrokenSoap,     // SOAP replies are cut-off XML with a 200
        ForeignControl, // the description names a control address elsewhere
    };
    struct Call {
        std::string action;
        std::map<std::string, std::string> args;
    };

    explicit FakeIgd(const std::string& bindAddress = "127.0.0.1");
    ~FakeIgd();
    FakeIgd(const FakeIgd&) = delete;
    FakeIgd& operator=(const FakeIgd&) = delete;

    std::string DescriptionUrl() const;
    std::string ControlUrl() const;
    void SetMode(Mode mode) { mode_ = mode; }
    // Every AddPortMapping answered with this UPnP error (0: none).
    void SetAddError(int code) { addError_ = code; }
    // AddPortMapping with a lease other than 0 answered with 725.
    void SetPermanentOnly(bool only) { permanentOnly_ = only; }
    void SetForeignControl(std::string url) {
        std::lock_guard lock(mutex_);
        foreignControl_ = std::move(url);
    }
    std::vector<Call> Calls() const;
    std::vector<Call> CallsOf(const std::string& action) const;
    int Connections() const { return connections_; }

  private:
    void Serve();
    void Handle(int fd);
    std::string Description() const;

    std::string address_;
    uint16_t port_ = 0;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::atomic<Mode> mode_{Mode::Normal};
    std::atomic<int> addError_{0};
    std::atomic<bool> permanentOnly_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::string foreignControl_;
    std::vector<Call> calls_;
    std::vector<int> held_; // connections of the silent mode, closed at the end
    std::thread thread_;
};

// A NAT-PMP gateway on UDP port 5351 of a loopback address of its own
// (127.x.y.z, since the library always talks to that port).
class FakeNatPmp {
  public:
    struct Call {
        int opcode;
        uint16_t privatePort, publicPort;
        uint32_t lifetime;
    };
    FakeNatPmp();
    ~FakeNatPmp();
    FakeNatPmp(const FakeNatPmp&) = delete;
    FakeNatPmp& operator=(const FakeNatPmp&) = delete;

    const std::string& Address() const { return address_; }
    // Mapping requests answered with this result code (2: not authorized).
    void SetResult(uint16_t code) { result_ = code; }
    std::vector<Call> Calls() const;

  private:
    void Serve();

    std::string address_;
    int socket_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::atomic<uint16_t> result_{0};
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::thread thread_;
};

inline constexpr const char* kFakeExternalAddress = "203.0.113.7";

} // namespace zolu::testing_router
