#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zolu {

class Table;
class TableLink;

// A chat line that starts with "/" is a command: it is never said to anybody.
constexpr bool IsSlashCommand(std::string_view line) {
    return !line.empty() && line.front() == '/';
}

enum class SlashAction : uint8_t {
    Nothing,    // unknown command, or nothing to show on this copy
    Notice,     // an information box titled "ZOLU" shows `text`
    AppendChat, // `text` goes to the local chat output
    ShowVuzar,  // the credits window opens with its hidden picture
};

struct SlashOutcome {
    SlashAction action = SlashAction::Nothing;
    std::string text;
    friend bool operator==(const SlashOutcome&, const SlashOutcome&) = default;
};

// What the command `line` does on this copy. Commands match exactly, case
// included; the caller shows the outcome.
SlashOutcome RunSlashCommand(std::string_view line, const Table& table, const TableLink& link);

// "/connected": "Slots: " and, for seats 1..7, "3(B)" for a bot or "3" for a
// connected player, separated by ", "; "Slots: Unknown" when there is none. A
// client knows neither bots nor connections, so it always has "Unknown".
std::string ConnectedSlotsText(const Table& table, const TableLink& link);

} // namespace zolu
