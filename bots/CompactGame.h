#pragma once

#include "cards/CardIndex.h"
#include "common/Seats.h"

#include <array>
#include <bit>
#include <cstdint>

// A whole table in a few hundred bytes, for bots that imagine rounds: hands as
// counts per card kind, integer card codes, no strings, no timers, no sends.
// It plays every rule the host's table plays (runs, chains, Stop, reverse,
// colour choice, hand exchange, refills, both win modes and the card
// generator's odds), with every judgement taken from precomputed tables built
// once from rules/.
namespace zolu::search {

// Kinds a hand can hold: 1..57 (0 unused).
inline constexpr int kHandKinds = kLastDealtCard + 1;
inline constexpr int kHandCap = 99;

using KindMask = uint64_t; // bit k: the hand holds kind k

struct GameShape {
    int16_t startCards = 8;
    int16_t winMode = 0;  // 0 one winner, 1 one loser
    int16_t gameMode = 0; // 1: an emptied hand is refilled, StartCards times in all
    bool disablePlusThree = false;
    bool disableCardsChanger = false;
};

// One step of a turn. `Lay` names the kind the hand holds (a multi-coloured
// PlusThree takes the pile's colour by itself); `Color` names the blank
// 58..61; `End` closes an open run on the pile card as it stands.
enum class Act : uint8_t { Lay, Color, Draw, End };
struct Action {
    Act act = Act::Draw;
    CardIndex card = 0;
    friend bool operator==(const Action&, const Action&) = default;
};

// A small fast generator for imagined luck (xoshiro256**).
class FastRandom {
  public:
    explicit FastRandom(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next() {
        const uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = std::rotl(s_[3], 45);
        return result;
    }
    // 0..n-1; the bias of a 64-bit multiply is far below anything measured here.
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>((static_cast<unsigned __int128>(Next()) * n) >> 64); }

  private:
    uint64_t s_[4];
};

// The card generator's odds as a lookup: 12 slots for each ordinary kind, 6
// for the ColorChanger and the multi-coloured PlusThree, 4 for the SuperMerv
// and 3 for each CardsChanger, so one uniform pick has exactly its weights.
class CardOdds {
  public:
    explicit CardOdds(bool disablePlusThree = false, bool disableCardsChanger = false);
    CardIndex Draw(FastRandom& r) const { return slots_[r.Below(size_)]; }
    // The chance of a kind per draw, and of any kind in `kinds`.
    double Chance(CardIndex kind) const { return kind >= 1 && kind < kHandKinds ? chance_[kind] : 0.0; }
    double Chance(KindMask kinds) const;

  private:
    std::array<double, kHandKinds> chance_{};
    std::array<CardIndex, 52 * 12 + 2 * 3 + 6 + 6 + 4> slots_{};
    uint32_t size_ = 0;
};

// Per-kind facts, from rules/ once.
struct KindFacts {
    uint8_t name;  // see CardName
    uint8_t color; // 0 none, 1..4 Blue..Yellow, 5 multi-coloured
};
enum CardName : uint8_t {
    kNumber,
    kTwo,
    kPlus,
    kStop,
    kCourse,
    kColorChanger,
    kMerv,
    kSuperMerv,
    kPlusThree,
    kCardsChanger,
    kBlank,
    kBack
};
inline constexpr uint8_t kUlti = 5;
const KindFacts& Facts(CardIndex c);
// Hand kinds that may be laid on `pile` (only chain answers while a chain is pending).
KindMask Layable(CardIndex pile, bool chain);
// What a hand kind becomes on `pile`.
CardIndex Laid(CardIndex kind, CardIndex pile);

// The next seat after `from` in direction `d` (1 or -1) whose bit is set in
// `playing`, going round the table; 0 when none is.
inline int NextPlayingSeat(uint8_t playing, int from, int d) {
    int c = from;
    for (int i = 0; i <= kSeats; ++i) {
        c += d;
        if (c > kSeats - 1) c = 0;
        if (c < 0) c = kSeats - 1;
        if ((playing >> c) & 1) return c;
    }
    return 0;
}

class CompactGame {
  public:
    CompactGame() = default;
    explicit CompactGame(const GameShape& shape) : shape_(shape) {}

    // Deals a round to the seats in `playing` (bit s for seat s) as the host
    // does: the starting pile, then each hand from the seat after 0 upwards,
    // then the first seat (`starter`, or a random playing seat when it is not
    // one). `draw()` gives a dealt card, `anySeat()` a seat 0..7.
    template <class Draw, class AnySeat>
    void Deal(uint8_t playing, int starter, Draw&& draw, AnySeat&& anySeat);

    // Whether the current seat may take this step now.
    bool Allows(const Action& a) const;
    // Takes an allowed step; whatever it draws comes from `draw()`.
    template <class Draw>
    void Apply(const Action& a, Draw&& draw);
    // Every allowed step, into `out` (room for 64); the count.
    int Actions(Action* out) const;

    // What may be laid now (kinds held by the current seat).
    KindMask LayableNow() const;
    bool MayEnd() const;
    bool MayDraw() const { return !over_ && !owesColor_; }

    // ---- reading the table
    bool Over() const { return over_; }
    int Current() const { return current_; }
    int Direction() const { return direction_; }
    CardIndex Pile() const { return pile_; }
    bool Chain() const { return chain_; }
    int16_t CardsToTake() const { return ctt_; }
    uint8_t PlayingMask() const { return playing_; }
    bool Playing(int s) const { return (playing_ >> s) & 1; }
    int Total(int s) const { return total_[s]; }
    int Count(int s, CardIndex kind) const { return hands_[s][kind]; }
    KindMask Kinds(int s) const { return kinds_[s]; }
    int CardsToGet(int s) const { return cardsToGet_[s]; }
    // Seats in the order they emptied their hands for good; -1 past the last.
    int Finisher(int i) const { return i < finished_ ? order_[i] : -1; }
    int Finished() const { return finished_; }
    int NextStarter() const { return nextStarter_; }
    // Inside the current turn.
    bool LaidAny() const { return laidAny_; }
    bool OwesColor() const { return owesColor_; }
    bool OwesCard() const { return owesCard_; }
    bool RunOpen() const { return runOpen_; }
    // The colour an open run keeps to (5 while a SuperMerv leaves it open).
    uint8_t RunColor() const { return runColor_; }
    bool SuperRun() const { return superRun_; }
    // Turns begun since the game was made (for rates).
    uint64_t Turns() const { return turns_; }
    const GameShape& Shape() const { return shape_; }

    // ---- setting a table up (a bot's imagined world, a test's fixture)
    void SetHand(int s, const std::array<uint8_t, kHandKinds>& counts);
    void ClearHand(int s);
    void AddCard(int s, CardIndex kind);
    // A turn that begins now, as the table stands.
    void SetTable(uint8_t playing, int current, int direction, CardIndex pile, int16_t cardsToTake, bool chain);
    void SetCardsToGet(int s, int n) { cardsToGet_[s] = static_cast<int8_t>(n); }

  private:
    int NextSeat(int from, int d) const { return NextPlayingSeat(playing_, from, d); }
    void StartTurn();
    void Take(int s, CardIndex kind);
    template <class Draw>
    void DrawInto(int s, int wanted, Draw& draw);
    template <class Draw>
    void EndOfPlay(int code, Draw& draw);
    template <class Draw>
    bool CheckRoundEnd(Draw& draw);
    void Exchange(int d);

    GameShape shape_{};
    std::array<std::array<uint8_t, kHandKinds>, kSeats> hands_{};
    std::array<KindMask, kSeats> kinds_{};
    std::array<uint8_t, kSeats> total_{};
    std::array<int8_t, kSeats> cardsToGet_{};
    std::array<int8_t, kSeats> order_{};
    int8_t finished_ = 0;
    int8_t nextStarter_ = -1;
    uint8_t playing_ = 0;
    int8_t current_ = 0;
    int8_t direction_ = 1;
    int16_t ctt_ = 1;
    bool cardMode_ = false; // a chain is pending at the table
    bool over_ = false;
    CardIndex pile_ = 0;
    // The current turn (as rules::Turn keeps it).
    bool chain_ = false;
    bool laidAny_ = false;
    bool owesCard_ = false;
    bool owesColor_ = false;
    bool mayEndRun_ = false;
    bool runOpen_ = false;
    bool superRun_ = false;
    uint8_t runColor_ = 0;
    uint64_t turns_ = 0;
};

// ---- templates ---------------------------------------------------------------------

template <class Draw, class AnySeat>
void CompactGame::Deal(uint8_t playing, int starter, Draw&& draw, AnySeat&& anySeat) {
    for (int s = 0; s < kSeats; ++s) {
        ClearHand(s);
        cardsToGet_[s] = static_cast<int8_t>(shape_.startCards);
    }
    playing_ = playing;
    finished_ = 0;
    over_ = false;
    direction_ = 1;
    ctt_ = 1;
    cardMode_ = false;
    CardIndex start = draw();
    while (!((start >= 1 && start <= 4) || (start >= 9 && start <= 36)))
        start = draw();
    pile_ = start;
    const int n = std::popcount(playing);
    int s = NextSeat(0, 1);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < shape_.startCards; ++k)
            AddCard(s, draw());
        s = NextSeat(s, 1);
    }
    nextStarter_ = static_cast<int8_t>(starter);
    if (n > 0 && (starter < 0 || starter >= kSeats || !Playing(starter))) {
        do
            nextStarter_ = static_cast<int8_t>(anySeat());
        while (!Playing(nextStarter_));
    }
    current_ = nextStarter_;
    StartTurn();
}

template <class Draw>
void CompactGame::DrawInto(int s, int wanted, Draw& draw) {
    const int n = wanted < kHandCap - total_[s] ? wanted : kHandCap - total_[s];
    for (int i = 0; i < n; ++i)
        AddCard(s, draw());
}

template <class Draw>
void CompactGame::Apply(const Action& a, Draw&& draw) {
    switch (a.act) {
    case Act::Lay: {
        Take(current_, a.card);
        const CardIndex c = Laid(a.card, pile_);
        pile_ = c;
        laidAny_ = true;
        const KindFacts f = Facts(c);
        owesCard_ = f.name == kPlus;
        if (f.name == kColorChanger) {
            owesColor_ = true;
            mayEndRun_ = false;
            return;
        }
        bool ends = true;
        if (f.name == kMerv || superRun_) {
            ends = false;
            if (f.name != kPlusThree) superRun_ = false;
            runColor_ = f.color;
            runOpen_ = true;
        }
        bool endRun = f.name != kPlus && runOpen_;
        if (f.name == kSuperMerv) {
            ends = false;
            superRun_ = true;
            endRun = true;
        }
        if (runOpen_) ends = false;
        if (runOpen_ && f.color != kUlti && f.color != runColor_) {
            runOpen_ = false;
            ends = true;
            endRun = false;
        }
        mayEndRun_ = endRun;
        if (ends && f.name != kPlus) EndOfPlay(c, draw);
        return;
    }
    case Act::Color:
        pile_ = a.card;
        owesColor_ = false;
        EndOfPlay(a.card, draw);
        return;
    case Act::Draw: {
        const bool single = ctt_ == 1;
        DrawInto(current_, ctt_, draw);
        EndOfPlay(single ? -1 : -2, draw);
        return;
    }
    case Act::End:
        EndOfPlay(pile_, draw);
        return;
    }
}

template <class Draw>
bool CompactGame::CheckRoundEnd(Draw& draw) {
    const int n = std::popcount(playing_);
    int c = -1;
    for (int s = 0; s < kSeats && c < 0; ++s)
        if (Playing(s) && total_[s] == 0) c = s;
    if (c < 0) return false;
    if (shape_.gameMode == 1 && n > 1) {
        if (--cardsToGet_[c] > 0) {
            DrawInto(c, cardsToGet_[c], draw);
            return false;
        }
    }
    playing_ = static_cast<uint8_t>(playing_ & ~(1u << c));
    order_[finished_++] = static_cast<int8_t>(c);
    if (shape_.winMode == 0 || std::popcount(playing_) <= 1) {
        nextStarter_ = static_cast<int8_t>(c);
        over_ = true;
        return true;
    }
    return false;
}

template <class Draw>
void CompactGame::EndOfPlay(int code, Draw& draw) {
    if (code == -2) {
        ctt_ = 1;
        cardMode_ = false;
    } else if (code > 0) {
        if (CheckRoundEnd(draw)) return;
        const auto card = static_cast<CardIndex>(code);
        const KindFacts f = Facts(card);
        if (f.name == kTwo || f.name == kPlusThree) {
            const int step = f.name == kPlusThree ? 3 : 2;
            const int grown = ctt_ == 1 ? step : ctt_ + step;
            ctt_ = static_cast<int16_t>(grown < 32767 ? grown : 32767);
            cardMode_ = true;
        } else if (f.name == kStop) {
            current_ = static_cast<int8_t>(NextSeat(current_, direction_));
        } else if (f.name == kCourse) {
            direction_ = static_cast<int8_t>(-direction_);
        } else if (f.name == kCardsChanger) {
            Exchange(card == 37 ? 1 : -1);
        }
    }
    current_ = static_cast<int8_t>(NextSeat(current_, direction_));
    StartTurn();
}

} // namespace zolu::search
