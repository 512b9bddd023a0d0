#pragma once

#include "cards/CardIndex.h"
#include "game/BotDriver.h"
#include "game/CardGenerator.h"
#include "game/Hand.h"
#include "game/Random.h"
#include "game/Seat.h"
#include "game/TableLink.h"
#include "game/TableView.h"
#include "game/Timers.h"
#include "game/protocol/Payload.h"
#include "options/GameSettings.h"
#include "rules/Rules.h"
#include "rules/Turn.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolu {

// The host's options that the table reads while it plays; the options dialog
// hands in a new copy whenever the host confirms it.
struct TableOptions {
    bool DisablePlusThree = false;    // "Disable Plus Three"
    bool DisableCardsChanger = false; // "Disable Cards Changer"
    bool EnableTaunts = false;        // "Enable Taunts (by bots)"
    bool PublishOnline = false;       // "Publish Your Game Online"
};

// The game table without its window: the seats, the hands, the pile, the turn,
// the rules and the rounds. Every copy of the program has one; the host's copy
// is authoritative, a client's mirrors the host's messages. A table window, the
// dedicated host and the bot simulator all drive this same class; it talks to
// them only through the interfaces it is given.
//
// Operations keep the names the rest of the program knows them by. Seat and
// slot arguments are range-checked: outside values change nothing and read as
// empty or 0.
class Table {
  public:
    Table(const GameSettings& settings, TableLink& link, TimerSource& timers, RandomSource& random);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    void SetObserver(TableObserver* observer);
    TableObserver* Observer() const { return observer_; }
    void SetBotDriver(BotDriver* driver) { bots_ = driver; }
    void SetOptions(const TableOptions& options) { options_ = options; }
    const TableOptions& Options() const { return options_; }
    const GameSettings& Settings() const { return settings_; }
    // The name typed in the lobby; the host's seat takes it when the table opens.
    void SetPlayerName(std::string_view name) { playerName_ = name; }

    // ---- seats ---------------------------------------------------------------
    const SeatRecord& Seat(int seat) const;
    std::string GetConName(int index) const;
    void SetConName(std::string_view name, int index);
    bool GetBot(int index) const;
    void SetBot(int index, bool isBot);
    // Host: the level a bot seat plays at, shown after its name in the chart
    // (only while the seat holds a bot); empty shows nothing.
    void SetBotLevelName(int index, std::string_view level);
    void SetPlaying(int index, bool playing);
    void SetWaitingToPlay(int index, bool waiting);
    void SetSpec(int index, bool spec);
    void SetScore(int index, int16_t score);
    void SetVersion(int index, std::string_view version);
    int16_t NumberOfPlayers() const;
    int16_t NumberOfPlayingPlayers() const;
    std::string NamesList() const; // the names of seats 0..7, each followed by a space

    void ResetSpecs();
    void ResetPlaying();
    void ResetScore();
    void ResetVersions();
    void ResetTable();
    void PrepareRound();
    void SetRoundInProgress(bool inProgress);
    void MakeSpectator(int seat);
    void MakeWaiting(int seat);
    // Host: empties a seat whose connection closed or that was kicked. `error` has no effect.
    void RemovePlayer(int index, int error = 0);
    // The seat as one never used: name, flags, score, count and version go.
    // The host's seat keeper ends every seat so; a client, when the host
    // reports the seat emptied.
    void ClearSeat(int seat);
    // Shows a departure ("1" bot or "0" human, then the name) as a sound and a chat line.
    void ShowDeparture(std::string_view departureText);
    void ApplyNamesList(std::string_view namesList);
    // Host: a line said at the table by one of its own (a bot's taunt): into
    // the host's chat output and as "[UGOTMAIL]" to every client but `except`.
    void SayAtTable(std::string_view line, int16_t except);

    // ---- table-wide values -----------------------------------------------------
    int16_t MySeat() const { return mySeat_; }
    void SetMySeat(int seat);
    bool RoundInProgress() const { return roundInProgress_; }
    int16_t NextStarter() const { return nextStarter_; }
    Rgb SeatLabelColor() const { return seatLabelColor_; }
    void SetSeatLabelColor(Rgb color);
    bool Muted() const { return view_.muted; }
    void SetMuted(bool muted);

    // ---- pile, turn and hands --------------------------------------------------
    CardIndex GetGameCard() const { return gameCard_; }
    int16_t GetCTT() const { return ctt_; }
    bool GetCardMode() const { return cardMode_; }
    void ResetCTT() { ctt_ = 1; }
    int16_t CurrentSeat() const { return currentSeat_; }
    // Counts every turn shown, so that a handler can tell a seat's new turn from
    // its previous one even when the same seat plays twice in a row.
    uint32_t TurnSerial() const { return turnSerial_; }
    int Direction() const { return direction_; }
    bool MyTurn() const { return myTurn_; }
    // What the current seat has done in its turn so far: the local player's
    // steps and, on the host, a remote seat's.
    const rules::Turn& CurrentTurn() const { return turn_; }

    const Hand& MyHand() const { return myHand_; }
    // Host: the hand of a seat; seat 0 is the host's own hand.
    const Hand& HandOf(int seat) const;
    CardIndex GetRemoteCard(int index, int cardNum) const;
    void AppendToHand(int seat, std::span<const CardIndex> cards);
    void ReplaceHand(int seat, std::span<const CardIndex> cards);

    // ---- the local player's half of a turn --------------------------------------
    void SetMyTurn(bool myTurn);
    void PlayCardFromHand(int slot);
    void ClickCardPic(int picture); // picture 1..16 of the hand view
    void ChooseColor(int button);   // 0 Blue, 1 Green, 2 Red, 3 Yellow
    void EndRun();                  // EndTurnCMD
    void DrawFromPile();            // TakeCardIMG
    void ScrollHand(int row);
    void PutOnPile(CardIndex card);
    void EndOfPlay(int code);

    // ---- the host's half ---------------------------------------------------------
    void AdvanceTurn();
    int16_t NextSeat(int from, int direction) const;
    void ExchangeHands(int direction);
    void SeatLeftRound(int seat);
    CardIndex DrawCard();
    std::vector<CardIndex> DrawCards(int count);
    std::string CountsText();
    void ApplyCounts(std::string_view countsText);
    void ApplyCounts(const proto::SeatNumbers& counts);
    void CountPlayedCard(CardIndex card);
    void ShowTurn(int seat);
    // The plus-two count as both sides show it.
    void EnterPlusTwoMode(int16_t cardsToTake);
    void EnterNormalMode();

    // Host: what a remote seat (a client or a bot) does in its turn, after the
    // message handler has accepted the message. Each refuses (returns false and
    // changes nothing) unless a round runs, the seat is the current one and
    // plays, and - for a laid card - the named slot holds that card (a
    // multi-coloured PlusThree may be laid as one of its colours; a colour
    // choice names slot 0).
    bool PlaySeatCard(int seat, CardIndex card, int slot);
    // The seat takes from the pile what the host's own state says: one card, or
    // the pending plus-two count, which ends the chain.
    bool DrawForSeat(int seat);
    bool EndSeatTurn(int seat, int code);
    // Host: the current seat is away (held for its person by the seat
    // keeper: present, keeping hand, score and place, shown as away), so its
    // turn passes on at once. The seat
    // keeps its hand: a returning player goes on with it. When every seat
    // still playing is away the turn waits for one to come back or go.
    void PassAwayTurn();

    // ---- rounds ------------------------------------------------------------------
    void StartGame();
    bool Deal();
    void ReceiveDeal(std::string_view dealText);
    void StartFirstTurn();
    bool CheckRoundEnd();
    void FinishSeat(int seat);
    void RoundOver();
    // The "/status" text of the special game mode; empty when there is nothing to show.
    std::string StatusListText() const;

    // ---- timers (BotTimer is driven by the bots) --------------------------------
    Timer& TimeOutTimer() { return *timeOutTimer_; }
    Timer& AutoDealTimer() { return *autoDealTimer_; }
    Timer& BotTimer() { return *botTimer_; }
    static constexpr int32_t kBotStepMs = 300;

    // ---- what a window shows ---------------------------------------------------
    const TableView& View() const { return view_; }
    // Card shown by hand picture 1..16 at the current row; slots past 99 show the back.
    CardIndex HandPicture(int picture) const;
    // The seat chart (names, scores, counts, colours) for the view; written
    // only while an observer is attached, and whole when one is.
    void WriteTheChart();

  private:
    // What the table's rules did, as far as anybody outside the table must
    // learn of it. The rules change the table's state and report each step
    // here; what the peers are told of it (TableTells.cpp) and what the view
    // shows of it (TablePresentation.cpp) is decided there, never in a rule.
    struct Event {
        // Grouped by who hears of them, so that an event goes only where it
        // is heard: the peers, both, or the view.
        enum class Kind : uint8_t {
            // ---- told to the peers only
            DrawAsked,       // a client's player takes from the pile: `number` cards owed
            TurnEnded,       // a client's player ended the turn by end code `number`
            Drawn,           // `seat` took `cards` for `number` owed
            Owing,           // the chain now owes `number` cards
            ChainOver,       // the chain is paid: one card is taken again
            HandTo,          // `seat` gets `cards` as its hand in a hand exchange
            Counts,          // the cards left in each hand are `counts`
            TurnTo,          // the turn passes to `seat`
            Dealt,           // `seat` is dealt `cards` on the starting `card`
            SitsOut,         // `seat` has no part in the round just dealt
            Refilled,        // `seat` gets `cards` after emptying its hand (special game mode)
            Won,             // `seat` is out of the round, a winner
            GameOver,        // the round is over
            // ---- told to the peers and shown
            Laid,            // `seat` laid `card` from its slot `number`
            Skipped,         // `seat` loses its turn to a Stop
            TimedOut,        // `seat` ran out of time and watches now
            Emptied,         // a remote seat emptied; `text` is its departure text
            Said,            // `text` said at the table by one of the host's own, not to `seat`
            // ---- shown only
            Changed,         // something the view shows changed
            Chart,           // seat records changed
            SeatReset,       // `seat`'s record is as never used
            SeatsCleared,    // no seat holds the turn; seat records ready for a round
            TableCleared,    // no turn, no chain, no hand: the table as before a round
            RoundRuns,       // a round starts or stops running
            Watching,        // the local player watches (its hand emptied)
            WaitingToPlay,   // the local player stops watching
            SeatsChanged,    // the seats may have changed
            MyHandGrew,      // the local player's hand got cards
            MyHandDealt,     // it was replaced (a deal or an exchange)
            MyHandCompacted, // it closed its gaps
            MyCardTaken,     // a card left it
            SuperCard,       // it got a SuperMerv
            MyTurn,          // the local player's turn begins (`number` 1) or is over (0)
            OnPile,          // `card` lies on the pile, laid by `seat`
            Counted,         // a card `seat` laid came off its count (`number` 1) or not (0)
            ModeChanged,     // the count to take or the chain mode changed
            TurnShown,       // it is `seat`'s turn
            Opening,         // the table opens: an empty pile and history
            Opened,          // the seats are in place: the table is shown
            RoundPrepared,   // a round is about to be dealt
            StartCard,       // the round starts on `card`
            RoundDealt,      // every hand of the round is dealt
            HandEmptied,     // `seat` emptied its hand and is to get more (special game mode)
            Finished,        // `seat` leaves the round's play (reported before its record changes)
            RoundStopped,    // no turn runs any more
            RoundEnded,      // the round's end is applied
        };
        static constexpr Kind kFirstShown = Kind::Laid;
        static constexpr Kind kFirstUntold = Kind::Changed;
        Kind kind;
        int16_t seat = 0;
        CardIndex card = kCardBack;
        int number = 0;
        std::span<const CardIndex> cards = {};
        const proto::SeatNumbers* counts = nullptr;
        std::string_view text = {};
    };
    // Peers are told first, then the view shows it.
    void Happened(const Event& e) {
        if (e.kind < Event::kFirstUntold) Tell(e);
        if (e.kind >= Event::kFirstShown) Show(e);
    }
    void Tell(const Event& e); // what the peers are told (TableTells.cpp)
    void Show(const Event& e); // what the view shows (TablePresentation.cpp)

    bool Hosting() const { return link_.AmIHosting(); }
    Hand* MutableHand(int seat);
    SeatRecord* MutableSeat(int seat);
    void ResetSeat(int seat);
    std::array<bool, kSeats> PlayingSeats() const;
    bool IsPresent(int seat) const; // a bot, a live connection or a held seat
    bool Away(int seat) const { return link_.GetAway(static_cast<int16_t>(seat)); }
    DrawOptions CurrentDrawOptions() const;
    int CountHand(int seat);
    proto::SeatNumbers CountsNumbers();
    std::vector<CardIndex> DrawInto(int seat, int wanted);
    void CompactMyHand();

    // presentation
    void Changed();
    void PlaySound(std::string_view name);
    void ShowOpenedTable();
    void ColorLabels(int seat, Rgb back, Rgb text);
    void RangeHandView();
    void DrawHandView(int row);
    void ShowHandFromTop();
    void RefreshHand();
    void SetTakeCardCaption();
    void DisableHand();
    // A ColorChanger of the local player's waits for its colour.
    bool ColorPending() const { return myTurn_ && turn_.OwesColor(); }

    void WireTimers();
    void RestartTimeOut();
    void StartTurnOf(int16_t seat);
    void OnTimeOut();
    void OnAutoDeal();
    void StopTheTurn();
    void StopBotTurn();

    // The local player's steps as the rules take them; the controls
    // (PlayCardFromHand, ChooseColor, DrawFromPile) check that they are on.
    // Refused (nothing) unless the turn takes the card in `slot`.
    struct MyLay {
        CardIndex card;           // as laid (a multi-coloured card in the pile's colour)
        rules::LaidOutcome turn;  // what the turn makes of it
    };
    std::optional<MyLay> LayMine(int slot);
    void NameMyColor(CardIndex blank);
    void DrawMine();

    const GameSettings& settings_;
    TableLink& link_;
    RandomSource& random_;
    TableObserver* observer_ = nullptr;
    BotDriver* bots_ = nullptr;
    std::array<std::string, kSeats> botLevelNames_;
    TableOptions options_;
    std::string playerName_;

    std::array<SeatRecord, kSeats> seats_;
    std::array<std::string, kSeats> versions_;
    Hand myHand_;
    std::array<Hand, kSeats> remoteHands_; // [0] unused: seat 0 plays from myHand_

    CardIndex gameCard_ = kCardBack;
    int16_t currentSeat_ = 0;
    uint32_t turnSerial_ = 0;
    int direction_ = 1;
    int16_t ctt_ = 1;
    bool cardMode_ = false;
    bool myTurn_ = false;
    rules::Turn turn_;

    int16_t mySeat_ = 0;
    bool roundInProgress_ = false;
    int16_t nextStarter_ = -1;
    Rgb seatLabelColor_ = seat_colors::DefaultLabel;

    TableView view_;

    std::unique_ptr<Timer> timeOutTimer_;
    std::unique_ptr<Timer> autoDealTimer_;
    std::unique_ptr<Timer> botTimer_;
};

} // namespace zolu
