#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zolu::proto {

// Every tag the tables exchange. Some texts serve both directions with a
// different payload ("[GOT-CARD]", "[GIVECARD]", ...); they are one tag here and
// the direction picks the layout (see Messages.h).
enum class Tag : uint8_t {
    // join handshake and key
    FirstDor,
    GameVer,
    Password,
    UrBanned,
    WrongVer,
    WrngPass,
    ReqUser,
    UserName,
    // admission and seats
    SpclList,
    UserList,
    ScorList,
    GameStrt,
    SpecUser,
    UnSpcUsr,
    JoinGame,
    GameInfo,
    UserDisc,
    // play
    NewGame,
    CardDeal,
    CardLeft,
    YourTurn,
    GotCard,
    EndTurn,
    GiveCard,
    CardsReq,
    PlusTwo,
    NorMode,
    StopHomo,
    NewCards,
    AddCards,
    TimeOut,
    PlayrWon,
    GameOver,
    // chat, spectating, kicks
    UGotMail,
    SpectMe,
    UnSpect,
    GetOut,
    StayOut,
    DontTalk,
    WellTalk,
    // the creator's messages
    GetOutN8,
    StayOutN,
    CantKick,
    // coming back after a dropped connection (a peer that does not know them
    // never sends them, and ignores the token it is given)
    RejoinId, // host to client: the seat's private rejoin token
    RejoinMe, // client to host: the token, in place of the name, to take the held seat back
    Leaving,  // either way: leaving on purpose (the seat is freed at once; the host's table closes)
};

inline constexpr std::size_t kTagCount = static_cast<std::size_t>(Tag::Leaving) + 1;

// A message is its tag followed directly by the payload. Tags are ten
// characters, except "[NORMODE]" with nine, which never carries a payload.
inline constexpr std::size_t kTagLength = 10;

std::string_view TagText(Tag tag);

// Exact, case-sensitive match of the ten (or nine) characters in front.
std::optional<Tag> TagOf(std::string_view comType);

// The host's replies of the join handshake: the only messages that go to a
// connection whose player is not admitted yet.
constexpr bool ReachesUnadmitted(Tag tag) {
    return tag == Tag::GameVer || tag == Tag::Password || tag == Tag::ReqUser || tag == Tag::UrBanned ||
           tag == Tag::WrngPass;
}

// All tags, in declaration order, for tables that walk the catalogue.
const std::array<Tag, kTagCount>& AllTags();

// The transport's split of a received text: the first ten characters and the rest.
struct SplitText {
    std::string_view comType;
    std::string_view theCommand;
};
SplitText SplitMessage(std::string_view text);

} // namespace zolu::proto
