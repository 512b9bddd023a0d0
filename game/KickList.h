#pragma once

#include "game/Seat.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolu {

class BanList;
class Table;
class TableLink;
class TableObserver;

// What a kick needs from the host's seat keeper.
class KickActions {
  public:
    virtual ~KickActions() = default;
    virtual SeatHolder Holder(int16_t seat) const = 0;
    // Whatever holds the seat goes, and the seat is as one never used.
    virtual void FreeSeat(int16_t seat) = 0;
    // Closes the seat's connection a few seconds from now, so that its last
    // message still gets through; each seat keeps its own deadline.
    virtual void ScheduleClose(int16_t seat) = 0;
    // The peer address of the seat's connection, empty when there is none.
    virtual std::string PeerAddress(int16_t seat) const = 0;
};

enum class KickOutcome : uint8_t {
    Nothing,          // no entry chosen, the entry is stale, or not hosting
    BotRemoved,       // a bot leaves at once
    Kicked,           // "[GET--OUT]" sent, the connection closes later
    KickedAndBanned,  // ... and the address is in the ban list
    KickedBanRefused, // ... but the address could not be banned (none known, or not dotted)
};

// The host's kick frame (KickFRM): the list of seats that can be kicked, the
// "Ban User" box and the kick button.
class KickList {
  public:
    static constexpr std::string_view kHeading = "Users:";
    static constexpr std::string_view kBotSuffix = " (BoT)";
    static constexpr std::string_view kSelectSound = "Select Target";

    // All references must outlive the list.
    KickList(Table& table, TableLink& link, KickActions& actions, BanList& bans, TableObserver& sounds);

    void OpenKickMenu();  // KickMenuCMD
    void CloseKickMenu(); // CloseKickCMD
    bool FrameShown() const { return shown_; }

    // Rebuilds the list from the seats; entry 0 selected, the kick button off.
    // Runs whenever the table asks for it (RefillKickList).
    void FillKickList();
    void Select(int entry);
    void SetBan(bool ban) { ban_ = ban; } // BanCHK
    KickOutcome Kick();                   // KickCMD

    // The creator's "[CANTKICK]" leaves players named "RN8W" out of the list;
    // opening the table lifts that again. Both refill the list.
    void SetCreatorUnkickable();
    void TableOpened();
    bool CreatorUnkickable() const { return creatorUnkickable_; }

    const std::vector<std::string>& Entries() const { return entries_; }
    int Selected() const { return selected_; }
    bool KickEnabled() const { return selected_ > 0; }
    bool Ban() const { return ban_; }

  private:
    std::string EntryText(int16_t seat) const; // empty: not in the list

    Table& table_;
    TableLink& link_;
    KickActions& actions_;
    BanList& bans_;
    TableObserver& sounds_;

    std::vector<std::string> entries_;
    std::vector<int16_t> seats_; // the seat of each entry; -1 for the heading
    int selected_ = 0;
    bool ban_ = false;
    bool shown_ = false;
    bool creatorUnkickable_ = false;
};

} // namespace zolu
