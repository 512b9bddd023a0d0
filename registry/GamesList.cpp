/*
 * Parses the registry's list into the three parallel lists and turns one game's detail text into
 * display lines. Each record is an address, a port and a name, each ended by kFieldEnd, followed
 * by detail text up to kRecordEnd. ReadGamesList keeps a record only if all three lists can take
 * an entry.
 */
#include "registry/GamesList.h"

#include "common/Numbers.h"
#include "registry/RegistryCodec.h"

#include <algorithm>

namespace zolu {
namespace {

constexpr int kMaxNames = 8;
constexpr std::string_view kDefaultGamePort = "20000";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void TrimBlanks(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
}

// The text up to `separator`, which is removed from `rest` along with it.
std::optional<std::string_view> TakeField(std::string_view& rest, char separator,
                                          bool keepSeparator = false) {
    // When there is no separator, `rest` is left unchanged and there is no value.
    const auto at = rest.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    // With `keepSeparator`, the terminator stays in the field so DescribeGame sees it as the end
    // of the last field.
    const auto field = rest.substr(0, keepSeparator ? at + 1 : at);
    rest.remove_prefix(at + 1);
    return field;
}

} // namespace

std::optional<GamesListing> ReadGamesList(std::string_view body) {
    if (!body.starts_with("ZOLU")) return std::nullopt;
    std::string_view rest = body.substr(4);
    GamesListing listing;
    int unnamed = 0;
    while (true) {
        TrimBlanks(rest);
        if (rest.empty()) break;
        const auto address = TakeField(rest, kFieldEnd);
        // Each later field is tried only if the one before it was found, so the first missing
        // separator stops the chain.
        const auto port = address ? TakeField(rest, kFieldEnd) : std::nullopt;
        const auto name = port ? TakeField(rest, kFieldEnd) : std::nullopt;
        const auto detail = name ? TakeField(rest, kRecordEnd, true) : std::nullopt;
        if (!detail) break; // an unfinished record can only be the tail

        // An empty port stands for the default. Values such as "0", "70000" or "x" drop the
        // record.
        const bool portOk = port->empty() || ParseInteger(*port, 1, 65535).has_value();
        // Four field ends inside the detail text, with the kept record end closing the last field,
        // make five fields.
        const bool detailOk = std::count(detail->begin(), detail->end(), kFieldEnd) == 4;
        // The skipped record has already been consumed, so the loop goes on with the next one.
        if (!portOk || !detailOk) continue;

        listing.GameIPList.push_back(std::string(*address) + ":" +
                                     std::string(port->empty() ? kDefaultGamePort : *port));
        // The counter only advances for kept records without a name, giving "Game 1", "Game 2" and
        // so on.
        listing.GamesList.push_back(name->empty() ? "Game " + std::to_string(++unnamed) : std::string(*name));
        listing.GamesDataList.emplace_back(*detail);
    }
    return listing;
}

std::vector<std::string> DescribeGame(std::string_view detailText) {
    std::vector<std::string> lines;
    std::vector<std::string> names;
    std::string field;
    int number = 1;
    // `number` is the field currently being read, and each field end or record end closes it. For
    // example, "v F 2 F 8 F a N b N F None R" (F for field end, N for name end, R for record end)
    // gives "Version: v", "Now Playing: 2", "Max Players: 8", "-", "Players: ", "* a" and "* b".
    for (const char c : detailText) {
        if (number == 4 && c == kNameEnd) {
            // Names after the eighth are read but dropped.
            if (names.size() < kMaxNames) names.push_back(field);
            field.clear();
            continue;
        }
        if (c != kFieldEnd && c != kRecordEnd) {
            field.push_back(c);
            continue;
        }
        switch (number) {
        case 1:
            lines.push_back("Version: " + field);
            break;
        case 2:
            lines.push_back("Now Playing: " + field);
            break;
        case 3:
            lines.push_back("Max Players: " + field);
            break;
        case 4:
            break; // text after the last name is not a name
        case 5:
            // The flags field reads "None" when the game has no flags.
            lines.push_back(field == "None" ? "-" : field);
            lines.push_back("Players: ");
            for (const auto& name : names) {
                // Output stops at the first empty name, together with every name after it.
                if (name.empty()) break;
                lines.push_back("* " + name);
            }
            break;
        default:
            break;
        }
        field.clear();
        ++number;
    }
    return lines;
}

} // namespace zolu
