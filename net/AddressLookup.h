#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zolu {

// One IPv4 address of one network interface, as the system reports it.
struct InterfaceAddress {
    std::string Interface;            // "eth0", "lo", ...
    std::array<uint8_t, 4> Address{}; // network order: 192, 168, 1, 20
    bool Up = true;                   // up and running (a link is there)
    bool Loopback = false;
};

// Where the machine's host name and addresses come from; the system in the
// program, a fixed list in tests.
class AddressSource {
  public:
    virtual ~AddressSource() = default;
    // The machine's host name; nothing when it cannot be read.
    virtual std::optional<std::string> HostName() = 0;
    // Every IPv4 address of every interface, in the system's (stable) order;
    // nothing when the system cannot list them.
    virtual std::optional<std::vector<InterfaceAddress>> Interfaces() = 0;
};

// The system's interfaces (getifaddrs) and host name (gethostname).
class SystemAddressSource final : public AddressSource {
  public:
    std::optional<std::string> HostName() override;
    std::optional<std::vector<InterfaceAddress>> Interfaces() override;
};

// The addresses a host tells friends so that they can connect. Creating it does
// the whole lookup.
//
// The list holds the IPv4 addresses of the interfaces that are up, in the
// system's order, each once. Loopback addresses are listed only when there is
// nothing else (a machine without a network still hosts games for itself).
// When the system cannot list its interfaces, or none is up, the list holds
// the one entry "<error>", shown like an address.
//
// Interfaces rather than the resolver's answer for the host name: on most
// Linux systems that name resolves to a loopback alias (127.0.1.1) that no
// friend can reach.
class IPFRM {
  public:
    explicit IPFRM(std::unique_ptr<AddressSource> source = std::make_unique<SystemAddressSource>());

    int16_t ReturnIPcount() const;
    // Entry `index` (from 0), or "NoIp" outside the list.
    std::string ReturnSpecificIP(int index) const;
    // Asks the source again and rebuilds the list.
    void Process();

    // The host name, spaces at the ends removed, or "<Error>".
    const std::string& HostName() const { return hostName_; }
    // The addresses one per line (CR LF), or "<error>".
    const std::string& AddressText() const { return addressText_; }

  private:
    std::unique_ptr<AddressSource> source_;
    std::string hostName_;
    std::string addressText_;
    std::vector<std::string> list_;
};

} // namespace zolu
