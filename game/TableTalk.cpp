/*
 * Joins one table's chat, kick list and spectate buttons to its host and client message handlers.
 * The constructor hands the chat and kick list to the handlers and the destructor takes them back,
 * so no handler keeps a pointer past this object. Kicks reread the seats before matching an
 * entry's text.
 */
#include "game/TableTalk.h"

#include "game/ClientHandler.h"
#include "game/HostHandler.h"

namespace zolu {

TableTalk::TableTalk(const Parts& parts)
    : host_(parts.host), client_(parts.client),
      chat_(parts.table, parts.link, parts.output, parts.timers, parts.events),
      kicks_(parts.table, parts.link, parts.host.Seats(), parts.bans, parts.output),
      spectate_(parts.table, parts.link) {
    host_.SetChat(&chat_);
    host_.SetKickList(&kicks_);
    if (client_) client_->SetChat(&chat_);
}

TableTalk::~TableTalk() {
    host_.SetChat(nullptr);
    host_.SetKickList(nullptr);
    if (client_) client_->SetChat(nullptr);
}

void TableTalk::TableOpened() {
    kicks_.TableOpened();
    spectate_.TableOpened();
}

std::vector<std::string> TableTalk::KickEntries() {
    kicks_.FillKickList();
    const std::vector<std::string>& all = kicks_.Entries();
    // Entry 0 is the heading and is left out.
    return {all.begin() + 1, all.end()};
}

KickOutcome TableTalk::Kick(std::string_view entry, bool ban) {
    // The list may be older than the seats: read it again, then look the entry up.
    kicks_.FillKickList();
    const std::vector<std::string>& all = kicks_.Entries();
    // Index 0 is the heading; with duplicate texts, the lowest matching index is kicked.
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i] != entry) continue;
        kicks_.Select(static_cast<int>(i));
        kicks_.SetBan(ban);
        return kicks_.Kick();
    }
    return KickOutcome::Nothing;
}

} // namespace zolu
