#include "game/ClientHandler.h"

#include "game/Chat.h"
#include "game/ChatText.h"
#include "game/protocol/Messages.h"
#include "game/protocol/ServerInfo.h"
#include "options/TextChecks.h"

namespace zolu {

using proto::Tag;

ClientHandler::ClientHandler(Table& table, TableLink& link, ClientUi& ui, ClientTransport& transport)
    : table_(table), link_(link), ui_(ui), transport_(transport) {}

void ClientHandler::Sound(std::string_view name) {
    if (auto* o = table_.Observer()) o->PlaySound(name);
}

void ClientHandler::ProcessServerInfo(std::string_view text) {
    serverInfo_ = proto::InsertServerAddress(text, transport_.HostAddress());
}

void ClientHandler::AnswerPassword(std::optional<std::string> typed) {
    const std::string password = typed ? TrimSpaces(*typed) : std::string{};
    if (password.empty()) {
        ui_.ResetConnection();
        return;
    }
    password_ = password;
    link_.SendData(proto::WithText(Tag::Password, password), 0);
}

void ClientHandler::BeginRejoin(std::function<void(bool)> done) {
    rejoinDone_ = std::move(done);
}

void ClientHandler::EndRejoin() {
    rejoinDone_ = nullptr;
}

void ClientHandler::FinishRejoin(bool taken) {
    // Cleared before the call: the answer may begin another try.
    const auto done = std::move(rejoinDone_);
    rejoinDone_ = nullptr;
    done(taken);
}

void ClientHandler::ForgetTable() {
    atTable_ = false;
    token_.clear();
    password_.clear();
    rejoinDone_ = nullptr;
}

// The stay is over: the connection goes and the lobby comes back.
void ClientHandler::Leave(std::string_view sound, ClientUi::BoxKind kind, std::string_view text) {
    ForgetTable();
    Sound(sound);
    transport_.CloseLink();
    // The sound is heard whole before the box, and the box is read before the
    // way back to the lobby starts sounding "Exit Game" over it.
    std::weak_ptr<char> alive = life_;
    ui_.AfterSound([this, alive, kind, text = std::string(text)] {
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
    const int16_t n = m.number;

    // While coming back, the answers are the ones given before.
    if (rejoinDone_) {
        switch (m.tag) {
        case Tag::Password:
            link_.SendData(proto::WithText(Tag::Password, password_), 0);
            return;
        case Tag::ReqUser:
            table_.SetRoundInProgress(n != 0);
            link_.SendData(proto::WithText(Tag::RejoinMe, token_), 0);
            return;
        case Tag::WrngPass:
        case Tag::UrBanned:
            FinishRejoin(false);
            return;
        case Tag::JoinGame:
            ProcessServerInfo(m.text);
            table_.StartGame();
            FinishRejoin(true);
            return;
        default:
            break;
        }
    }

    switch (m.tag) {
    case Tag::RejoinId:
        token_ = m.text;
        return;
    case Tag::Leaving:
        // The host closes its table: there will be no seat to come back to.
        ForgetTable();
        return;
    case Tag::Password: {
        std::weak_ptr<char> alive = life_;
        ui_.AskPassword(kPasswordPrompt, [this, alive](std::optional<std::string> typed) {
            if (!alive.expired()) AnswerPassword(std::move(typed));
        });
        return;
    }
    case Tag::WrngPass:
        ui_.ResetConnection();
        ui_.ShowMessage(ClientUi::BoxKind::Refusal, "Wrong Passowrd");
        return;
    case Tag::UrBanned:
        Leave("Banned!", ClientUi::BoxKind::Refusal, "You are banned from this game!");
        return;
    case Tag::ReqUser:
        table_.SetRoundInProgress(n != 0);
        link_.SendData(proto::WithText(Tag::UserName, ui_.PlayerName()), 0);
        return;
    case Tag::SpclList:
        table_.SetMySeat(n);
        table_.ApplyNamesList(proto::NamesListText(m.names));
        return;
    case Tag::UserList:
        table_.ApplyNamesList(proto::NamesListText(m.names));
        return;
    case Tag::ScorList:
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
        atTable_ = true;
        table_.StartGame();
        return;
    case Tag::GameInfo:
        ProcessServerInfo(m.text);
        return;
    case Tag::UserDisc:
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
        table_.ReplaceHand(table_.MySeat(), m.cards);
        return;
    case Tag::GiveCard:
    case Tag::AddCards:
        table_.AppendToHand(table_.MySeat(), m.cards);
        return;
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
        if (chat_)
            chat_->ShowChatFromHost(m.text);
        else if (auto* o = table_.Observer())
            o->AppendChat(CleanChatLine(m.text));
        return;
    case Tag::GetOut:
        Leave("ASS KICK!", ClientUi::BoxKind::Notice, m.text.empty() ? "You Were Kicked" : m.text);
        return;
    case Tag::DontTalk:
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
    default:
        return;
    }
}

} // namespace zolu
