#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zolu {

// Where the games registry and the news live, and how long we are willing to
// wait for them. Kept out of Configs.ini on purpose: an installation points the
// game at its registry with ZOLU_REGISTRY=host[:port] (and
// ZOLU_REGISTRY_FREEHOST when the registry sits on a free web host that puts
// an advertisement script in front of every file).
struct RegistryEndpoint {
    static constexpr const char* kDefaultHost = "localhost";
    static constexpr const char* kFolder = "/zoluforum/zolu/";

    std::string ServerHost = kDefaultHost;
    uint16_t Port = 80;
    std::string FreeHostDomain; // empty: never cut an advertisement
    // A download that has not ended by then, or grows past the cap, counts as failed.
    std::chrono::milliseconds TimeOut{30'000};
    std::size_t MaxReplyBytes = 1024 * 1024;

    // Defaults overridden by the environment. A malformed ZOLU_REGISTRY is
    // reported on stderr and leaves the default in place.
    static RegistryEndpoint FromEnvironment();

    // "http://host[:port]/zoluforum/zolu/" + resource.
    std::string Url(std::string_view resource) const;

    // True when the host is "<something>.<FreeHostDomain>".
    bool OnFreeHost() const;
};

struct HostAndPort {
    std::string Host;
    uint16_t Port = 80;
};

// "host" or "host:port" (port 1..65535); anything else is no address.
std::optional<HostAndPort> ParseRegistryAddress(std::string_view text);

} // namespace zolu
