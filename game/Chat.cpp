/*
 * Runs one side's chat box. A typed line is cleaned and then either run as a slash command or
 * echoed and sent out. The host relays seats' lines with the sender's name, and a line from the
 * host is cleaned again before it is shown. Mute state lives on the table: the host mutes itself
 * directly and mutes other seats by message. A cover is shown and hidden over the chat, and each
 * visible change is reported through ChatChanged.
 */
#include "game/Chat.h"

#include "game/ChatText.h"
#include "game/SlashCommands.h"
#include "game/Table.h"
#include "game/protocol/Messages.h"

namespace zolu {

using proto::Tag;

Chat::Chat(Table& table, TableLink& link, TableObserver& output, TimerSource& timers, ChatEvents& events)
    : table_(table), link_(link), output_(output), events_(events),
      cover_(timers, [this] { events_.ChatChanged(); }) {}

void Chat::AppendChat(std::string_view line) {
    output_.AppendChat(line);
}

void Chat::SendChatLine(std::string_view line) {
    // A muted input line is locked: nothing can have been typed into it.
    if (Muted()) return;
    const std::string text = CleanChatText(line);
    // A line that is empty after cleaning only beeps.
    if (text.empty()) {
        events_.Beep();
        return;
    }
    if (IsSlashCommand(text)) {
        const SlashOutcome out = RunSlashCommand(text, table_, link_);
        switch (out.action) {
        case SlashAction::Notice:
            events_.ShowNotice(out.text);
            break;
        case SlashAction::AppendChat:
            AppendChat(out.text);
            break;
        case SlashAction::ShowVuzar:
            events_.ShowVuzar();
            break;
        case SlashAction::Nothing:
            break;
        }
        return;
    }
    const std::string echo = MakeChatLine(table_.GetConName(table_.MySeat()), text);
    AppendChat(echo);
    // The host sends the whole line with its own name to every seat. A client sends only the text,
    // and the host adds the name when it relays it.
    if (link_.AmIHosting())
        link_.SendToEverybody(proto::WithText(Tag::UGotMail, echo), 0);
    else
        link_.SendData(proto::WithText(Tag::UGotMail, text), 0);
}

bool Chat::RelayChat(int16_t seat, std::string_view text) {
    // Refused when not hosting, or when the seat has no name yet, so a seat that has not joined
    // cannot chat.
    if (!link_.AmIHosting()) return false;
    const std::string name = table_.GetConName(seat);
    if (name.empty()) return false;
    const std::string line = MakeChatLine(name, text);
    AppendChat(line);
    // Sent to everyone but the sender, who has already echoed the line.
    link_.SendToEverybody(proto::WithText(Tag::UGotMail, line), seat);
    return true;
}

void Chat::ShowChatFromHost(std::string_view line) {
    // The host has filtered it already; a host that did not may not fake lines here either.
    AppendChat(CleanChatLine(line));
}

bool Chat::Muted() const {
    return table_.Muted();
}

void Chat::MuteChat() {
    table_.SetMuted(true);
    cover_.Show();
    events_.ClearInput();
    events_.ChatChanged();
}

void Chat::UnmuteChat() {
    table_.SetMuted(false);
    events_.ChatChanged();
}

void Chat::TellSeat(int16_t seat, bool mute) {
    if (!link_.AmIHosting() || !IsSeatIndex(seat)) return;
    // Seat 0 is muted on this side's own chat rather than by a message.
    if (seat == 0) {
        if (mute)
            MuteChat();
        else
            UnmuteChat();
        return;
    }
    link_.SendData(proto::Bare(mute ? Tag::DontTalk : Tag::WellTalk), seat);
}

void Chat::MuteSeat(int16_t seat) {
    TellSeat(seat, true);
}

void Chat::UnmuteSeat(int16_t seat) {
    TellSeat(seat, false);
}

void Chat::ChangeENG() {
    direction_ = WritingDirection::LeftToRight;
    events_.ChatChanged();
}

void Chat::ChangeHBR() {
    direction_ = WritingDirection::RightToLeft;
    events_.ChatChanged();
}

void Chat::ChatTextChanged() {
    // While muted the picture stays over the chat; others' lines still arrive under it.
    if (Muted()) return;
    cover_.Hide();
    events_.ChatChanged();
}

void Chat::ClickCover() {
    // A click does nothing unless the cover is enabled.
    if (!CoverEnabled()) return;
    cover_.Hide();
    events_.ChatChanged();
}

void Chat::DoubleClickChat() {
    cover_.Show();
    events_.ChatChanged();
}

void Chat::ResetCover() {
    cover_.Show();
    events_.ChatChanged();
}

} // namespace zolu
