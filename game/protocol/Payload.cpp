/*
 * Reads and writes the small pieces that payloads are built from: seats, cards, space-ended token
 * lists, per-seat names and numbers, and the deal text. Writers end each entry with one space, and
 * readers take only tokens that end with a space, so a writer's output reads back entry for entry.
 * Range checks go through ParseInteger with the seat and card bounds.
 */
#include "game/protocol/Payload.h"

#include "common/Numbers.h"

namespace zolu::proto {

std::string Decimal(int value) {
    return std::to_string(value);
}

std::optional<int16_t> ReadSeat(std::string_view text) {
    const auto v = ParseInteger(text, 0, kSeats - 1);
    if (!v) return std::nullopt;
    return static_cast<int16_t>(*v);
}

std::optional<CardIndex> ReadCard(std::string_view text) {
    const auto v = ParseInteger(text, 1, kLastCard);
    if (!v) return std::nullopt;
    return static_cast<CardIndex>(*v);
}

// "a b c" with limit 8 gives "a" and "b"; "c" has no closing space and is dropped. A text with no
// space gives no tokens.
std::vector<std::string_view> ReadTokens(std::string_view text, std::size_t limit) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    while (tokens.size() < limit) {
        const std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) break;
        tokens.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    return tokens;
}

std::string CardListText(std::span<const CardIndex> cards) {
    std::string out;
    // Most card numbers need up to two digits plus the space.
    out.reserve(cards.size() * 3);
    for (const CardIndex c : cards) {
        out += Decimal(c);
        out += ' ';
    }
    return out;
}

std::vector<CardIndex> ReadCardList(std::string_view text) {
    std::vector<CardIndex> cards;
    std::size_t start = 0;
    // Stops at kMaxListCards accepted cards; skipped tokens do not count toward it. "12 x 5" gives
    // only 12, because "x" is not a card and "5" has no closing space.
    while (cards.size() < kMaxListCards) {
        const std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) break;
        if (const auto c = ReadCard(text.substr(start, space - start))) cards.push_back(*c);
        start = space + 1;
    }
    return cards;
}

std::string NamesListText(const NamesList& names) {
    std::string out;
    for (const auto& n : names) {
        out += n;
        out += ' ';
    }
    return out;
}

NamesList ReadNamesList(std::string_view text) {
    NamesList names;
    const auto tokens = ReadTokens(text, kSeats);
    // Tokens fill seats from 0 in order. ReadTokens returns at most kSeats of them, so the index
    // stays in range.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        names[i] = std::string(tokens[i]);
    return names;
}

std::string SeatNumbersText(const SeatNumbers& numbers) {
    std::string out;
    for (const auto& n : numbers) {
        // An absent number writes only its space, so later seats keep their positions.
        if (n) out += Decimal(*n);
        out += ' ';
    }
    return out;
}

std::optional<SeatNumbers> ReadSeatNumbers(std::string_view text, int lo, int hi) {
    SeatNumbers numbers;
    const auto tokens = ReadTokens(text, kSeats);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // "3  7 " gives 3 for seat 0, nothing for seat 1 and 7 for seat 2.
        if (tokens[i].empty()) continue;
        const auto v = ParseInteger(tokens[i], lo, hi);
        if (!v) return std::nullopt;
        numbers[i] = static_cast<int16_t>(*v);
    }
    return numbers;
}

std::string MakeDealText(CardIndex start, std::span<const CardIndex> hand) {
    return Decimal(start) + ' ' + CardListText(hand);
}

std::optional<DealText> ReadDealText(std::string_view text) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto start = ReadCard(text.substr(0, space));
    if (!start) return std::nullopt;
    // "4 1 2 " gives start 4 and hand {1, 2}; the hand part cannot fail.
    return DealText{*start, ReadCardList(text.substr(space + 1))};
}

} // namespace zolu::proto
