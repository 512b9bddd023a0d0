/*
 * Turns protocol messages into text and back. A message is its tag text followed directly by a
 * payload, and the payload's layout depends on both the tag and the direction it travels. Parse
 * looks the tag up, picks the layout from the direction tables and lets ReadPayload fill only the
 * Message members that layout uses. Build and the shorthands write a payload and pass it through
 * Join, which cuts it to fit the length limit. A tag that is NotSent for a direction is reported
 * as UnknownTag when parsed, and is written as the bare tag when built.
 */
#include "game/protocol/Messages.h"

#include "common/Numbers.h"
#include "game/protocol/Names.h"

#include <limits>

namespace zolu::proto {
namespace {

// Layouts of messages a client sends to the host. Any tag not listed here is NotSent in that
// direction, so Parse on the host reports it as UnknownTag.
Layout ToHostLayout(Tag tag) {
    switch (tag) {
    case Tag::GameVer:
    case Tag::Password:
    case Tag::UserName:
    case Tag::UGotMail:
    case Tag::RejoinMe:
        return Layout::Text;
    case Tag::GotCard:
        return Layout::CardAndSlot;
    case Tag::EndTurn:
        return Layout::EndCode;
    case Tag::GiveCard:
    case Tag::CardsReq:
    case Tag::CantKick:
    case Tag::Leaving:
        return Layout::None;
    case Tag::SpectMe:
    case Tag::UnSpect:
        return Layout::SeatNote;
    case Tag::GetOutN8:
    case Tag::StayOutN:
    case Tag::DontTalk:
    case Tag::WellTalk:
        return Layout::Seat;
    default:
        return Layout::NotSent;
    }
}

// Layouts of messages the host sends to clients. Several tags appear in both tables with different
// layouts: GotCard, for example, is CardAndSlot toward the host but PileCard toward clients.
Layout ToClientLayout(Tag tag) {
    switch (tag) {
    case Tag::FirstDor:
    case Tag::WrongVer:
    case Tag::JoinGame:
    case Tag::GameInfo:
    case Tag::UGotMail:
    case Tag::GetOut:
    case Tag::StayOut:
    case Tag::RejoinId:
        return Layout::Text;
    case Tag::UrBanned:
    case Tag::Password:
    case Tag::WrngPass:
    case Tag::NewGame:
    case Tag::NorMode:
    case Tag::StopHomo:
    case Tag::GameOver:
    case Tag::DontTalk:
    case Tag::WellTalk:
    case Tag::Leaving:
        return Layout::None;
    case Tag::ReqUser:
    case Tag::GameStrt:
        return Layout::Flag;
    case Tag::SpclList:
        return Layout::SeatAndNames;
    case Tag::UserList:
        return Layout::NamesList;
    case Tag::ScorList:
        return Layout::Scores;
    case Tag::SpecUser:
    case Tag::UnSpcUsr:
    case Tag::YourTurn:
    case Tag::PlayrWon:
        return Layout::Seat;
    case Tag::UserDisc:
        return Layout::Departure;
    case Tag::CardDeal:
        return Layout::Deal;
    case Tag::CardLeft:
        return Layout::Counts;
    case Tag::GotCard:
        return Layout::PileCard;
    case Tag::PlusTwo:
        return Layout::Count;
    case Tag::NewCards:
    case Tag::GiveCard:
    case Tag::CardsReq:
    case Tag::AddCards:
        return Layout::CardList;
    case Tag::TimeOut:
        return Layout::Letter;
    default:
        return Layout::NotSent;
    }
}

// Range-checked parse narrowed to int16_t. The callers here pass bounds within int16_t, so the
// cast keeps the value.
std::optional<int16_t> Number(std::string_view text, int lo, int hi) {
    const auto v = ParseInteger(text, lo, hi);
    if (!v) return std::nullopt;
    return static_cast<int16_t>(*v);
}

constexpr int kInt16Max = std::numeric_limits<int16_t>::max();

// Fills the message from the payload; false when the payload breaks the layout.
bool ReadPayload(Layout layout, std::string_view payload, Message& m) {
    switch (layout) {
    case Layout::NotSent:
        return false;
    case Layout::None:
    case Layout::Letter:
        return true;
    case Layout::Text:
        m.text = std::string(payload);
        return true;
    case Layout::Seat: {
        const auto s = ReadSeat(payload);
        if (!s) return false;
        m.number = *s;
        return true;
    }
    case Layout::SeatNote:
        // A seat that does not parse still succeeds and leaves -1 in number, since the host does
        // not use this seat.
        m.number = ReadSeat(payload).value_or(-1);
        return true;
    case Layout::Flag: {
        const auto v = ParseInt16(payload);
        if (!v) return false;
        // Any nonzero number counts as set, so "7" and "-3" both store 1.
        m.number = *v != 0 ? 1 : 0;
        return true;
    }
    case Layout::PileCard: {
        const auto c = ReadCard(payload);
        if (!c) return false;
        m.number = *c;
        return true;
    }
    case Layout::CardAndSlot: {
        const std::size_t space = payload.find(' ');
        if (space == std::string_view::npos) return false;
        const auto c = ReadCard(payload.substr(0, space));
        // "12 3" gives card 12 in number and slot 3 in slot.
        const auto s = Number(payload.substr(space + 1), 0, kMaxSlot);
        if (!c || !s) return false;
        m.number = *c;
        m.slot = *s;
        return true;
    }
    case Layout::EndCode: {
        const auto v = Number(payload, -2, kLastCard);
        // The range -2..kLastCard also admits 0, which is not an end code, so 0 is rejected here;
        // "-1" (drew) passes.
        if (!v || *v == 0) return false;
        m.number = *v;
        return true;
    }
    case Layout::Count: {
        // At least one card must be taken, up to the int16_t maximum.
        const auto v = Number(payload, 1, kInt16Max);
        if (!v) return false;
        m.number = *v;
        return true;
    }
    case Layout::CardList:
        // Never fails, because ReadCardList skips tokens that are not cards.
        m.cards = ReadCardList(payload);
        return true;
    case Layout::Deal: {
        auto deal = ReadDealText(payload);
        if (!deal) return false;
        m.number = deal->start;
        m.cards = std::move(deal->hand);
        return true;
    }
    case Layout::NamesList:
        m.names = ReadNamesList(payload);
        return true;
    case Layout::SeatAndNames: {
        const std::size_t space = payload.find(' ');
        // The seat must be followed by a space; "3 " is seat 3 with an empty names list.
        if (space == std::string_view::npos) return false;
        const auto s = ReadSeat(payload.substr(0, space));
        if (!s) return false;
        m.number = *s;
        m.names = ReadNamesList(payload.substr(space + 1));
        return true;
    }
    case Layout::Scores:
    case Layout::Counts: {
        const bool scores = layout == Layout::Scores;
        // Scores accept 0..32767 per seat. Card counts accept -2..99, where -1 and -2 mark a seat
        // that is not playing or has finished.
        const auto numbers =
            ReadSeatNumbers(payload, scores ? 0 : kLowestCount, scores ? kInt16Max : kHighestCount);
        if (!numbers) return false;
        m.numbers = *numbers;
        return true;
    }
    case Layout::Departure:
        if (payload.empty()) return false;
        // Only a leading '0' means human, so "1abc" gives bot true and the name "abc". An empty
        // payload is invalid because the flag character is missing.
        m.bot = payload.front() != '0';
        m.text = std::string(payload.substr(1));
        return true;
    }
    // Reached only for a value outside the Layout enumerators.
    return false;
}

std::string WritePayload(Layout layout, const Message& m) {
    switch (layout) {
    case Layout::NotSent:
    case Layout::None:
        // NotSent builds the bare tag, so Build still yields a text for a tag with no layout in
        // this direction.
        return {};
    case Layout::Letter:
        return "a";
    case Layout::Text:
        return m.text;
    case Layout::Seat:
    case Layout::SeatNote:
    case Layout::PileCard:
    case Layout::EndCode:
    case Layout::Count:
        // The single-number layouts all keep their value in the number member, so one decimal
        // writer covers them.
        return Decimal(m.number);
    case Layout::Flag:
        return m.number != 0 ? "1" : "0";
    case Layout::CardAndSlot:
        // Mirrors the reader: card, one space, slot, e.g. "12 3".
        return Decimal(m.number) + ' ' + Decimal(m.slot);
    case Layout::CardList:
        return CardListText(m.cards);
    case Layout::Deal:
        return MakeDealText(m.number, m.cards);
    case Layout::NamesList:
        return NamesListText(m.names);
    case Layout::SeatAndNames:
        return Decimal(m.number) + ' ' + NamesListText(m.names);
    case Layout::Scores:
    case Layout::Counts:
        return SeatNumbersText(m.numbers);
    case Layout::Departure:
        return DepartureText(m.bot, m.text);
    }
    return {};
}

// Texts whose length a player controls are cut so that the frame's four-digit
// length field can always hold the message.
std::string Join(Tag tag, std::string payload) {
    std::string out(TagText(tag));
    // With a ten-character tag the room is 9989. A 10000-character chat text is cut to 9989
    // characters, which keeps the whole message at 9999; the tag itself is never cut.
    const std::size_t room = kMaxMessageLength - out.size();
    if (payload.size() > room) payload.resize(room);
    out += payload;
    return out;
}

Message Of(Tag tag) {
    Message m;
    m.tag = tag;
    return m;
}

} // namespace

Layout LayoutOf(Tag tag, Direction direction) {
    return direction == Direction::ToHost ? ToHostLayout(tag) : ToClientLayout(tag);
}

Parsed Parse(Direction direction, std::string_view comType, std::string_view theCommand) {
    Parsed result;
    const auto tag = TagOf(comType);
    // An unknown tag leaves status at its default UnknownTag and the message empty.
    if (!tag) return result;
    const Layout layout = LayoutOf(*tag, direction);
    if (layout == Layout::NotSent) return result;
    // The tag is set even when the payload turns out Invalid, so the caller can tell which message
    // failed.
    result.message.tag = *tag;
    result.status = ReadPayload(layout, theCommand, result.message) ? ParseStatus::Ok : ParseStatus::Invalid;
    return result;
}

Parsed Parse(Direction direction, std::string_view text) {
    // A text of ten characters or fewer is taken whole as the tag, with an empty payload.
    const auto split = SplitMessage(text);
    return Parse(direction, split.comType, split.theCommand);
}

std::string Build(Direction direction, const Message& message) {
    // The direction picks the layout, so the same Message can produce a different text each way.
    return Join(message.tag, WritePayload(LayoutOf(message.tag, direction), message));
}

// Not passed through Join, because a tag alone always fits.
std::string Bare(Tag tag) {
    return std::string(TagText(tag));
}
std::string WithText(Tag tag, std::string_view text) {
    return Join(tag, std::string(text));
}
std::string WithSeat(Tag tag, int16_t seat) {
    return Join(tag, Decimal(seat));
}
std::string WithFlag(Tag tag, bool flag) {
    return Join(tag, flag ? "1" : "0");
}
std::string WithCards(Tag tag, std::span<const CardIndex> cards) {
    return Join(tag, CardListText(cards));
}

// Goes through Build, where the ToHost CardAndSlot layout writes both card and slot. The
// client-bound form is GotCardRelay, which carries only the card.
std::string GotCardToHost(CardIndex card, int16_t slot) {
    auto m = Of(Tag::GotCard);
    m.number = card;
    m.slot = slot;
    return Build(Direction::ToHost, m);
}

std::string GotCardRelay(CardIndex card) {
    return Join(Tag::GotCard, Decimal(card));
}
std::string EndTurn(int16_t code) {
    return Join(Tag::EndTurn, Decimal(code));
}
std::string PlusTwo(int16_t cardsToTake) {
    return Join(Tag::PlusTwo, Decimal(cardsToTake));
}

std::string CardDeal(CardIndex start, std::span<const CardIndex> hand) {
    return Join(Tag::CardDeal, MakeDealText(start, hand));
}

std::string UserList(const NamesList& names) {
    return Join(Tag::UserList, NamesListText(names));
}

std::string SpclList(int16_t seat, const NamesList& names) {
    return Join(Tag::SpclList, Decimal(seat) + ' ' + NamesListText(names));
}

std::string ScorList(const SeatNumbers& scores) {
    return Join(Tag::ScorList, SeatNumbersText(scores));
}
std::string CardLeft(const SeatNumbers& counts) {
    return Join(Tag::CardLeft, SeatNumbersText(counts));
}
std::string UserDisc(bool bot, std::string_view name) {
    return Join(Tag::UserDisc, DepartureText(bot, name));
}
// The single letter "a" matches the Letter layout, whose payload the reader ignores.
std::string TimeOutNotice() {
    return Join(Tag::TimeOut, "a");
}

// Returns only the payload, with no tag and no cut; it is cut only once it goes through Join.
std::string ChatLine(std::string_view name, std::string_view text) {
    std::string line(name);
    line += ": ";
    line += text;
    return line;
}

// Inverse of the Departure reader: "1" or "0" followed directly by the name. Since only the first
// character is the flag, a name starting with a digit still reads back intact.
std::string DepartureText(bool bot, std::string_view name) {
    std::string out(bot ? "1" : "0");
    out += name;
    return out;
}

} // namespace zolu::proto
