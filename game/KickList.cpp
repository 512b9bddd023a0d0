/*
 * Builds the host's kick list from the remote seats and carries out a kick on the chosen entry.
 * FillKickList puts the heading first with seat -1, then one entry for each seat whose EntryText
 * is not empty, so entries_ and seats_ stay the same length and share indexes. Kick works out the
 * chosen seat's text again to make sure the entry is still current before acting. A bot is freed
 * at once; a person is told to get out, the connection is closed later, and the address may be
 * banned.
 */
#include "game/KickList.h"

#include "game/Table.h"
#include "game/protocol/Messages.h"
#include "game/protocol/Names.h"
#include "options/BanList.h"

namespace zolu {

KickList::KickList(Table& table, TableLink& link, KickActions& actions, BanList& bans, TableObserver& sounds)
    : table_(table), link_(link), actions_(actions), bans_(bans), sounds_(sounds) {
    FillKickList();
}

void KickList::OpenKickMenu() {
    sounds_.PlaySound(kSelectSound);
    FillKickList();
    shown_ = true;
}

void KickList::CloseKickMenu() {
    shown_ = false;
}

std::string KickList::EntryText(int16_t seat) const {
    // An empty text keeps the seat out of the list, and Kick's stale check compares against this
    // same text, so a seat that stopped qualifying can never be kicked.
    if (!link_.AmIHosting() || !IsRemoteSeat(seat)) return {};
    const std::string& name = table_.Seat(seat).ConName;
    if (name.empty()) return {};
    // Any seat whose name equals the creator's name is hidden while the protection holds, whoever
    // sits there.
    if (creatorUnkickable_ && name == proto::kCreatorName) return {};
    if (table_.GetBot(seat)) return name + std::string(kBotSuffix);
    // A person whose connection is gone gets no entry.
    if (link_.GetConnected(seat)) return name;
    return {};
}

void KickList::FillKickList() {
    // Both vectors are reset to just the heading, and resetting selected_ to 0 turns the kick
    // button off.
    entries_.assign(1, std::string(kHeading));
    seats_.assign(1, -1);
    for (int16_t s = 1; s < kSeats; ++s) {
        std::string entry = EntryText(s);
        if (entry.empty()) continue;
        entries_.push_back(std::move(entry));
        seats_.push_back(s);
    }
    selected_ = 0;
}

void KickList::Select(int entry) {
    // An index out of range is ignored and the old selection is kept.
    if (entry >= 0 && entry < static_cast<int>(entries_.size())) selected_ = entry;
}

KickOutcome KickList::Kick() {
    // Because selected_ is above 0 here, seats_[selected_] is never the heading's -1.
    if (!KickEnabled()) return KickOutcome::Nothing;
    const int16_t seat = seats_[selected_];
    // The seat must still be the one the entry names; a list the table has not
    // refilled yet must never hit whoever sits there now.
    if (EntryText(seat) != entries_[selected_]) {
        FillKickList();
        return KickOutcome::Nothing;
    }
    // A bot entry matched only with its " (BoT)" suffix, so a bot replaced by a person in that
    // seat reads as stale.
    if (table_.GetBot(seat)) {
        actions_.FreeSeat(seat); // the table asks for a refill
        return KickOutcome::BotRemoved;
    }
    // The address is taken before the connection can go away.
    const std::string address = ban_ ? actions_.PeerAddress(seat) : std::string();
    link_.SendData(proto::Bare(proto::Tag::GetOut), seat);
    actions_.ScheduleClose(seat);
    if (!ban_) return KickOutcome::Kicked;
    // An empty address or a refusal from the ban list gives KickedBanRefused; the kick itself has
    // already been sent.
    return !address.empty() && bans_.AddBannedIP(address) ? KickOutcome::KickedAndBanned
                                                          : KickOutcome::KickedBanRefused;
}

void KickList::SetCreatorUnkickable() {
    creatorUnkickable_ = true;
    FillKickList();
}

void KickList::TableOpened() {
    // Opening the table lifts the creator protection, and the refill shows those seats again.
    creatorUnkickable_ = false;
    FillKickList();
}

} // namespace zolu
