#include "bots/BotMind.h"

#include "bots/PlanCheck.h"
#include "cards/CardCatalogue.h"

#include <algorithm>

namespace zolu {
namespace {

using namespace card_text;

constexpr int kHandSlots = 99;

constexpr bool IsPlus(CardIndex card) {
    return card >= 45 && card <= 48;
}

// FindCard's test: name, colour, or both; nothing matches two empty texts.
bool Matches(CardIndex card, std::string_view name, std::string_view color) {
    if (name.empty() && color.empty()) return false;
    return (name.empty() || CardNameOf(card) == name) && (color.empty() || CardColorOf(card) == color);
}

} // namespace

BotMind::BotMind(const BotTableView& table) : table_(&table) {
    moves_.reserve(32);
    final_.reserve(32);
    SetFirstCall();
}

// ---------------------------------------------------------------- the table's side

void BotMind::BotPlay(int16_t seat, std::string_view color) {
    PlanFrom(seat, color);
    if (fairPlay_) KeepToRules();
}

void BotMind::PlanFrom(int16_t seat, std::string_view c) {
    if (firstCall_) StartTurn(seat);

    // A continuation plays on the card its earlier moves left on the pile.
    if (!final_.empty()) {
        const CardIndex last = final_.back().index;
        if (last != 0 && IsCardIndex(last)) {
            gameName_ = CardNameOf(last);
            gameColor_ = CardColorOf(last);
        }
    }

    if (table_->GetCardMode() != 0) {
        AnswerChain();
        return;
    }

    int p = 0;
    if (gameName_ == Merv || gameColor_ == Ulti) {
        p = FindCard(Merv, BestColor());
        if (p == 0) p = FindCard(Merv, {});
    }
    if (p == 0) p = FindCard(Merv, c);
    if (p == 0) {
        p = FindCard(SuperMerv, {});
        if (p == 0) {
            PlayNormal(c);
            return;
        }
        c = BestColor();
    }
    // The run keeps the colour in force even when the Merv found on a Merv or
    // a multi-coloured card is of another colour; only a SuperMerv picks one.
    PlayRun(c, p);
}

void BotMind::StartTurn(int16_t seat) {
    moves_.clear();
    final_.clear();
    seat_ = seat;
    LoadBotHand();
    firstCall_ = false;
}

void BotMind::RemoveItem(int entry) {
    if (entry < 0 || entry >= static_cast<int>(final_.size())) return;
    final_.erase(final_.begin() + entry);
}

void BotMind::ResetBot() {
    moves_.clear();
    final_.clear();
    hand_.fill(0);
    seat_ = 0;
}

bool BotMind::PlanHasEnd() const {
    return std::any_of(final_.begin(), final_.end(), [](const BotMove& m) { return EndsTurn(m.index); });
}

BotMove BotMind::PopNextMove(int16_t cardsToTake) {
    if (final_.empty()) return TakeMove(cardsToTake);
    const BotMove next = final_.front();
    RemoveItem(0);
    return next;
}

CardIndex BotMind::Slot(int position) const {
    return position >= 1 && position <= kHandSlots ? hand_[position] : 0;
}

void BotMind::KeepToRules() {
    using rules::Refusal;
    rules::Turn referee(gameCard_, table_->GetCardMode() != 0);
    rules::Turn beforeCard = referee;
    std::size_t keep = 0;
    for (; keep < final_.size(); ++keep) {
        const BotMove m = final_[keep];
        if (IsTake(m.index)) {
            if (RefuseTake(referee, m.index, table_->GetCTT()).empty()) return;
            break;
        }
        if (m.index == bot_code::EndTurn) {
            if (referee.RefuseEnd() == Refusal::None) return;
            break;
        }
        if (IsColorChoice(m.index) && m.position == m.index) {
            if (referee.RefuseColorChoice() != Refusal::None) break;
            referee.NameColor(m.index);
            continue;
        }
        const CardIndex held =
            m.position >= 1 && m.position <= kHandSlots ? loaded_[m.position] : CardIndex(0);
        if (referee.RefuseCard(held) != Refusal::None) break;
        beforeCard = referee;
        referee.Lay(rules::AsLaid(held, referee.Pile()));
    }

    if (referee.OwesColor()) {
        --keep;
        referee = beforeCard;
    }
    final_.resize(keep);
    if (!referee.LaidAny()) {
        final_.push_back(TakeMove(table_->GetCTT()));
        return;
    }
    if (referee.OwesCard()) final_.push_back(TakeMove(table_->GetCTT()));
    final_.push_back({bot_code::EndTurn, bot_code::EndTurn});
}

// ---------------------------------------------------------------- loading and queries

void BotMind::LoadBotHand() {
    hand_.fill(0);
    handCount_ = 0;
    for (int c = 1; c <= kHandSlots; ++c) {
        const CardIndex card = table_->GetRemoteCard(seat_, static_cast<int16_t>(c));
        if (!IsHandCard(card)) break;
        hand_[c] = card;
        handCount_ = c;
    }
    loaded_ = hand_;
    gameCard_ = table_->GetGameCard();
    gameName_ = CardNameOf(gameCard_);
    gameColor_ = CardColorOf(gameCard_);
}

int BotMind::FindCard(std::string_view name, std::string_view color) const {
    for (int c = 1; c <= handCount_; ++c)
        if (hand_[c] > 0 && Matches(hand_[c], name, color)) return c;
    return 0;
}

int BotMind::CountCards(std::string_view name, std::string_view color) const {
    int n = 0;
    for (int c = 1; c <= handCount_; ++c)
        if (hand_[c] > 0 && Matches(hand_[c], name, color)) ++n;
    return n;
}

int BotMind::FindSameNameOtherColor(std::string_view name, std::string_view color, int skip) const {
    for (int c = 1; c <= handCount_; ++c)
        if (c != skip && hand_[c] > 0 && CardNameOf(hand_[c]) == name && CardColorOf(hand_[c]) != color)
            return c;
    return 0;
}

std::string_view BotMind::ColorAt(int position) const {
    return CardColorOf(Slot(position));
}

std::string_view BotMind::BestColor() const {
    std::array<int, 5> count{};
    for (int c = 1; c <= handCount_; ++c)
        if (hand_[c] > 0) ++count[ColorOffset(CardColorOf(hand_[c]))];
    int best = 1;
    for (int o = 2; o <= 4; ++o)
        if (count[o] > count[best]) best = o;
    constexpr std::array<std::string_view, 5> kByOffset = {{{}, Blue, Green, Red, Yellow}};
    return kByOffset[best];
}

int BotMind::FindPlayable() const {
    for (int c = 1; c <= handCount_; ++c) {
        const CardIndex card = hand_[c];
        if (card <= 0) continue;
        if (gameColor_ == Ulti) return c;
        const std::string_view name = CardNameOf(card);
        const std::string_view color = CardColorOf(card);
        if ((color == Ulti && name != ColorChanger) || name == gameName_ || color == gameColor_) return c;
    }
    return 0;
}

std::pair<int, int> BotMind::FindNamePartner(int start) const {
    for (int e = std::max(start, 0); e < static_cast<int>(moves_.size()); ++e) {
        const int p = FindCard(CardNameOf(moves_[e].index), {});
        if (p > 0) return {e, p};
    }
    return {0, 0};
}

int BotMind::FindInMoves(std::string_view name, std::string_view color) const {
    const CardIndex wanted = CardIndexOf(name, color);
    // No card has index 0, so a pair the catalogue does not know finds nothing.
    if (wanted == 0) return 0;
    for (int e = 1; e < static_cast<int>(moves_.size()); ++e)
        if (moves_[e].index == wanted) return e;
    return 0;
}

// ---------------------------------------------------------------- building the moves

bool BotMind::PutCard(int position) {
    if (!Holds(position)) return false;
    CardIndex card = hand_[position];
    if (CardNameOf(card) == PlusThree) {
        // Laid in the colour of the card it goes on.
        std::string_view onColor;
        if (!moves_.empty())
            onColor = CardColorOf(moves_.back().index);
        else if (!final_.empty())
            onColor = CardColorOf(final_.back().index);
        else
            onColor = gameColor_;
        // A pile card without a colour ("Main") gives no PlusThree; it stays
        // multi-coloured rather than become card 0.
        if (const CardIndex as = CardIndexOf(PlusThree, onColor); as != 0) card = as;
    }
    moves_.push_back({static_cast<int16_t>(position), card});
    hand_[position] = 0;
    return true;
}

int BotMind::PutAllOfColor(std::string_view& color) {
    if (color == Ulti) color = BestColor();
    int n = 0;
    for (int c = 1; c <= handCount_; ++c)
        if (hand_[c] > 0 && CardColorOf(hand_[c]) == color && PutCard(c)) ++n;
    return n;
}

void BotMind::PutAllPlus(std::string_view color) {
    for (int c = 1; c <= handCount_; ++c)
        if (hand_[c] > 0 && Matches(hand_[c], Plus, color)) PutCard(c);
}

void BotMind::ChooseColor(std::string_view color) {
    const CardIndex code = CardIndexOf(Blank, color);
    // Only the four colours can be named; a 0 entry would be laid as a card.
    if (code == 0) return;
    moves_.push_back({code, code});
}

void BotMind::TakeCards() {
    moves_.push_back(TakeMove(table_->GetCTT()));
    FinishPlan();
}

// ---------------------------------------------------------------- reordering

void BotMind::MoveEntry(int entry, Place to) {
    if (entry < 0 || entry >= static_cast<int>(moves_.size())) return;
    const BotMove m = moves_[entry];
    moves_.erase(moves_.begin() + entry);
    if (to == Place::End || moves_.empty())
        moves_.push_back(m);
    else
        moves_.insert(moves_.begin() + 1, m);
}

void BotMind::MoveCardEntries(CardIndex card, Place to) {
    // The lists shift under the walk on purpose: each entry number is read as
    // the lists stand at that moment.
    const int n = static_cast<int>(moves_.size());
    for (int i = 1; i < n; ++i)
        if (moves_[i].index == card) MoveEntry(i, to);
}

// ---------------------------------------------------------------- committing

void BotMind::CommitMoves() {
    final_.insert(final_.end(), moves_.begin(), moves_.end());
    moves_.clear();
}

void BotMind::FinishPlan() {
    CommitMoves();
    if (final_.empty()) {
        // A turn that lays nothing ends with a draw, never with an end entry
        // that would apply the pile card's effect a second time.
        TakeCards();
        return;
    }
    const BotMove last = final_.back();
    // "Plus" never ends a turn: the bot draws after it.
    if (IsPlus(last.index)) TakeCards();
    // Read the kind from the index entry: a take ends the plan by itself,
    // while a card from hand slot 70 or 80 still needs its end entry.
    if (!IsTake(last.index)) final_.push_back({bot_code::EndTurn, bot_code::EndTurn});
    firstCall_ = true;
}

// ---------------------------------------------------------------- move choice

void BotMind::AnswerChain() {
    int p = FindCard("Two", {});
    if (p == 0) p = FindCard(PlusThree, {});
    if (p > 0) {
        PutCard(p);
        FinishPlan();
    } else {
        TakeCards();
    }
}

void BotMind::PlayRun(std::string_view color, int p) {
    const int same = CountCards(Merv, color);
    // The opening card is left out: a Merv of another colour than the run's
    // would otherwise be found here as the "other" Merv and planned twice.
    const int other = FindSameNameOtherColor(Merv, color, p);
    PutCard(p);
    const int super = FindCard(SuperMerv, {});
    if (same == 2) PutCard(FindCard(Merv, color));
    std::string_view allColor = color;
    const int n = PutAllOfColor(allColor);

    if (same == 2 && other > 0) {
        // End on the opening Merv so that the other Merv follows by name.
        MoveEntry(0, Place::End);
        const std::string_view c2 = ColorAt(other);
        CommitMoves();
        PlayRun(c2, other);
    } else if (super > 0) {
        PlayRun(BestColor(), super);
    } else if (n == 0 && other > 0) {
        PlayRun(ColorAt(other), other);
    } else {
        EndRun(color);
    }
}

void BotMind::PlayTwoLast(std::string_view color) {
    if (const int t = FindInMoves("Two", color); t > 0) MoveEntry(t, Place::End);
}

void BotMind::EndRun(std::string_view color) {
    const int k = FindInMoves(Plus, color);
    if (k == 0) {
        if (const auto [i, j] = FindNamePartner(1); i > 0 && j > 0) {
            MoveEntry(i, Place::End);
            PutCard(j);
            FinishPlan();
            return;
        }
        if (const int p = FindCard(ColorChanger, {}); p > 0) {
            const std::string_view best = BestColor();
            PutCard(p);
            ChooseColor(best);
            FinishPlan();
            return;
        }
        PlayTwoLast(color);
        FinishPlan();
        return;
    }

    const CardIndex plusOfRun = CardIndexOf(Plus, color);
    if (const int p = FindCard(Plus, {}); p > 0) {
        MoveCardEntries(plusOfRun, Place::End);
        const std::string_view c2 = ColorAt(p);
        PutCard(p);
        CommitMoves();
        PlanFrom(seat_, c2);
        return;
    }

    const int n = static_cast<int>(moves_.size());
    const int count =
        1 + static_cast<int>(std::count_if(moves_.begin() + 1, moves_.end(),
                                           [&](const BotMove& m) { return m.index == plusOfRun; }));
    const bool allPlus = count == n;
    if (!allPlus) MoveEntry(k, Place::Second);
    if (moves_.back().index == plusOfRun) {
        if (allPlus) {
            MoveEntry(0, Place::End);
            FinishPlan();
        } else {
            TakeCards();
        }
    } else {
        PlayTwoLast(color);
        FinishPlan();
    }
}

void BotMind::PlayNormal(std::string_view color) {
    if (FindCard(Plus, color) == 0) {
        if (const int q = FindPlayable(); q > 0) {
            // On a multi-coloured pile card the first card may be the
            // ColorChanger, which is only complete with its colour.
            const std::string_view best = BestColor();
            const bool names = CardNameOf(hand_[q]) == ColorChanger;
            PutCard(q);
            if (names) ChooseColor(best);
            FinishPlan();
        } else if (const int r = FindCard(ColorChanger, {}); r > 0) {
            const std::string_view best = BestColor();
            PutCard(r);
            ChooseColor(best);
            FinishPlan();
        } else {
            TakeCards();
        }
        return;
    }

    PutAllPlus(color);
    if (const int q = FindCard({}, color); q > 0) {
        PutCard(q);
        FinishPlan();
        return;
    }
    const int r = FindSameNameOtherColor(Plus, color);
    if (r == 0) {
        TakeCards();
        return;
    }
    const std::string_view c2 = ColorAt(r);
    PutAllPlus(c2);
    if (FindCard({}, c2) == 0) {
        TakeCards();
        return;
    }
    CommitMoves();
    PlanFrom(seat_, c2);
}

} // namespace zolu
