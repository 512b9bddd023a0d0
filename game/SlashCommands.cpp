/*
 * Maps an exact chat command to what the caller shows; only the host lists seats, from the table's
 * bot flags and the link's connection state.
 */
#include "game/SlashCommands.h"

#include "game/Table.h"

namespace zolu {

std::string ConnectedSlotsText(const Table& table, const TableLink& link) {
    std::string slots;
    if (link.AmIHosting()) {
        for (int16_t s = 1; s < kSeats; ++s) {
            if (table.GetBot(s))
                slots += std::to_string(s) + "(B), ";
            else if (link.GetConnected(s))
                slots += std::to_string(s) + ", ";
        }
    }
    if (slots.empty()) return "Slots: Unknown";
    // Cuts the last entry's trailing ", "; slots holds at least one entry here, so both characters
    // exist.
    slots.resize(slots.size() - 2);
    return "Slots: " + slots;
}

SlashOutcome RunSlashCommand(std::string_view line, const Table& table, const TableLink& link) {
    if (line == "/rn8w") return {SlashAction::Notice, "RN8W ownz your ass"};
    if (line == "/connected") return {SlashAction::AppendChat, ConnectedSlotsText(table, link)};
    if (line == "/vuzar") return {SlashAction::ShowVuzar, {}};
    if (line == "/status") {
        // Empty outside the special game mode and between rounds: nothing to show.
        std::string status = table.StatusListText();
        if (!status.empty()) return {SlashAction::AppendChat, std::move(status)};
    }
    // Any other line, and "/status" with an empty list, come back as Nothing.
    return {};
}

} // namespace zolu
