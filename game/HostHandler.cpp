#include "game/HostHandler.h"

#include "game/Chat.h"
#include "game/protocol/Names.h"

namespace zolu {

using proto::Tag;

namespace {

bool IsJoinTag(Tag t) {
    return t == Tag::GameVer || t == Tag::Password || t == Tag::UserName || t == Tag::RejoinMe;
}

bool IsCreatorTag(Tag t) {
    return t == Tag::GetOutN8 || t == Tag::StayOutN || t == Tag::DontTalk || t == Tag::WellTalk ||
           t == Tag::CantKick;
}

constexpr std::string_view kCreatorKick = "You Were Kicked by RN8W! Creator's Power!";

} // namespace

HostHandler::HostHandler(Table& table, TableLink& link, HostServices& services, TimerSource& timers)
    : table_(table), link_(link), services_(services), seats_(table, services, timers, kChatBurst) {}

HostHandler::~HostHandler() = default;

void HostHandler::Chat(std::string_view line) {
    if (auto* o = table_.Observer()) o->AppendChat(line);
}

// ---- the entry point ---------------------------------------------------------------

void HostHandler::ProcessServerData(int16_t Index, std::string_view ComType, std::string_view TheCommand) {
    // Seat 0 is the host's own player, who acts through the table directly.
    if (!IsRemoteSeat(Index)) return;
    // The seat is on its way out; nothing it says counts any more.
    if (seats_.KickPending(Index)) return;
    // No honest table sends anywhere near this many; the flood ends here,
    // before it costs the other seats anything.
    if (!IsBot(Index) && ++seats_.Meter(Index).messagesThisBeat > kMaxMessagesPerBeat) {
        ReportAbuse(Index);
        return;
    }
    const proto::Parsed parsed = proto::Parse(proto::Direction::ToHost, ComType, TheCommand);
    if (parsed.status == proto::ParseStatus::UnknownTag) return;
    const proto::Message& m = parsed.message;
    const bool bot = IsBot(Index);
    const bool admitted = bot || (seats_.Connected(Index) && !table_.Seat(Index).ConName.empty());

    // A bot the host has just seated names itself once, as a client does at the
    // end of its handshake; it has no connection to shake hands over.
    if (bot && m.tag == Tag::UserName && table_.Seat(Index).ConName.empty()) {
        if (parsed.status == proto::ParseStatus::Ok) Admit(Index, m.text);
        return;
    }
    if (IsJoinTag(m.tag)) {
        if (admitted) {
            ReportAbuse(Index);
            return;
        }
        if (parsed.status == proto::ParseStatus::Ok) HandleJoin(Index, m);
        return;
    }
    if (!admitted) {
        seats_.KeepDeadline(Index);
        return;
    }
    if (IsCreatorTag(m.tag)) {
        CreatorMessage(Index, m, parsed.status == proto::ParseStatus::Ok);
        return;
    }
    if (parsed.status != proto::ParseStatus::Ok) return;

    switch (m.tag) {
    case Tag::GotCard:
    case Tag::EndTurn:
    case Tag::GiveCard:
    case Tag::CardsReq:
        switch (TurnGate(Index)) {
        case Gate::Drop:
            return;
        case Gate::Abuse:
            Refused(Index);
            return;
        case Gate::Pass:
            break;
        }
        if (m.tag == Tag::GotCard)
            LayCard(Index, m);
        else if (m.tag == Tag::EndTurn)
            EndTurn(Index, m);
        else
            Draw(Index);
        return;
    case Tag::UGotMail:
        Chat(Index, m.text);
        return;
    case Tag::SpectMe:
        Watch(Index);
        return;
    case Tag::UnSpect:
        StopWatchingTable(Index);
        return;
    case Tag::Leaving:
        // Leaving on purpose: nothing is held.
        if (!bot) seats_.FreeSeat(Index);
        return;
    default:
        return;
    }
}

// ---- joining -----------------------------------------------------------------------

bool HostHandler::FitVersion(std::string_view VersionText) const {
    if (VersionText == "0.99" || VersionText == "1.00" || VersionText == "1.01" || VersionText == "1.02")
        return false;
    const std::string_view mine = table_.Settings().GameVersion;
    if (mine.substr(0, 4) != "1.07" && VersionText.substr(0, 4) == "1.07" && table_.Settings().GameMode == 1)
        return false;
    return true;
}

std::string HostHandler::MakeServerInfoText() const {
    return proto::MakeServerInfoText(table_.Settings(), services_.ServerInfo());
}

std::string HostHandler::MakeUniqueName(std::string_view text) const {
    // A remote player may not pass for the creator any more than a local one.
    std::string name = proto::CleanName(text);
    if (proto::IsReservedName(name)) name = proto::kReservedReplacement;
    const auto taken = [this](const std::string& n) {
        for (int s = 0; s < kSeats; ++s)
            if (table_.Seat(s).ConName == n) return true;
        return false;
    };
    for (int j = 1; taken(name); ++j)
        name += "[" + std::to_string(j) + "]";
    return name;
}

void HostHandler::HandleJoin(int16_t seat, const proto::Message& m) {
    seats_.KeepDeadline(seat);
    const JoinStage stage = seats_.Stage(seat);
    // Each step is taken once and in order; anything else waits for the deadline.
    if (m.tag == Tag::GameVer && stage == JoinStage::None)
        HandleVersion(seat, m.text);
    else if (m.tag == Tag::Password && stage == JoinStage::AskedPassword)
        HandlePassword(seat, m.text);
    else if (m.tag == Tag::UserName && stage == JoinStage::AskedName)
        Admit(seat, m.text);
    else if (m.tag == Tag::RejoinMe && stage == JoinStage::AskedName)
        Rejoin(seat, m.text);
}

void HostHandler::HandleVersion(int16_t seat, std::string_view version) {
    if (services_.IsBanned(services_.PeerAddress(seat))) {
        link_.SendData(proto::Bare(Tag::UrBanned), seat);
        Refuse(seat, "banned");
        return;
    }
    if (!FitVersion(version)) {
        link_.SendData(proto::WithText(Tag::WrongVer, table_.Settings().GameVersion), seat);
        Refuse(seat, "wrong version");
        return;
    }
    table_.SetVersion(seat, version);
    if (!services_.Password().empty()) {
        // A person types the password: the time for the join starts again.
        seats_.Advance(seat, JoinStage::AskedPassword, true);
        link_.SendData(proto::Bare(Tag::Password), seat);
        return;
    }
    AskForName(seat);
}

void HostHandler::HandlePassword(int16_t seat, std::string_view password) {
    if (password != services_.Password()) {
        link_.SendData(proto::Bare(Tag::WrngPass), seat);
        Refuse(seat, "wrong password");
        return;
    }
    AskForName(seat);
}

void HostHandler::AskForName(int16_t seat) {
    seats_.Advance(seat, JoinStage::AskedName);
    link_.SendData(proto::WithFlag(Tag::ReqUser, table_.RoundInProgress()), seat);
}

// The refused player gets its last message; the connection goes a little later.
void HostHandler::Refuse(int16_t seat, std::string_view reason) {
    seats_.Refuse(seat, reason);
}

void HostHandler::Admit(int16_t seat, std::string_view requested) {
    // The table may have filled up or been locked since the connection knocked.
    // A bot is seated by the host itself, which checked for room already.
    // Held seats count: their players may come back.
    if (!IsBot(seat) && (services_.GameLocked() || table_.NumberOfPlayers() >= services_.MaxPlayers())) {
        if (events_)
            events_->Refused(seat, services_.PeerAddress(seat), services_.GameLocked() ? "locked" : "full");
        services_.CloseConnection(seat);
        return;
    }
    seats_.Admit(seat);
    table_.SetPlaying(seat, false);
    table_.SetWaitingToPlay(seat, false);
    const std::string name = MakeUniqueName(requested);
    table_.SetConName(name, seat);

    const proto::NamesList names = SeatNames();
    link_.SendToEverybody(proto::UserList(names), seat);
    table_.ApplyNamesList(proto::NamesListText(names));
    GiveToken(seat);
    SendTableState(seat);

    if (table_.RoundInProgress()) {
        link_.SendToEverybody(proto::WithSeat(Tag::SpecUser, seat));
        link_.SendToEverybody(proto::WithSeat(Tag::UnSpcUsr, seat));
        table_.MakeSpectator(seat);
        table_.MakeWaiting(seat);
    } else {
        table_.SetPlaying(seat, true);
    }
    table_.WriteTheChart();
    if (events_) events_->Joined(seat, name, services_.PeerAddress(seat));
    if (auto* o = table_.Observer()) {
        o->RefillKickList();
        if (table_.Options().PublishOnline) o->UpdateOnlineGame();
    }
}

proto::NamesList HostHandler::SeatNames() const {
    proto::NamesList names;
    for (int s = 0; s < kSeats; ++s)
        names[s] = table_.Seat(s).ConName;
    return names;
}

void HostHandler::SendTableState(int16_t seat) {
    link_.SendData(proto::SpclList(seat, SeatNames()), seat);

    proto::SeatNumbers scores;
    for (int16_t s = 0; s < kSeats; ++s)
        if (link_.GetConnected(s)) scores[s] = table_.Seat(s).Score;
    link_.SendData(proto::ScorList(scores), seat);
    link_.SendData(proto::WithFlag(Tag::GameStrt, table_.RoundInProgress()), seat);

    for (int16_t l = 0; l < kSeats; ++l) {
        if (!link_.GetConnected(l)) continue;
        const SeatRecord& r = table_.Seat(l);
        if (!r.Spec && !r.FinishedRound) continue;
        link_.SendData(proto::WithSeat(Tag::SpecUser, l), seat);
        if (r.WaitingToPlay || r.FinishedRound) link_.SendData(proto::WithSeat(Tag::UnSpcUsr, l), seat);
    }
    link_.SendData(proto::WithText(Tag::JoinGame, MakeServerInfoText()), seat);
}

void HostHandler::SendRoundState(int16_t seat) {
    if (!table_.RoundInProgress()) return;
    // The pile first: a card put on it counts against the turn's seat, and
    // the counts that follow set every seat right.
    link_.SendData(proto::GotCardRelay(table_.GetGameCard()), seat);
    if (table_.GetCardMode()) link_.SendData(proto::PlusTwo(table_.GetCTT()), seat);
    if (table_.Seat(seat).Playing) {
        const std::vector<CardIndex> hand = table_.HandOf(seat).Cards();
        link_.SendData(proto::WithCards(Tag::NewCards, hand), seat);
    }
    if (const auto counts =
            proto::ReadSeatNumbers(table_.CountsText(), proto::kLowestCount, proto::kHighestCount))
        link_.SendData(proto::CardLeft(*counts), seat);
    link_.SendData(proto::WithSeat(Tag::YourTurn, table_.CurrentSeat()), seat);
}

// ---- holding a seat for a dropped connection ------------------------------------

void HostHandler::GiveToken(int16_t seat) {
    const std::string token = seats_.NewToken(seat);
    if (!token.empty()) link_.SendData(proto::WithText(Tag::RejoinId, token), seat);
}

void HostHandler::Notice(std::string_view line, int16_t except) {
    Chat(line);
    link_.SendToEverybody(proto::WithText(Tag::UGotMail, line), except);
}

void HostHandler::HoldSeat(int16_t seat) {
    const std::string name = table_.Seat(seat).ConName;
    seats_.Hold(seat);
    Notice(name + " lost the connection; the seat is kept for " + std::to_string(kHoldMs / 1000) +
               " seconds.",
           seat);
    if (events_) events_->Held(seat, name);
    if (auto* o = table_.Observer()) o->RefillKickList();
    // The turn in hand passes on, with the effect of the cards already laid.
    if (table_.RoundInProgress() && table_.Seat(seat).Playing && seat == table_.CurrentSeat()) {
        if (!table_.CurrentTurn().LaidAny() || !table_.EndSeatTurn(seat, table_.GetGameCard()))
            table_.PassAwayTurn();
    }
}

void HostHandler::Rejoin(int16_t seat, std::string_view token) {
    const int16_t home = seats_.HeldSeatFor(token);
    if (home < 0) {
        link_.SendData(proto::Bare(Tag::WrngPass), seat);
        Refuse(seat, "wrong rejoin token");
        return;
    }
    if (!seats_.Return(seat, home)) {
        Refuse(seat, "seat not free");
        return;
    }
    const std::string name = table_.Seat(home).ConName;
    // The spent token is worth nothing any more.
    GiveToken(home);
    SendTableState(home);
    SendRoundState(home);
    Notice(name + " is back.", home);
    if (events_) events_->Returned(home, name, services_.PeerAddress(home));
    if (auto* o = table_.Observer()) o->RefillKickList();
    // A turn that waited because every player was away goes on.
    table_.PassAwayTurn();
}

// ---- the play ----------------------------------------------------------------------

HostHandler::Gate HostHandler::TurnGate(int16_t seat) {
    // Sent before the round ended or before the player's turn was taken away
    // (a time-out, going to watch): late, not cheating.
    if (!table_.RoundInProgress() || !table_.Seat(seat).Playing) return Gate::Drop;
    if (seat != table_.CurrentSeat()) return Gate::Abuse;
    return Gate::Pass;
}

void HostHandler::Refused(int16_t seat) {
    // A bot's plan is the host's own; a move of it that breaks a rule is
    // skipped, and the plan's closing draw still ends the turn.
    if (IsBot(seat)) return;
    ReportAbuse(seat);
}

void HostHandler::LayCard(int16_t seat, const proto::Message& m) {
    const rules::Turn& t = table_.CurrentTurn();
    const auto card = static_cast<CardIndex>(m.number);
    const int slot = m.slot;

    if (rules::IsBlank(card)) {
        // Only the colour choice after a ColorChanger is a blank.
        if (slot != 0 || t.RefuseColorChoice() != rules::Refusal::None || !table_.PlaySeatCard(seat, card, 0))
            return Refused(seat);
        if (events_) events_->CardLaid(seat, card);
        return;
    }
    if (t.TurnOver() || t.OwesColor()) return Refused(seat);

    const CardIndex held = table_.GetRemoteCard(seat, slot);
    if (held == kCardBack) return Refused(seat);
    // A bot's plan was checked when it was made.
    if (!IsBot(seat) && t.RefuseLay(held, card) != rules::Refusal::None) return Refused(seat);
    if (!table_.PlaySeatCard(seat, card, slot)) return Refused(seat);
    if (events_) events_->CardLaid(seat, card);
}

void HostHandler::EndTurn(int16_t seat, const proto::Message& m) {
    // A turn ends by a card that ends it or by closing an open run, and the
    // code names the card on the pile; draws end the turn by themselves.
    if (table_.CurrentTurn().RefuseEnd() != rules::Refusal::None || m.number != table_.GetGameCard())
        return Refused(seat);
    if (events_) events_->TurnEnded(seat, m.number);
    table_.EndSeatTurn(seat, m.number);
}

void HostHandler::Draw(int16_t seat) {
    if (table_.CurrentTurn().RefuseDraw() != rules::Refusal::None) return Refused(seat);
    const int before = table_.HandOf(seat).Occupied();
    if (!table_.DrawForSeat(seat)) return;
    if (events_) events_->Drew(seat, table_.HandOf(seat).Occupied() - before);
}

bool HostHandler::TakeChatToken(int16_t seat) {
    if (IsBot(seat)) return true;
    InputMeter& m = seats_.Meter(seat);
    if (m.chatTokens > 0) {
        --m.chatTokens;
        return true;
    }
    // Only the sender hears of it, and once until its bucket is full again.
    if (!m.toldTooFast) {
        m.toldTooFast = true;
        link_.SendData(proto::WithText(Tag::UGotMail, std::string(kChatTooFast)), seat);
    }
    return false;
}

void HostHandler::Chat(int16_t seat, std::string_view text) {
    if (!TakeChatToken(seat) || !chat_) return;
    // The chat filters and cuts it like a typed line: no control characters,
    // so no line break can make a second speaker appear.
    if (!chat_->RelayChat(seat, text)) ReportAbuse(seat);
}

void HostHandler::Watch(int16_t seat) {
    if (IsBot(seat)) return;
    // Already watching: nothing changes, so nothing is relayed.
    const SeatRecord& r = table_.Seat(seat);
    if (r.Spec && !r.WaitingToPlay && !r.FinishedRound) return;
    // Going to watch in the middle of the own turn first ends that turn, with
    // the effect of the cards already laid.
    if (table_.RoundInProgress() && table_.Seat(seat).Playing && seat == table_.CurrentSeat()) {
        if (table_.CurrentTurn().LaidAny()) table_.EndSeatTurn(seat, table_.GetGameCard());
    }
    link_.SendToEverybody(proto::WithSeat(Tag::SpecUser, seat));
    table_.MakeSpectator(seat);
    if (events_) events_->Watching(seat, true);
}

void HostHandler::StopWatchingTable(int16_t seat) {
    // Only a watcher can stop watching, and one already waiting for the next
    // round stays as it is; otherwise the clients would be told of a change
    // the host does not make.
    if (!table_.Seat(seat).Spec || table_.Seat(seat).WaitingToPlay) return;
    link_.SendToEverybody(proto::WithSeat(Tag::UnSpcUsr, seat));
    table_.MakeWaiting(seat);
    if (events_) events_->Watching(seat, false);
}

void HostHandler::CreatorMessage(int16_t seat, const proto::Message& m, bool valid) {
    // Remote names can never be the creator's (see MakeUniqueName), so these
    // come only from a modified client; the report ends the matter.
    if (table_.Seat(seat).ConName != proto::kCreatorName) return ReportAbuse(seat);
    if (!valid) return;
    const int16_t t = m.number;
    switch (m.tag) {
    case Tag::GetOutN8:
    case Tag::StayOutN:
        if (!IsRemoteSeat(t) || table_.Seat(t).ConName.empty()) return;
        if (IsBot(t)) return seats_.FreeSeat(t);
        if (m.tag == Tag::StayOutN) {
            services_.AddBannedIP(services_.PeerAddress(t));
            link_.SendData(proto::WithText(Tag::StayOut, kCreatorKick), t);
        } else {
            link_.SendData(proto::WithText(Tag::GetOut, kCreatorKick), t);
        }
        seats_.ScheduleClose(t);
        return;
    case Tag::DontTalk:
    case Tag::WellTalk:
        if (!chat_) return;
        if (m.tag == Tag::DontTalk)
            chat_->MuteSeat(t);
        else
            chat_->UnmuteSeat(t);
        return;
    case Tag::CantKick:
        creatorProtected_ = true;
        if (kicks_) kicks_->SetCreatorUnkickable();
        if (auto* o = table_.Observer()) o->RefillKickList();
        return;
    default:
        return;
    }
}

// ---- abuse and closing -------------------------------------------------------------

void HostHandler::ReportAbuse(int16_t seat) {
    if (!IsRemoteSeat(seat)) return;
    const std::string name = table_.Seat(seat).ConName;
    const std::string address = services_.PeerAddress(seat);
    Chat("- note that a user has been suspected to be an abuser!");
    Chat("- Connection Name: " + name);
    Chat("- Connection Slot (on the list): " + std::to_string(seat + 1));
    Chat("- Abuser's IP Address (you may want to add this IP to the BAN LIST: " + address);
    Chat("- Message:");
    if (!name.empty())
        Chat("- " + name + " has been suspected to be cheating");
    else
        Chat("- A user has tried to access ZOLU in an illegal way. the user has been disconnected.");
    if (events_) events_->Abuse(seat, name, address);
    seats_.FreeSeat(seat);
}

void HostHandler::ConnectionClosed(int16_t seat) {
    if (seats_.HoldsOnClose(seat))
        HoldSeat(seat);
    else
        seats_.FreeSeat(seat);
}

} // namespace zolu
