#include "lobby/LobbyRules.h"

#include "game/net/GameSession.h"
#include "game/protocol/Names.h"

#include <QUrl>

namespace zolu::lobby {

// The host's own cut of a joining player's name: what the lobby keeps is what
// every table will show.
std::string ArrivedName(std::string_view text) {
    return proto::FilterName(text);
}

std::string CheckedUserName(std::string_view name) {
    if (proto::IsReservedName(name)) return std::string(proto::kReservedReplacement);
    return std::string(name);
}

ConnectionButtons ButtonsFor(std::string_view name, std::string_view address) {
    if (name.empty()) return {};
    return {.host = true, .connect = !address.empty()};
}

std::string MakeHostKey(std::string_view name, RandomSource& random) {
    return MakeGameKey(name, random);
}

bool IsOpenableWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    return !url.host().isEmpty();
}

} // namespace zolu::lobby
