#pragma once

#include "game/ChatCover.h"
#include "game/TableLink.h"
#include "game/TableView.h"
#include "game/Timers.h"

#include <cstdint>
#include <string_view>

namespace zolu {

class Table;

// What the chat asks of the window beyond the chat output itself (which is the
// table observer's AppendChat). Empty defaults, so a headless copy ignores them.
class ChatEvents {
  public:
    virtual ~ChatEvents() = default;
    virtual void Beep() {}
    // An information box titled "ZOLU".
    virtual void ShowNotice(std::string_view /*text*/) {}
    // The credits window opens with its hidden picture shown.
    virtual void ShowVuzar() {}
    // The chat input line is emptied.
    virtual void ClearInput() {}
    // Lock, writing direction or the picture over the chat changed: redraw from Chat.
    virtual void ChatChanged() {}
};

enum class WritingDirection : uint8_t { LeftToRight, RightToLeft };
enum class CoverPicture : uint8_t { Normal, Mute };

// The table's chat on the host and on clients: the input line, the slash
// commands, the relay of what others say, muting, the writing direction and the
// picture over the chat output. The window owns the widgets and calls in; every
// line reaches the chat output through the table observer.
class Chat {
  public:
    // All references must outlive the chat.
    Chat(Table& table, TableLink& link, TableObserver& output, TimerSource& timers, ChatEvents& events);

    // ---- the input line (ChatMessageTXT) ------------------------------------------
    // Enter: the window passes the line and empties its field afterwards. Filtered
    // and cut like typed text, whatever the window let in. An empty line beeps; a
    // slash command runs locally; anything else is echoed and said: the host says
    // it to every client, a client hands it to the host.
    void SendChatLine(std::string_view line);
    bool InputLocked() const { return Muted(); }

    // ---- what others say --------------------------------------------------------------
    // Host: `text` said at `seat` (a client's "[UGOTMAIL]", a bot's taunt): the
    // host shows it with the seat's name in front and relays it to every client
    // but that seat. False, and nothing happens, when nobody sits there (the
    // caller treats that as abuse) or on a client.
    bool RelayChat(int16_t seat, std::string_view text);
    // Client: a line from the host's "[UGOTMAIL]".
    void ShowChatFromHost(std::string_view line);

    // ---- muting -------------------------------------------------------------------------
    bool Muted() const;
    void MuteChat();
    void UnmuteChat();
    // Host, on the creator's word: seat 0 is the host's own chat; any other seat
    // is told to mute ("[DONTTALK]") or unmute ("[WELLTALK]") itself.
    void MuteSeat(int16_t seat);
    void UnmuteSeat(int16_t seat);

    // ---- writing direction (ChangeENG / ChangeHBR) --------------------------------
    void ChangeENG();
    void ChangeHBR();
    WritingDirection Direction() const { return direction_; }
    bool RightToLeft() const { return direction_ == WritingDirection::RightToLeft; }

    // ---- the picture over the chat (RN8WChat) -------------------------------------
    // The window calls this whenever the text of the chat output changes.
    void ChatTextChanged();
    void ClickCover();      // clicking the picture
    void DoubleClickChat(); // double-clicking the chat output
    // The table closed: the picture lies over the chat again and its minute
    // stops, so no timer outlives the table and the next one opens covered.
    void ResetCover();
    bool CoverShown() const { return cover_.Shown(); }
    bool CoverEnabled() const { return !Muted(); }
    CoverPicture Picture() const { return Muted() ? CoverPicture::Mute : CoverPicture::Normal; }

  private:
    void AppendChat(std::string_view line);
    void TellSeat(int16_t seat, bool mute);

    Table& table_;
    TableLink& link_;
    TableObserver& output_;
    ChatEvents& events_;
    ChatCover cover_;
    WritingDirection direction_ = WritingDirection::LeftToRight;
};

} // namespace zolu
