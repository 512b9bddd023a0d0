#pragma once

#include "cards/CardIndex.h"
#include "common/Seats.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The small layouts that message payloads are made of. Every reader is total:
// it never throws, never reads past its text and never yields more entries than
// the table has room for.
namespace zolu::proto {

inline constexpr std::size_t kMaxListCards = 99; // a hand has 99 slots

constexpr bool IsSeat(int s) {
    return s >= 0 && s < kSeats;
}
// Cards that may appear in a message: every kind but the back of a card.
constexpr bool IsMessageCard(int c) {
    return c >= 1 && c <= kLastCard;
}

std::string Decimal(int value);

std::optional<int16_t> ReadSeat(std::string_view text);
std::optional<CardIndex> ReadCard(std::string_view text);

// Tokens each ended by one space; whatever follows the last space is dropped,
// and reading stops after `limit` tokens.
std::vector<std::string_view> ReadTokens(std::string_view text, std::size_t limit);

// Card list: each card followed by one space ("12 5 33 "). Tokens that are not
// cards of 1..65 are skipped; at most kMaxListCards are taken.
std::string CardListText(std::span<const CardIndex> cards);
std::vector<CardIndex> ReadCardList(std::string_view text);

// Names of seats 0..7, each followed by one space; an empty seat gives only its space.
using NamesList = std::array<std::string, kSeats>;
std::string NamesListText(const NamesList& names);
// Seats the text does not reach come back empty.
NamesList ReadNamesList(std::string_view text);

// One number or nothing per seat, each followed by one space: the counts text
// and the scores list. Empty tokens (and seats the text does not reach) are
// nullopt; a token that is not a number in [lo, hi] makes the whole list invalid.
using SeatNumbers = std::array<std::optional<int16_t>, kSeats>;
std::string SeatNumbersText(const SeatNumbers& numbers);
std::optional<SeatNumbers> ReadSeatNumbers(std::string_view text, int lo, int hi);

// Deal text: the starting card, one space, then the dealt hand as a card list.
struct DealText {
    CardIndex start = 0;
    std::vector<CardIndex> hand;
    friend bool operator==(const DealText&, const DealText&) = default;
};
std::string MakeDealText(CardIndex start, std::span<const CardIndex> hand);
// Invalid without a space or when the starting card is not a card of 1..65.
std::optional<DealText> ReadDealText(std::string_view text);

} // namespace zolu::proto
