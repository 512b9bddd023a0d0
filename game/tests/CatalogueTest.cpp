/*
 * Checks the message catalogue from both ends. Each message is built to an exact wire text and
 * parsed back to an equal message, and the example table must cover every tag in each direction
 * its layout allows. Further cases feed malformed, oversized and random input to the parser and
 * list readers, expecting a status rather than a crash, and require anything accepted to rebuild
 * to an equal message. Shorthand builders, tag spellings, the gate for unadmitted connections,
 * name cleaning and reservation, and the server information text are checked against fixed
 * strings.
 */
#include "game/protocol/Messages.h"
#include "game/protocol/Names.h"
#include "game/protocol/ServerInfo.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace zolu;
using namespace zolu::proto;

namespace {

// Short aliases for the two directions keep each catalogue row on one line. Every Build and Parse
// call needs one, because a tag can have a different layout per direction: GOT-CARD carries a slot
// only when it goes to the host.
constexpr auto H = Direction::ToHost;
constexpr auto C = Direction::ToClient;

// Every builder starts from a default Message. Any field not set here must also come back at its
// default from Parse, or the round trip in the first test would not compare equal.
Message M(Tag tag) {
    Message m;
    m.tag = tag;
    return m;
}
Message Num(Tag tag, int16_t n) {
    auto m = M(tag);
    m.number = n;
    return m;
}
Message Txt(Tag tag, std::string t) {
    auto m = M(tag);
    m.text = std::move(t);
    return m;
}
Message Cards(Tag tag, std::vector<CardIndex> c) {
    auto m = M(tag);
    m.cards = std::move(c);
    return m;
}
// Lists also sets number. SPCLLIST writes it as a leading seat before the names, while the
// USERLIST, SCORLIST and CARDLEFT rows pass 0 and their texts show no number.
Message Lists(Tag tag, int16_t n, NamesList names, SeatNumbers numbers = {}) {
    auto m = Num(tag, n);
    m.names = std::move(names);
    m.numbers = numbers;
    return m;
}

// Eight seats with gaps. Each name is written followed by one space, and an empty seat adds just
// the space. This list therefore renders as "Ann  Dan      ": two spaces between the names and six
// after the last.
NamesList Names02() {
    return {"Ann", "", "Dan", "", "", "", "", ""};
}

// Eight counts mixing negatives, zero, two digits and empty seats. Each value is written followed
// by a space, and each nullopt as the space alone, giving "8 -1  -2 0 99  1 ".
SeatNumbers Counts() {
    return {8, int16_t{-1}, std::nullopt, int16_t{-2}, 0, 99, std::nullopt, 1};
}

// One catalogue row: the direction the text travels, the message it stands for, and the exact
// characters the builder must produce.
struct Exact {
    Direction dir;
    Message message;
    std::string text;
};

// Every message the two sides exchange, with its exact text. Each is built,
// compared letter for letter and read back to the same message.
std::vector<Exact> EveryMessage() {
    // A deal carries the table card in number and the hand in cards. The text is the number, then
    // each card followed by a space: "14 3 44 20 ".
    Message dealt = Cards(Tag::CardDeal, {3, 44, 20});
    dealt.number = 14;
    // To the host a taken card also carries its hand slot. got sets slot 5, while blank leaves
    // slot at its default, which is written as 0 in "60 0".
    Message got = Num(Tag::GotCard, 12);
    got.slot = 5;
    Message blank = Num(Tag::GotCard, 60);
    const Message spcl = Lists(Tag::SpclList, 2, Names02());
    const Message users = Lists(Tag::UserList, 0, Names02());
    // Scores use only the numbers field. Seats 3, empty, 0, empty, 12 and three more empties give
    // "3  0  12    ", with four spaces after the 12.
    const Message scores =
        Lists(Tag::ScorList, 0, {},
              {3, std::nullopt, 0, std::nullopt, 12, std::nullopt, std::nullopt, std::nullopt});
    const Message counts = Lists(Tag::CardLeft, 0, {}, Counts());
    // A disconnect notice writes the bot flag as one digit before the name, 1 for a bot and 0
    // otherwise, so both cases get a row.
    Message botGone = Txt(Tag::UserDisc, "Zadiv");
    botGone.bot = true;
    const Message manGone = Txt(Tag::UserDisc, "Dan");
    return {
        // client to host
        {H, Txt(Tag::GameVer, "1.09a"), "[GAME-VER]1.09a"},
        {H, Txt(Tag::Password, "s3cret"), "[PASSWORD]s3cret"},
        {H, Txt(Tag::UserName, "Dan"), "[USERNAME]Dan"},
        {H, got, "[GOT-CARD]12 5"},
        {H, blank, "[GOT-CARD]60 0"},
        {H, Num(Tag::EndTurn, 27), "[END-TURN]27"},
        {H, Num(Tag::EndTurn, -1), "[END-TURN]-1"},
        {H, Num(Tag::EndTurn, -2), "[END-TURN]-2"},
        {H, M(Tag::GiveCard), "[GIVECARD]"},
        {H, M(Tag::CardsReq), "[CARDSREQ]"},
        {H, Txt(Tag::UGotMail, "hi there"), "[UGOTMAIL]hi there"},
        {H, Num(Tag::SpectMe, 3), "[SPECT-ME]3"},
        {H, Num(Tag::UnSpect, 3), "[UN-SPECT]3"},
        {H, Num(Tag::GetOutN8, 4), "[GETOUTN8]4"},
        {H, Num(Tag::StayOutN, 5), "[STAYOUTN]5"},
        {H, Num(Tag::DontTalk, 0), "[DONTTALK]0"},
        {H, Num(Tag::WellTalk, 7), "[WELLTALK]7"},
        {H, M(Tag::CantKick), "[CANTKICK]"},
        {H, Txt(Tag::RejoinMe, "0123456789abcdef0123456789abcdef"),
         "[REJOINME]0123456789abcdef0123456789abcdef"},
        {H, M(Tag::Leaving), "[LEAVING-]"},
        // host to client
        {C, Txt(Tag::FirstDor, "Keyname"), "[FIRSTDOR]Keyname"},
        {C, M(Tag::UrBanned), "[URBANNED]"},
        {C, M(Tag::Leaving), "[LEAVING-]"},
        {C, Txt(Tag::RejoinId, "fedcba9876543210fedcba9876543210"),
         "[REJOINID]fedcba9876543210fedcba9876543210"},
        {C, Txt(Tag::WrongVer, "1.09a"), "[WRONGVER]1.09a"},
        {C, M(Tag::Password), "[PASSWORD]"},
        {C, M(Tag::WrngPass), "[WRNGPASS]"},
        {C, Num(Tag::ReqUser, 1), "[REQ-USER]1"},
        {C, Num(Tag::ReqUser, 0), "[REQ-USER]0"},
        {C, spcl, "[SPCLLIST]2 Ann  Dan      "},
        {C, users, "[USERLIST]Ann  Dan      "},
        {C, scores, "[SCORLIST]3  0  12    "},
        {C, Num(Tag::GameStrt, 1), "[GAMESTRT]1"},
        {C, Num(Tag::SpecUser, 6), "[SPECUSER]6"},
        {C, Num(Tag::UnSpcUsr, 6), "[UNSPCUSR]6"},
        {C, Txt(Tag::JoinGame, "Server Name: x\r\n"), "[JOINGAME]Server Name: x\r\n"},
        {C, Txt(Tag::GameInfo, "Server Name: y\r\n"), "[GAMEINFO]Server Name: y\r\n"},
        {C, botGone, "[USERDISC]1Zadiv"},
        {C, manGone, "[USERDISC]0Dan"},
        {C, M(Tag::NewGame), "[NEW-GAME]"},
        {C, dealt, "[CARDDEAL]14 3 44 20 "},
        {C, counts, "[CARDLEFT]8 -1  -2 0 99  1 "},
        {C, Num(Tag::YourTurn, 7), "[YOURTURN]7"},
        {C, Num(Tag::GotCard, 12), "[GOT-CARD]12"},
        {C, Num(Tag::PlusTwo, 4), "[PLUS-TWO]4"},
        {C, M(Tag::NorMode), "[NORMODE]"},
        {C, M(Tag::StopHomo), "[STOPHOMO]"},
        {C, Cards(Tag::NewCards, {1, 57, 38}), "[NEWCARDS]1 57 38 "},
        {C, Cards(Tag::GiveCard, {9}), "[GIVECARD]9 "},
        {C, Cards(Tag::CardsReq, {5, 6, 7, 8}), "[CARDSREQ]5 6 7 8 "},
        {C, Cards(Tag::AddCards, {}), "[ADDCARDS]"},
        {C, M(Tag::TimeOut), "[TIME-OUT]a"},
        {C, Num(Tag::PlayrWon, 0), "[PLAYRWON]0"},
        {C, M(Tag::GameOver), "[GAMEOVER]"},
        {C, Txt(Tag::UGotMail, "Dan: hi"), "[UGOTMAIL]Dan: hi"},
        {C, Txt(Tag::GetOut, ""), "[GET--OUT]"},
        {C, Txt(Tag::StayOut, "You Were Kicked by RN8W! Creator's Power!"),
         "[STAY-OUT]You Were Kicked by RN8W! Creator's Power!"},
        {C, M(Tag::DontTalk), "[DONTTALK]"},
        {C, M(Tag::WellTalk), "[WELLTALK]"},
    };
}

} // namespace

// For each row the built text must match exactly, and the parsed text must give back an equal
// message. ASSERT ends the row on a failed parse, since comparing messages would then mean
// nothing. Each direction and tag pair seen is recorded for the coverage check below.
TEST(Catalogue, EveryMessageHasItsExactTextAndReadsBack) {
    std::set<std::pair<int, int>> covered;
    for (const auto& e : EveryMessage()) {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(Build(e.dir, e.message), e.text);
        const auto parsed = Parse(e.dir, e.text);
        ASSERT_EQ(parsed.status, ParseStatus::Ok);
        EXPECT_EQ(parsed.message, e.message);
        covered.insert({static_cast<int>(e.dir), static_cast<int>(e.message.tag)});
    }
    // The table above must name every tag in every direction it travels.
    for (const Tag t : AllTags()) {
        for (const Direction d : {H, C}) {
            // A pair whose layout is NotSent never travels in that direction and needs no row. Any
            // other pair missing from covered fails, naming the tag and direction.
            if (LayoutOf(t, d) == Layout::NotSent) continue;
            EXPECT_TRUE(covered.count({static_cast<int>(d), static_cast<int>(t)}))
                << TagText(t) << (d == H ? " to host" : " to client");
        }
    }
}

// The single-purpose builders must produce the same texts as Build does for the matching catalogue
// rows, so the two ways of making a message cannot drift apart.
TEST(Catalogue, ShorthandsBuildTheSameTextsAsTheCatalogue) {
    const std::vector<CardIndex> hand{3, 44, 20};
    EXPECT_EQ(GotCardToHost(12, 5), "[GOT-CARD]12 5");
    EXPECT_EQ(GotCardRelay(12), "[GOT-CARD]12");
    EXPECT_EQ(CardDeal(14, hand), "[CARDDEAL]14 3 44 20 ");
    EXPECT_EQ(SpclList(2, Names02()), "[SPCLLIST]2 Ann  Dan      ");
    EXPECT_EQ(CardLeft(Counts()), "[CARDLEFT]8 -1  -2 0 99  1 ");
    EXPECT_EQ(UserDisc(true, "Zadiv"), "[USERDISC]1Zadiv");
    EXPECT_EQ(WithFlag(Tag::GameStrt, false), "[GAMESTRT]0");
    // A bare message is just its tag, and this tag is the nine-character one, so the whole text is
    // nine bytes.
    EXPECT_EQ(Bare(Tag::NorMode).size(), 9u);
    EXPECT_EQ(ChatLine("Dan", "hi"), "Dan: hi");
}

// What the transport lets through to a connection before its player is admitted.
TEST(Catalogue, OnlyTheJoinRepliesReachAnUnadmittedConnection) {
    // Exactly these five tags may reach a connection before admission. Every other tag in AllTags
    // must be refused by ReachesUnadmitted.
    const std::set<Tag> replies{Tag::GameVer, Tag::Password, Tag::ReqUser, Tag::UrBanned, Tag::WrngPass};
    for (const Tag t : AllTags())
        EXPECT_EQ(ReachesUnadmitted(t), replies.count(t) > 0) << TagText(t);
}

// Each tag's text must map back to the same tag through TagOf, and all but one are ten characters
// long. The counter proves there is exactly one nine-character tag.
TEST(Catalogue, TagsAreTenCharactersButOneAndMatchExactly) {
    int nine = 0;
    for (const Tag t : AllTags()) {
        const auto text = TagText(t);
        EXPECT_EQ(TagOf(text), t);
        if (text.size() == 9)
            ++nine;
        else
            EXPECT_EQ(text.size(), 10u) << text;
    }
    EXPECT_EQ(nine, 1);
    EXPECT_EQ(TagOf("[NORMODE]"), Tag::NorMode);
    // Matching is case-sensitive, so the same letters in another case are no tag.
    EXPECT_FALSE(TagOf("[normode]"));
    EXPECT_FALSE(TagOf("[Got-Card]"));
    // The nine-character tag is recognised only on its own, since the transport
    // always takes ten characters as the tag.
    EXPECT_EQ(Parse(C, "[NORMODE]").status, ParseStatus::Ok);
    // With a payload, the first ten characters are "[NORMODE]1", which names no tag. The
    // nine-character tag therefore parses only as a bare message.
    EXPECT_EQ(Parse(C, "[NORMODE]1").status, ParseStatus::UnknownTag);
    // SplitMessage takes the first ten characters as comType and the rest as theCommand. A text of
    // exactly ten leaves the command empty, and a text shorter than ten becomes the whole comType.
    EXPECT_EQ(SplitMessage("[GAMEOVER]").theCommand, "");
    EXPECT_EQ(SplitMessage("[GOT").comType, "[GOT");
}

// A text that must not parse as a normal message, with the status the parser should give in that
// direction.
struct Malformed {
    Direction dir;
    std::string text;
    ParseStatus expected;
};
// gtest names parameterised cases with PrintTo. PrintToString escapes the control and high bytes
// some of these texts carry, keeping the output readable.
void PrintTo(const Malformed& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class MalformedMessage : public testing::TestWithParam<Malformed> {};

// Only the status is checked, so a crash or hang on any of these inputs shows as a failed run.
TEST_P(MalformedMessage, IsAnsweredWithoutCrashing) {
    const auto& c = GetParam();
    EXPECT_EQ(Parse(c.dir, c.text).status, c.expected) << c.text;
}

// Invalid means the tag is known in that direction but its payload breaks a rule. UnknownTag means
// the first ten characters name no tag that side handles: GAMEOVER and CARDDEAL sent to the host,
// lowercase letters, an empty text, or leading raw bytes.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, MalformedMessage,
    testing::Values(
        // numbers that are not numbers, or out of 16 bits
        Malformed{H, "[GOT-CARD]abc 5", ParseStatus::Invalid},
        Malformed{H, "[GOT-CARD]12", ParseStatus::Invalid},
        Malformed{H, "[GOT-CARD]12 5 7", ParseStatus::Invalid},
        Malformed{H, "[GOT-CARD] 12 5", ParseStatus::Invalid},
        Malformed{H, "[GOT-CARD]+12 5", ParseStatus::Invalid},
        Malformed{H, "[END-TURN]99999999999999999999999", ParseStatus::Invalid},
        Malformed{H, "[END-TURN]", ParseStatus::Invalid},
        Malformed{C, "[PLUS-TWO]32768", ParseStatus::Invalid},
        Malformed{C, "[REQ-USER]yes", ParseStatus::Invalid},
        Malformed{C, "[SCORLIST]1 x ", ParseStatus::Invalid},
        // cards outside 1..65
        Malformed{H, "[GOT-CARD]0 3", ParseStatus::Invalid},
        Malformed{H, "[GOT-CARD]66 3", ParseStatus::Invalid},
        Malformed{H, "[GOT-CARD]-5 3", ParseStatus::Invalid},
        Malformed{C, "[GOT-CARD]0", ParseStatus::Invalid}, Malformed{H, "[END-TURN]0", ParseStatus::Invalid},
        Malformed{H, "[END-TURN]-3", ParseStatus::Invalid},
        Malformed{H, "[END-TURN]66", ParseStatus::Invalid},
        Malformed{C, "[CARDDEAL]0 1 2 ", ParseStatus::Invalid},
        Malformed{C, "[CARDDEAL]14", ParseStatus::Invalid},
        // slots and seats out of range
        Malformed{H, "[GOT-CARD]12 100", ParseStatus::Invalid},
        Malformed{H, "[GOT-CARD]12 -1", ParseStatus::Invalid},
        Malformed{C, "[YOURTURN]8", ParseStatus::Invalid}, Malformed{C, "[YOURTURN]-1", ParseStatus::Invalid},
        Malformed{C, "[PLAYRWON]", ParseStatus::Invalid}, Malformed{H, "[GETOUTN8]12", ParseStatus::Invalid},
        Malformed{C, "[SPCLLIST]9 a b ", ParseStatus::Invalid},
        Malformed{C, "[SPCLLIST]3", ParseStatus::Invalid},
        Malformed{C, "[CARDLEFT]100 ", ParseStatus::Invalid},
        Malformed{C, "[CARDLEFT]-3 ", ParseStatus::Invalid}, Malformed{C, "[USERDISC]", ParseStatus::Invalid},
        // tags the side does not handle, or no tag at all
        Malformed{C, "[gamever]1.09a", ParseStatus::UnknownTag},
        Malformed{H, "[GAMEOVER]", ParseStatus::UnknownTag},
        Malformed{H, "[CARDDEAL]14 1 ", ParseStatus::UnknownTag},
        Malformed{C, "[CANTKICK]", ParseStatus::UnknownTag}, Malformed{H, "", ParseStatus::UnknownTag},
        Malformed{H, std::string("\0\xff[GOT-CARD]", 12), ParseStatus::UnknownTag},
        // the sender's seat in a spectate request is not used, so it cannot spoil it
        Malformed{H, "[SPECT-ME]nonsense", ParseStatus::Ok}));

// A card-list payload and the cards ReadCardList should keep from it.
struct ListCase {
    std::string payload;
    std::vector<CardIndex> cards;
};
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.payload);
}

class CardListReading : public testing::TestWithParam<ListCase> {};

TEST_P(CardListReading, TakesOnlyCardsEndedBySpaces) {
    EXPECT_EQ(ReadCardList(GetParam().payload), GetParam().cards) << GetParam().payload;
}

// Only numbers followed by a space count, and only those in 1..65. "7 8" keeps 7, because the
// final 8 has no trailing space. "5 70 abc -3 0 65 66 12 " keeps 5, 65 and 12. Extra spaces are
// skipped, so "  4  " gives 4.
INSTANTIATE_TEST_SUITE_P(Catalogue, CardListReading,
                         testing::Values(ListCase{"7 8", {7}}, ListCase{"7 8 ", {7, 8}}, ListCase{"", {}},
                                         ListCase{"12 5 33 ", {12, 5, 33}},
                                         ListCase{"5 70 abc -3 0 65 66 12 ", {5, 65, 12}},
                                         ListCase{"  4  ", {4}}));

// Readers stop at the table size. 500 cards are cut to 99, a twenty-value CARDLEFT still parses
// with seat 7 holding 7, and an eleven-name USERLIST keeps its first eight, so seat 7 is "h".
TEST(Catalogue, ListReadersNeverTakeMoreThanTheTableHolds) {
    std::string many;
    for (int i = 0; i < 500; ++i)
        many += "9 ";
    EXPECT_EQ(ReadCardList(many).size(), 99u);
    EXPECT_EQ(Parse(C, "[NEWCARDS]" + many).message.cards.size(), 99u);

    std::string seats;
    for (int i = 0; i < 20; ++i)
        seats += std::to_string(i) + " ";
    const auto counts = Parse(C, "[CARDLEFT]" + seats);
    ASSERT_EQ(counts.status, ParseStatus::Ok);
    EXPECT_EQ(counts.message.numbers[7], 7);

    const auto names = Parse(C, "[USERLIST]a b c d e f g h i j k ");
    ASSERT_EQ(names.status, ParseStatus::Ok);
    EXPECT_EQ(names.message.names[7], "h");
    // ReadTokens stops at the limit it is given: 8 of these 10 tokens.
    EXPECT_EQ(ReadTokens("a b c d e f g h i j ", 8).size(), 8u);

    // A short names list leaves the seats it does not reach empty.
    EXPECT_EQ(ReadNamesList("Ann Bob ")[2], "");
}

// Free text is cut so that the whole message, tag included, is exactly kMaxMessageLength long.
// This holds for both WithText and Build, and a short text passes unchanged.
TEST(Catalogue, FreeTextsAreCutSoTheFrameLengthStaysFourDigits) {
    const std::string huge(20000, 'x');
    EXPECT_EQ(WithText(Tag::UGotMail, huge).size(), kMaxMessageLength);
    EXPECT_EQ(Build(C, Txt(Tag::JoinGame, huge)).size(), kMaxMessageLength);
    EXPECT_EQ(WithText(Tag::UGotMail, "short"), "[UGOTMAIL]short");
}

// A fuzz pass with a fixed seed, so any failure repeats. Each text is a real tag followed by up to
// 39 bytes. About three in four come from a small alphabet of digits, signs, letters, line ends
// and one high byte, and the rest are any byte.
TEST(Catalogue, ArbitraryBytesNeverBreakTheReaderAndValidOnesRebuildTheSame) {
    std::mt19937 gen(12345);
    const auto tags = AllTags();
    const std::string alphabet = "0123456789 -+ax\r\n\xff";
    int ok = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text(TagText(tags[gen() % tags.size()]));
        const int len = static_cast<int>(gen() % 40);
        for (int k = 0; k < len; ++k)
            text += (gen() % 4 == 0) ? static_cast<char>(gen() % 256) : alphabet[gen() % alphabet.size()];
        for (const Direction d : {H, C}) {
            const auto p = Parse(d, text);
            if (p.status != ParseStatus::Ok) continue;
            ++ok;
            // Whatever was accepted is a message the catalogue can build again.
            const auto again = Parse(d, Build(d, p.message));
            ASSERT_EQ(again.status, ParseStatus::Ok) << text;
            EXPECT_EQ(again.message, p.message) << text;
        }
    }
    // Over 1000 accepted texts shows that the random payloads reach the per-tag checks, rather
    // than nearly all failing before them.
    EXPECT_GT(ok, 1000);
}

struct NameCase {
    const char* name;
    bool reserved;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class ReservedName : public testing::TestWithParam<NameCase> {};

// From these cases, a name is reserved when it contains R, N, 8, W in that order, in either case
// and with other characters between. A reversed or incomplete sequence is not reserved.
TEST_P(ReservedName, SpellingTheCreatorsLettersInOrderIsReserved) {
    EXPECT_EQ(IsReservedName(GetParam().name), GetParam().reserved) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ReservedName,
                         testing::Values(NameCase{"RN8W", true}, NameCase{"rn8w", true},
                                         NameCase{"xRyyNz8W", true}, NameCase{"r-n-8-w", true},
                                         NameCase{"wn8r", false}, NameCase{"RN8", false},
                                         NameCase{"Dan", false}));

// CleanName drops spaces and bytes outside the admissible set. It replaces a name left empty with
// kDefaultName and cuts long names to kMaxNameLength.
TEST(Catalogue, NamesKeepAdmissibleCharactersWithinTheLimit) {
    EXPECT_EQ(CleanName("   "), std::string(kDefaultName));
    EXPECT_EQ(CleanName("Dan Cohen"), "DanCohen");
    EXPECT_EQ(CleanName("\xe0\xe1\xc8"), "\xe0\xe1"); // Hebrew letters stay, 200 goes
    EXPECT_EQ(CleanName(std::string(300, 'a')).size(), kMaxNameLength);
    EXPECT_EQ(kDefaultName.size(), 3u);
}

// With default settings and WinMode 1, each field gets one CRLF-ended line. The IP address label
// is left empty for InsertServerAddress to fill.
TEST(Catalogue, ServerInformationListsTheGame) {
    GameSettings s;
    s.WinMode = 1;
    ServerInfoInput in;
    in.gameName = "Den";
    in.port = 20000;
    const std::string plain = MakeServerInfoText(s, in);
    EXPECT_EQ(plain, "Server Name: Den\r\nServer IP Address: \r\nServer Port: 20000\r\n"
                     "Server Version: 1.09a\r\nGame Starts With 8 Cards\r\nTime Out is disabled\r\n"
                     "Win Mode: One Loser\r\nGame Mode: Normal Game\r\nAuto Deal is Disabled\r\n");

    // Turning on time-out, auto deal, the special game mode and both card exclusions changes or
    // adds the matching lines. These are searched for rather than compared whole.
    s.TimeOut = 30;
    s.AutoDeal = 5;
    s.GameMode = 1;
    in.autoDealChecked = in.disablePlusThree = in.disableCardsChanger = true;
    const std::string full = MakeServerInfoText(s, in);
    EXPECT_NE(full.find("Time Out is Enabled and set to: 30 Seconds\r\n"), std::string::npos);
    EXPECT_NE(full.find("Game Mode: Special Game Mode\r\n"), std::string::npos);
    EXPECT_NE(full.find("Auto Deal is Enabled and is set to: 5 Seconds\r\n"), std::string::npos);
    EXPECT_NE(full.find("+3 Card: You Can't Get This Card In this Server\r\n"), std::string::npos);
    EXPECT_NE(full.find("\"Cards Changer\" Card: You Can't Get This Card In this Server\r\n"),
              std::string::npos);

    // The address goes just before the second CRLF, at the end of the IP address line. In a text
    // with only one CRLF, it is appended to the end.
    EXPECT_NE(InsertServerAddress(plain, "10.0.0.7").find("\r\nServer IP Address: 10.0.0.7\r\nServer Port"),
              std::string::npos);
    EXPECT_EQ(InsertServerAddress("one line\r\n", "1.2.3.4"), "one line\r\n1.2.3.4");
}
