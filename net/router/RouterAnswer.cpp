/*
 * Turns a RouterAnswer into the sentence a player reads about a port, and tells whether a dotted
 * IPv4 address lies outside the reserved ranges.
 */
#include "net/router/RouterAnswer.h"

#include <arpa/inet.h>

namespace zolu {

std::string RouterStatusText(uint16_t port, const RouterAnswer& a) {
    const std::string p = std::to_string(port);
    const std::string cannot = "Port " + p + " could not be opened on the router: ";
    switch (a.kind) {
    case RouterAnswer::Kind::Opened:
        return "Port " + p + " opened on the router";
    case RouterAnswer::Kind::NoRouter:
        return cannot + "no router that opens ports was found.";
    case RouterAnswer::Kind::NoAnswer:
        return cannot + "the router did not answer in time.";
    case RouterAnswer::Kind::Conflict:
        return cannot + "the router already forwards it to another computer.";
    case RouterAnswer::Kind::NotAllowed:
        return cannot + "the router does not allow it (UPnP or NAT-PMP may be off in its settings).";
    case RouterAnswer::Kind::Refused:
        return cannot + "the router refused (error " + std::to_string(a.code) + ").";
    case RouterAnswer::Kind::Nonsense:
        return cannot + "the router's answer made no sense.";
    case RouterAnswer::Kind::BadAddress:
        return cannot + "the router address in the settings is not an IPv4 address.";
    }
    // Reached only for a kind value outside the listed enumerators; the text then ends after the
    // colon.
    return cannot;
}

bool IsPublicAddress(const std::string& dotted) {
    in_addr parsed{};
    // Anything inet_pton rejects, such as "1.2.3", is not public.
    if (inet_pton(AF_INET, dotted.c_str(), &parsed) != 1) return false;
    const uint32_t a = ntohl(parsed.s_addr);
    const auto in = [a](uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
    return !(in(0x00000000, 8) || in(0x0A000000, 8) || in(0x64400000, 10) || in(0x7F000000, 8) ||
             in(0xA9FE0000, 16) || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0xE0000000, 3));
}

} // namespace zolu
