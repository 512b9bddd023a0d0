/*
 * Maps each Tag to its bracketed text and back. TagText indexes a table kept in enum order. TagOf
 * hashes the received text into a 128-bucket table built at compile time with linear probing, then
 * confirms the match with a string comparison. SplitMessage cuts a received text into its
 * ten-character tag part and the payload.
 */
#include "game/protocol/Tags.h"

namespace zolu::proto {
namespace {

// Indexed by the Tag value, so the order must follow the enum declaration exactly. "[NORMODE]" is
// the one nine-character text.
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

// Every received message is looked up, so the texts sit in a small open hash
// table: one hash of the few characters and, nearly always, one comparison.
constexpr std::size_t kBuckets = 128; // a power of two, well above kTagCount
// Marks an empty bucket; every tag index stays below it, since there are far fewer tags.
constexpr uint8_t kNoTag = 0xFF;

constexpr std::size_t Bucket(std::string_view text) {
    // Uses the FNV-1a offset basis and prime; the low seven bits pick the bucket.
    std::size_t h = 2166136261u;
    for (const char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h & (kBuckets - 1);
}

constexpr std::array<uint8_t, kBuckets> MakeIndex() {
    std::array<uint8_t, kBuckets> index{};
    index.fill(kNoTag);
    for (std::size_t i = 0; i < kTagCount; ++i) {
        std::size_t b = Bucket(kTexts[i]);
        // Linear probing to the next free bucket, wrapping at 128. With 46 tags in 128 buckets, a
        // free bucket always exists.
        while (index[b] != kNoTag)
            b = (b + 1) & (kBuckets - 1);
        index[b] = static_cast<uint8_t>(i);
    }
    return index;
}

constexpr auto kIndex = MakeIndex();

} // namespace

std::string_view TagText(Tag tag) {
    const auto i = static_cast<std::size_t>(tag);
    // A value outside the enum gives an empty view.
    return i < kTagCount ? kTexts[i] : std::string_view{};
}

std::optional<Tag> TagOf(std::string_view comType) {
    // Longer texts cannot match any tag, so they are rejected before hashing.
    if (comType.size() > kTagLength) return std::nullopt;
    // The probe walks from the hash bucket to the first empty one, and the free buckets guarantee
    // that it ends.
    for (std::size_t b = Bucket(comType); kIndex[b] != kNoTag; b = (b + 1) & (kBuckets - 1))
        if (kTexts[kIndex[b]] == comType) return static_cast<Tag>(kIndex[b]);
    return std::nullopt;
}

const std::array<Tag, kTagCount>& AllTags() {
    return kAll;
}

SplitText SplitMessage(std::string_view text) {
    // A text of at most ten characters is all tag, so "[NORMODE]" alone arrives whole with an
    // empty payload.
    if (text.size() <= kTagLength) return {text, {}};
    return {text.substr(0, kTagLength), text.substr(kTagLength)};
}

} // namespace zolu::proto
