#include "game/protocol/Tags.h"

namespace zolu::proto {
namespace {

constexpr std::array<std::string_view, kTagCount> kTexts = {
    "[FIRSTDOR]", "[GAME-VER]", "[PASSWORD]", "[URBANNED]", "[WRONGVER]", "[WRNGPASS]", "[REQ-USER]",
    "[USERNAME]", "[SPCLLIST]", "[USERLIST]", "[SCORLIST]", "[GAMESTRT]", "[SPECUSER]", "[UNSPCUSR]",
    "[JOINGAME]", "[GAMEINFO]", "[USERDISC]", "[NEW-GAME]", "[CARDDEAL]", "[CARDLEFT]", "[YOURTURN]",
    "[GOT-CARD]", "[END-TURN]", "[GIVECARD]", "[CARDSREQ]", "[PLUS-TWO]", "[NORMODE]",  "[STOPHOMO]",
    "[NEWCARDS]", "[ADDCARDS]", "[TIME-OUT]", "[PLAYRWON]", "[GAMEOVER]", "[UGOTMAIL]", "[SPECT-ME]",
    "[UN-SPECT]", "[GET--OUT]", "[STAY-OUT]", "[DONTTALK]", "[WELLTALK]", "[GETOUTN8]", "[STAYOUTN]",
    "[CANTKICK]", "[REJOINID]", "[REJOINME]", "[LEAVING-]",
};

constexpr std::array<Tag, kTagCount> MakeAll() {
    std::array<Tag, kTagCount> all{};
    for (std::size_t i = 0; i < kTagCount; ++i)
        all[i] = static_cast<Tag>(i);
    return all;
}

constexpr auto kAll = MakeAll();

} // namespace

std::string_view TagText(Tag tag) {
    const auto i = static_cast<std::size_t>(tag);
    return i < kTagCount ? kTexts[i] : std::string_view{};
}

std::optional<Tag> TagOf(std::string_view comType) {
    for (std::size_t i = 0; i < kTagCount; ++i)
        if (kTexts[i] == comType) return static_cast<Tag>(i);
    return std::nullopt;
}

const std::array<Tag, kTagCount>& AllTags() {
    return kAll;
}

SplitText SplitMessage(std::string_view text) {
    if (text.size() <= kTagLength) return {text, {}};
    return {text.substr(0, kTagLength), text.substr(kTagLength)};
}

} // namespace zolu::proto
