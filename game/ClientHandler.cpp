/*
 * Turns each host message into table changes, sounds, chat lines or replies over the link.
 * ProcessClientData parses the frame and drops anything malformed. While a rejoin callback is set,
 * it answers the password and name requests with the stored password and token before the normal
 * switch runs. Leave, used by Farewell and by a kick, forgets the table, closes the transport, and
 * chains the sound, a message box and the return to the lobby through ClientUi callbacks. Those
 * callbacks and the password prompt hold a weak_ptr to life_, so an answer that arrives after the
 * handler is destroyed does nothing.
 */
#include "game/ClientHandler.h"

#include "game/Chat.h"
#include "game/ChatText.h"
#include "game/protocol/Messages.h"
#include "game/protocol/ServerInfo.h"
#include "options/TextChecks.h"

namespace zolu {

using proto::Tag;

namespace {

// Hears the table for its observer, except the clearing of the chat and of the
// history: a player taking its seat back goes on with the conversation and the
// round it was part of (the host kept them too).
class KeepingWhatWasShown final : public TableObserver {
  public:
    explicit KeepingWhatWasShown(TableObserver& shown) : shown_(shown) {}
    void TableChanged() override { shown_.TableChanged(); }
    void PlaySound(std::string_view soundName) override { shown_.PlaySound(soundName); }
    void AppendChat(std::string_view line) override { shown_.AppendChat(line); }
    void HistoryCard(CardIndex card, std::string_view who) override { shown_.HistoryCard(card, who); }
    void HistoryStart(int16_t value, std::string_view text) override { shown_.HistoryStart(value, text); }
    void ShowTable() override { shown_.ShowTable(); }
    void StartMusic() override { shown_.StartMusic(); }
    void RefillKickList() override { shown_.RefillKickList(); }
    void UpdateOnlineGame() override { shown_.UpdateOnlineGame(); }

  private:
    TableObserver& shown_;
};

// Runs StartGame with the table's observer swapped for a forwarding wrapper, then puts the
// original back. With no observer there is nothing to keep, so the game simply starts.
void StartKeepingWhatWasShown(Table& table) {
    TableObserver* shown = table.Observer();
    if (!shown) {
        table.StartGame();
        return;
    }
    // keeping lives on the stack, so the table gets its own observer back before keeping goes out
    // of scope.
    KeepingWhatWasShown keeping(*shown);
    table.SetObserver(&keeping);
    table.StartGame();
    table.SetObserver(shown);
}

} // namespace

ClientHandler::ClientHandler(Table& table, TableLink& link, ClientUi& ui, ClientTransport& transport)
    : table_(table), link_(link), ui_(ui), transport_(transport) {}

void ClientHandler::Sound(std::string_view name) {
    if (auto* o = table_.Observer()) o->PlaySound(name);
}

void ClientHandler::ProcessServerInfo(std::string_view text) {
    // Kept for ServerInfoText; each JoinGame or GameInfo replaces it.
    serverInfo_ = proto::InsertServerAddress(text, transport_.HostAddress());
}

void ClientHandler::AnswerPassword(std::optional<std::string> typed) {
    // A cancelled box gives nullopt, and that, like an answer that trims to empty, abandons the
    // connection without sending anything.
    const std::string password = typed ? TrimSpaces(*typed) : std::string{};
    if (password.empty()) {
        ui_.ResetConnection();
        return;
    }
    // Stored so that a later rejoin can answer the host's password request without asking the
    // player again.
    password_ = password;
    link_.SendData(proto::WithText(Tag::Password, password), 0);
}

void ClientHandler::BeginRejoin(RejoinDone done) {
    // While rejoinDone_ is set, Rejoining() is true and ProcessClientData answers from the stored
    // token and password.
    rejoinDone_ = std::move(done);
}

void ClientHandler::EndRejoin() {
    rejoinDone_ = nullptr;
}

void ClientHandler::FinishRejoin(bool taken, Ending why) {
    // Cleared before the call: the answer may begin another try.
    const auto done = std::move(rejoinDone_);
    rejoinDone_ = nullptr;
    // FinishRejoin is reached only from the rejoin branch, which has already checked that
    // rejoinDone_ is set.
    done(taken, why);
}

void ClientHandler::Farewell(Ending why) {
    switch (why) {
    case Ending::SeatGivenUp:
        // A given-up seat shares the connection-error sound but carries its own text.
        Leave("ConnectionError", ClientUi::BoxKind::Refusal, kSeatGivenUp);
        return;
    case Ending::Banned:
        Leave("Banned!", ClientUi::BoxKind::Refusal, kBanned);
        return;
    case Ending::HostClosed:
        Leave("Disconnected", ClientUi::BoxKind::Notice, kHostClosed);
        return;
    }
}

// Clearing token_ makes CanRejoin false, and clearing rejoinDone_ ends any rejoin in progress.
void ClientHandler::ForgetTable() {
    atTable_ = false;
    token_.clear();
    password_.clear();
    rejoinDone_ = nullptr;
}

// The stay is over: the connection goes and the lobby comes back.
void ClientHandler::Leave(std::string_view sound, ClientUi::BoxKind kind, std::string_view text) {
    // Forgotten before the link closes, so CanRejoin is already false by then.
    ForgetTable();
    Sound(sound);
    transport_.CloseLink();
    // The sound is heard whole before the box, and the box is read before the
    // way back to the lobby starts sounding "Exit Game" over it.
    std::weak_ptr<char> alive = life_;
    // The text is copied because the caller's view, such as a kick message's text, may be gone by
    // the time the sound ends.
    ui_.AfterSound([this, alive, kind, text = std::string(text)] {
        // alive expires when the handler is destroyed; each step checks it before it touches this.
        if (alive.expired()) return;
        ui_.ShowMessageThen(kind, text, [this, alive] {
            if (!alive.expired()) ui_.ReturnHere();
        });
    });
}

void ClientHandler::ProcessClientData(std::string_view ComType, std::string_view TheCommand) {
    const proto::Parsed parsed = proto::Parse(proto::Direction::ToClient, ComType, TheCommand);
    // A payload that breaks its layout would only put garbage on the table.
    if (parsed.status != proto::ParseStatus::Ok) return;
    const proto::Message& m = parsed.message;
    // The number field is read as a flag, a seat or a card, depending on the tag.
    const int16_t n = m.number;

    // While coming back, the answers are the ones given before.
    if (rejoinDone_) {
        switch (m.tag) {
        case Tag::Password:
            link_.SendData(proto::WithText(Tag::Password, password_), 0);
            return;
        case Tag::ReqUser:
            // The round flag is taken as on a first join, but the reply is the rejoin token
            // instead of the player's name.
            table_.SetRoundInProgress(n != 0);
            link_.SendData(proto::WithText(Tag::RejoinMe, token_), 0);
            return;
        // The host's reason, when it gave one; a refused token means the
        // hold is over.
        case Tag::WrngPass:
            FinishRejoin(false, Ending::SeatGivenUp);
            return;
        case Tag::UrBanned:
            FinishRejoin(false, Ending::Banned);
            return;
        case Tag::Leaving:
            FinishRejoin(false, Ending::HostClosed);
            return;
        case Tag::JoinGame:
            ProcessServerInfo(m.text);
            // The game restarts without clearing the chat or the history, and the caller then
            // hears that the seat was taken back.
            StartKeepingWhatWasShown(table_);
            FinishRejoin(true);
            return;
        // Any other tag falls through to the normal handling below.
        default:
            break;
        }
    }

    switch (m.tag) {
    case Tag::RejoinId:
        // Stored but never shown; together with atTable_, it makes CanRejoin true.
        token_ = m.text;
        return;
    case Tag::Leaving:
        // The host closes its table: there is no seat to come back to, and
        // the player is told so rather than left to guess at a network fault.
        Farewell(Ending::HostClosed);
        return;
    case Tag::Password: {
        // The box may answer after the handler is gone, so the answer is used only while life_
        // still exists.
        std::weak_ptr<char> alive = life_;
        ui_.AskPassword(kPasswordPrompt, [this, alive](std::optional<std::string> typed) {
            if (!alive.expired()) AnswerPassword(std::move(typed));
        });
        return;
    }
    case Tag::WrngPass:
        // Outside a rejoin, a wrong password only abandons the attempt; the table itself is not
        // forgotten.
        ui_.ResetConnection();
        ui_.ShowMessage(ClientUi::BoxKind::Refusal, "Wrong Passowrd");
        return;
    case Tag::UrBanned:
        Farewell(Ending::Banned);
        return;
    case Tag::ReqUser:
        // A non-zero number tells the client that a round is already running.
        table_.SetRoundInProgress(n != 0);
        link_.SendData(proto::WithText(Tag::UserName, ui_.PlayerName()), 0);
        return;
    case Tag::SpclList:
        // SpclList also carries this client's own seat; UserList carries only the names.
        table_.SetMySeat(n);
        table_.ApplyNamesList(proto::NamesListText(m.names));
        return;
    case Tag::UserList:
        table_.ApplyNamesList(proto::NamesListText(m.names));
        return;
    case Tag::ScorList:
        // A seat without a number reads as 0; the host leaves out seats that are not connected.
        for (int s = 0; s < kSeats; ++s)
            table_.SetScore(s, m.numbers[s].value_or(0));
        table_.WriteTheChart();
        return;
    case Tag::GameStrt:
        table_.SetRoundInProgress(n != 0);
        return;
    case Tag::SpecUser:
        table_.MakeSpectator(n);
        return;
    case Tag::UnSpcUsr:
        table_.MakeWaiting(n);
        return;
    case Tag::JoinGame:
        ProcessServerInfo(m.text);
        // Together with a token from RejoinId, this makes CanRejoin true.
        atTable_ = true;
        table_.StartGame();
        return;
    case Tag::GameInfo:
        ProcessServerInfo(m.text);
        return;
    case Tag::UserDisc:
        // Only seats 1 and up are searched, so seat 0 (the host) is never cleared, and only the
        // first seat with a matching name is freed.
        table_.ShowDeparture(proto::DepartureText(m.bot, m.text));
        for (int s = 1; s < kSeats; ++s)
            if (table_.Seat(s).ConName == m.text) {
                table_.ClearSeat(s);
                break;
            }
        return;
    case Tag::NewGame:
        table_.PrepareRound();
        return;
    case Tag::CardDeal:
        // The round is prepared first, then seats that waited are made players so that they take
        // part in this deal, and the cards are dealt last.
        table_.PrepareRound();
        for (int s = 0; s < kSeats; ++s)
            if (table_.Seat(s).WaitingToPlay) {
                table_.SetPlaying(s, true);
                table_.SetWaitingToPlay(s, false);
                table_.SetSpec(s, false);
            }
        table_.WriteTheChart();
        table_.ReceiveDeal(proto::MakeDealText(n, m.cards));
        return;
    case Tag::CardLeft:
        table_.ApplyCounts(m.numbers);
        return;
    case Tag::YourTurn:
        table_.ShowTurn(n);
        // Only the client's own seat gets the turn flag; the other seats' turns are only shown.
        if (n == table_.MySeat()) table_.SetMyTurn(true);
        return;
    case Tag::GotCard:
        table_.PutOnPile(n);
        return;
    case Tag::PlusTwo:
        table_.EnterPlusTwoMode(n);
        return;
    case Tag::NorMode:
        table_.EnterNormalMode();
        return;
    case Tag::StopHomo:
        Sound("Stop!");
        return;
    case Tag::NewCards:
        // A full replacement, as a returning player receives its held hand.
        table_.ReplaceHand(table_.MySeat(), m.cards);
        return;
    case Tag::GiveCard:
    case Tag::AddCards:
        table_.AppendToHand(table_.MySeat(), m.cards);
        return;
    // Unlike GiveCard and AddCards, this also leaves the plus-two mode.
    case Tag::CardsReq:
        table_.AppendToHand(table_.MySeat(), m.cards);
        table_.EnterNormalMode();
        return;
    case Tag::TimeOut:
        Sound("TimedOut");
        return;
    case Tag::PlayrWon:
        table_.FinishSeat(n);
        return;
    case Tag::GameOver:
        table_.RoundOver();
        return;
    case Tag::UGotMail:
        // With a chat, the line goes through it; without one, it is still cleaned and cut like any
        // chat line before it is shown.
        if (chat_)
            chat_->ShowChatFromHost(m.text);
        else if (auto* o = table_.Observer())
            o->AppendChat(CleanChatLine(m.text));
        return;
    case Tag::GetOut:
        // The host's own words are used when it sent any, and a fixed text otherwise.
        Leave("ASS KICK!", ClientUi::BoxKind::Notice, m.text.empty() ? "You Were Kicked" : m.text);
        return;
    case Tag::DontTalk:
        // With a chat, muting goes through it so the window can redraw; without one, only the
        // table's flag is set.
        if (chat_)
            chat_->MuteChat();
        else
            table_.SetMuted(true);
        return;
    case Tag::WellTalk:
        if (chat_)
            chat_->UnmuteChat();
        else
            table_.SetMuted(false);
        return;
    // Tags the client does not handle are ignored.
    default:
        return;
    }
}

} // namespace zolu
