#pragma once

#include <cstdint>
#include <string>

namespace zolu {

// How one attempt to open (or keep open) the host's port on a router ended.
struct RouterAnswer {
    enum class Kind {
        Opened,     // the router forwards the port now
        NoRouter,   // nothing found to ask
        NoAnswer,   // a router was there but did not answer in time
        Conflict,   // the port is forwarded to another computer already
        NotAllowed, // the router refuses port forwarding (switched off, no permission)
        Refused,    // any other refusal, with the router's own code
        Nonsense,   // an answer that is not what a router says
        BadAddress, // the router address given in the settings is not one we can use
    };
    Kind kind = Kind::NoRouter;
    uint32_t leaseSeconds = 0;   // Opened: 0 is a permanent mapping
    std::string externalAddress; // dotted, when the router told it
    int code = 0;                // Refused: the router's error code
};

// What the player reads about port `port` after `answer`.
std::string RouterStatusText(uint16_t port, const RouterAnswer& answer);

// True for a dotted IPv4 address that a player elsewhere could reach: not
// loopback, private, link-local, shared, multicast or unspecified.
bool IsPublicAddress(const std::string& dotted);

} // namespace zolu
