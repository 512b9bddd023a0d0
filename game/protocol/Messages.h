#pragma once

#include "game/protocol/Payload.h"
#include "game/protocol/Tags.h"

#include <span>
#include <string>
#include <string_view>

// The one place that builds and reads game messages. Handlers on both sides
// build with the functions below and read with Parse; nobody slices a message
// text by hand.
namespace zolu::proto {

enum class Direction : uint8_t { ToHost, ToClient };

enum class Layout : uint8_t {
    NotSent,     // the tag never travels this way; such a message is not handled
    None,        // no payload; whatever follows is ignored
    Text,        // free text (version, password, name, chat, server information, key)
    Seat,        // 0..7
    SeatNote,    // the sender's own seat, which the host does not use
    Flag,        // "1" or "0"; read as true for any number other than 0
    PileCard,    // a card 1..65
    CardAndSlot, // card, one space, hand slot 0..99 (0 for a colour choice)
    EndCode,     // the last card 1..65, -1 (drew) or -2 (took the plus-two count)
    Count,       // cards to take, 1 or more
    CardList,
    Deal,         // starting card, one space, card list
    NamesList,    // names of seats 0..7
    SeatAndNames, // seat, one space, names list
    Scores,       // per seat a score or nothing
    Counts,       // per seat a card count, -1, -2 or nothing
    Departure,    // "1" (bot) or "0" (human) followed by the name
    Letter,       // the time-out notice, always "a"
};

Layout LayoutOf(Tag tag, Direction direction);

inline constexpr int kLowestCount = -2; // -1 present but not playing, -2 finished
inline constexpr int kHighestCount = 99;
inline constexpr int kMaxSlot = 99;

// A message taken apart. Only the members its layout names are meaningful.
struct Message {
    Tag tag{};
    std::string text;             // Text; Departure: the name
    int16_t number = 0;           // Seat, SeatNote, Flag (0/1), PileCard, EndCode, Count;
                                  // Deal: starting card; SeatAndNames: the seat
    int16_t slot = 0;             // CardAndSlot
    bool bot = false;             // Departure
    std::vector<CardIndex> cards; // CardList, Deal
    NamesList names;              // NamesList, SeatAndNames
    SeatNumbers numbers;          // Scores, Counts
    friend bool operator==(const Message&, const Message&) = default;
};

enum class ParseStatus : uint8_t {
    Ok,
    UnknownTag, // not a tag this side handles: ignore
    Invalid,    // a known tag whose payload does not have its layout
};

struct Parsed {
    ParseStatus status = ParseStatus::UnknownTag;
    Message message;
};

Parsed Parse(Direction direction, std::string_view comType, std::string_view theCommand);
Parsed Parse(Direction direction, std::string_view text);

// Builds the text of a message in its layout. Free texts are cut so that the
// whole message stays within kMaxMessageLength.
std::string Build(Direction direction, const Message& message);

// Shorthands for the engine and the handlers.
std::string Bare(Tag tag);
std::string WithText(Tag tag, std::string_view text);
std::string WithSeat(Tag tag, int16_t seat);
std::string WithFlag(Tag tag, bool flag);
std::string WithCards(Tag tag, std::span<const CardIndex> cards);
std::string GotCardToHost(CardIndex card, int16_t slot);
std::string GotCardRelay(CardIndex card);
std::string EndTurn(int16_t code);
std::string PlusTwo(int16_t cardsToTake);
std::string CardDeal(CardIndex start, std::span<const CardIndex> hand);
std::string UserList(const NamesList& names);
std::string SpclList(int16_t seat, const NamesList& names);
std::string ScorList(const SeatNumbers& scores);
std::string CardLeft(const SeatNumbers& counts);
std::string UserDisc(bool bot, std::string_view name);
std::string TimeOutNotice();

// The payload texts some operations pass around without a tag.
std::string ChatLine(std::string_view name, std::string_view text);
std::string DepartureText(bool bot, std::string_view name);

} // namespace zolu::proto
