/*
 * Collects the machine's host name and IPv4 addresses for showing to other players.
 * SystemAddressSource reads them from gethostname and getifaddrs. IPFRM reads the name once in its
 * constructor, then calls Process. Process runs there and again on request, turning the interface
 * list into deduplicated dotted strings and one CR LF joined text. Loopback addresses are used
 * only when no other address is up.
 */
#include "net/AddressLookup.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

namespace zolu {
namespace {

std::string Dotted(const std::array<uint8_t, 4>& a) {
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." +
           std::to_string(a[3]);
}

std::string TrimSpaces(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // Only spaces are trimmed: for "  box ", first is 2 and last is 4, giving length 3, "box".
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

std::optional<std::string> SystemAddressSource::HostName() {
    char buffer[256] = {};
    // Passing one byte less than the zeroed buffer keeps a terminator even if the name is cut
    // short.
    if (::gethostname(buffer, sizeof buffer - 1) != 0) return std::nullopt;
    return std::string(buffer);
}

std::optional<std::vector<InterfaceAddress>> SystemAddressSource::Interfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return std::nullopt;
    // freeifaddrs runs on every return after this line.
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(list, &::freeifaddrs);

    std::vector<InterfaceAddress> result;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
        sockaddr_in in{};
        std::memcpy(&in, it->ifa_addr, sizeof in);
        // After ntohl the first octet sits in the top byte, which the shifts below take out in
        // order.
        const uint32_t host = ntohl(in.sin_addr.s_addr);
        InterfaceAddress entry;
        entry.Interface = it->ifa_name ? it->ifa_name : "";
        entry.Address = {uint8_t(host >> 24), uint8_t(host >> 16), uint8_t(host >> 8), uint8_t(host)};
        entry.Up = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING);
        entry.Loopback = it->ifa_flags & IFF_LOOPBACK;
        result.push_back(std::move(entry));
    }
    return result;
}

IPFRM::IPFRM(std::unique_ptr<AddressSource> source) : source_(std::move(source)) {
    const auto name = source_->HostName();
    hostName_ = name ? TrimSpaces(*name) : "<Error>";
    Process();
}

void IPFRM::Process() {
    std::vector<std::string> outside, loopback;
    if (const auto interfaces = source_->Interfaces()) {
        for (const InterfaceAddress& entry : *interfaces) {
            // Interfaces that are not both up and running are skipped, as are addresses whose four
            // bytes are all zero.
            if (!entry.Up || entry.Address == std::array<uint8_t, 4>{}) continue;
            auto& into = entry.Loopback ? loopback : outside;
            const std::string text = Dotted(entry.Address);
            // The linear search keeps the system's order and the first occurrence, so an address
            // on two interfaces shows once.
            if (std::find(into.begin(), into.end(), text) == into.end()) into.push_back(text);
        }
    }
    list_ = outside.empty() ? std::move(loopback) : std::move(outside);
    if (list_.empty()) list_.push_back("<error>");

    addressText_.clear();
    for (const std::string& a : list_)
        addressText_ += (addressText_.empty() ? "" : "\r\n") + a;
}

int16_t IPFRM::ReturnIPcount() const {
    // The count is clamped so that a list longer than INT16_MAX cannot wrap to a negative count.
    return static_cast<int16_t>(std::min<std::size_t>(list_.size(), INT16_MAX));
}

std::string IPFRM::ReturnSpecificIP(int index) const {
    if (index < 0 || index >= ReturnIPcount()) return "NoIp";
    return list_[static_cast<std::size_t>(index)];
}

} // namespace zolu
