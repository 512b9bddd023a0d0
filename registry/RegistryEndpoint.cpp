/*
 * Reads the registry's host and port from the environment, builds request addresses from them and
 * tells whether the host sits under the configured free-host domain.
 */
#include "registry/RegistryEndpoint.h"

#include "common/Numbers.h"

#include <QByteArray>
#include <QtGlobal>

namespace zolu {

std::optional<HostAndPort> ParseRegistryAddress(std::string_view text) {
    HostAndPort out;
    // Only the first colon splits; whatever follows it must pass ParseInteger's 1..65535 check, or
    // the whole address is refused.
    const auto colon = text.find(':');
    out.Host = std::string(text.substr(0, colon));
    if (colon != std::string_view::npos) {
        const auto port = ParseInteger(text.substr(colon + 1), 1, 65535);
        if (!port) return std::nullopt;
        out.Port = static_cast<uint16_t>(*port);
    }
    // ":80" leaves an empty host and is refused.
    if (out.Host.empty()) return std::nullopt;
    for (const char c : out.Host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_';
        if (!ok) return std::nullopt; // it goes into a request line and a Host header
    }
    return out;
}

RegistryEndpoint RegistryEndpoint::FromEnvironment() {
    RegistryEndpoint endpoint;
    const QByteArray address = qgetenv("ZOLU_REGISTRY");
    // An unset or empty variable keeps the default host and port.
    if (!address.isEmpty()) {
        if (const auto parsed = ParseRegistryAddress(address.toStdString())) {
            endpoint.ServerHost = parsed->Host;
            endpoint.Port = parsed->Port;
        } else {
            qWarning("ZOLU_REGISTRY=\"%s\" is not host[:port]; using %s", address.constData(), kDefaultHost);
        }
    }
    // Read on its own, so it applies even when ZOLU_REGISTRY was malformed.
    endpoint.FreeHostDomain = qgetenv("ZOLU_REGISTRY_FREEHOST").toStdString();
    return endpoint;
}

std::string RegistryEndpoint::Url(std::string_view resource) const {
    std::string url = "http://" + ServerHost;
    if (Port != 80) {
        url += ':';
        url += std::to_string(Port);
    }
    url += kFolder;
    url += resource;
    return url;
}

bool RegistryEndpoint::OnFreeHost() const {
    const auto dot = ServerHost.find('.');
    // Everything after the first dot is compared: "a.b.example" matches the domain "b.example" but
    // not "example".
    return !FreeHostDomain.empty() && dot != std::string::npos &&
           ServerHost.substr(dot + 1) == FreeHostDomain;
}

} // namespace zolu
