#pragma once

#include "game/Chat.h"
#include "game/KickList.h"
#include "game/Spectating.h"

#include <string>
#include <string_view>
#include <vector>

namespace zolu {

class BanList;
class ClientHandler;
class HostHandler;
class Table;
class TableLink;
class TableObserver;
class TimerSource;

// Everything said and decided around one table besides the cards: its chat
// (with the slash commands and muting), the host's kick frame and the
// spectate buttons, joined to the table's message handlers. A line typed at
// this table and a line that arrives from the network reach the chat output
// the same way, and a kick uses the host handler's own delayed close.
//
// One copy of the program hosts or joins with the same table, so both
// handlers are attached; each acts only on its own side.
class TableTalk {
  public:
    struct Parts {
        Table& table;
        TableLink& link;
        TableObserver& output; // chat lines; the kick menu's sound
        TimerSource& timers;
        ChatEvents& events;
        BanList& bans; // where "Ban User" puts a kicked player's address
        HostHandler& host;
        ClientHandler* client = nullptr;
    };

    // Everything in `parts` must outlive this object; the handlers are
    // detached again when it goes.
    explicit TableTalk(const Parts& parts);
    ~TableTalk();
    TableTalk(const TableTalk&) = delete;
    TableTalk& operator=(const TableTalk&) = delete;

    Chat& GetChat() { return chat_; }
    KickList& Kicks() { return kicks_; }
    SpectateButtons& Spectate() { return spectate_; }

    // The table opened, hosted or joined: the creator's protection from the
    // kick list and a watch request left unanswered are forgotten.
    void TableOpened();

    // The kick frame as a window shows it: the seats' entries after the
    // heading, freshly read from the seats.
    std::vector<std::string> KickEntries();
    // KickCMD with the entry of that text chosen and "Ban User" as given. An
    // entry that no longer names its seat kicks nobody.
    KickOutcome Kick(std::string_view entry, bool ban);

  private:
    HostHandler& host_;
    ClientHandler* client_;
    Chat chat_;
    KickList kicks_;
    SpectateButtons spectate_;
};

} // namespace zolu
