/*
 * Tests the wire framing: Scramble as a keyed byte transform that undoes itself, LengthField as
 * the four-digit prefix, SplitTag, FrameReader rebuilding frames from a stream cut at any point,
 * and how ChooseDefaultKey judges an environment value. The helpers in the anonymous namespace
 * build a stream of length-prefixed messages and feed it to one reader in pieces. Each FrameReader
 * case compares the frames delivered over all reads with the messages that built the stream.
 */
#include "net/Framing.h"
#include "net/DefaultKey.h"
#include "net/FrameReader.h"

#include <gtest/gtest.h>

#include <random>

using namespace zolu;

namespace {

// Builds the 256 byte values 0 to 255 in order, so texts and keys hold every char, including NUL
// and high bytes.
std::string AllByteValues() {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    return all;
}

// Puts each message after its four-digit LengthField, the layout FrameReader parses; the messages
// are not scrambled, and the reader must return them exactly as built.
std::string Stream(const std::vector<std::string>& messages) {
    std::string stream;
    for (const auto& m : messages)
        stream += LengthField(m.size()) + m;
    return stream;
}

// Feeds the stream to one reader split at each offset in cuts, then feeds the remainder. Cuts must
// be ascending and no larger than the stream size. A cut at 0 or at the end causes an empty Feed
// call.
std::vector<std::string> FeedPieces(FrameReader& reader, std::string_view stream,
                                    const std::vector<size_t>& cuts) {
    std::vector<std::string> out;
    size_t from = 0;
    auto feed = [&](size_t to) {
        for (auto& p : reader.Feed(stream.substr(from, to - from)))
            out.push_back(std::move(p));
        from = to;
    };
    for (size_t cut : cuts)
        feed(cut);
    feed(stream.size());
    return out;
}

} // namespace

// For each key, from one byte up to all 256 byte values, scrambling twice with that key must give
// back the text.
TEST(Scramble, EveryByteValueSurvivesEveryKindOfKey) {
    const std::string text = AllByteValues() + AllByteValues();
    for (std::string key : {std::string(kBuiltInDefaultKey), std::string("k"), std::string("ab"),
                            std::string("Dan\xE0\xE1\xFF"
                                        "4821"),
                            AllByteValues()}) {
        SCOPED_TRACE(key.size());
        const std::string scrambled = Scramble(key, text);
        ASSERT_EQ(scrambled.size(), text.size());
        EXPECT_NE(scrambled, text);
        EXPECT_EQ(Scramble(key, scrambled), text);
        // Zeros reveal which key byte each position meets: the first text
        // byte meets the second key byte, and the key repeats from its start.
        const std::string zeros = Scramble(key, std::string(3 * key.size() + 1, '\0'));
        // Three whole key cycles plus one byte check the wrap from the last key byte back to
        // key[0] more than once; with the one-byte key "k", every output byte is 'k'.
        for (size_t i = 0; i < zeros.size(); ++i)
            ASSERT_EQ(zeros[i], key[(i + 1) % key.size()]) << i;
    }
}

TEST(Scramble, EqualKeyAndTextBytesGiveZeroAndEmptyKeyChangesNothing) {
    // Text position 0 meets key[1] and position 1 meets key[2], so 'a' meets 'a' and 'b' meets
    // 'b', and both become zero; MakeFrame puts the length field 0002 before that result.
    EXPECT_EQ(Scramble("xab", "ab"), std::string("\0\0", 2));
    EXPECT_EQ(MakeFrame("xab", "ab"), std::string("0002\0\0", 6));
    EXPECT_EQ(Scramble("", "[GOT-CARD]12 3"), "[GOT-CARD]12 3");
}

TEST(LengthField, IsFourZeroFilledDigits) {
    const std::pair<size_t, const char*> cases[] = {{0, "0000"},    {7, "0007"},   {10, "0010"},
                                                    {42, "0042"},   {999, "0999"}, {1000, "1000"},
                                                    {4321, "4321"}, {9999, "9999"}};
    for (auto [length, field] : cases)
        EXPECT_EQ(LengthField(length), field) << length;
}

TEST(SplitTag, TakesTenCharactersAsTheTag) {
    struct Case {
        const char* message;
        const char* tag;
        const char* data;
    } cases[] = {
        {"[GOT-CARD]12 3", "[GOT-CARD]", "12 3"},
        {"[END-TURN]", "[END-TURN]", ""},
        {"[SHORT]", "[SHORT]", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        auto [tag, data] = SplitTag(c.message);
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(data, c.data);
    }
}

TEST(FrameReader, DeliversTheSameFramesWhereverTheStreamIsCut) {
    const std::vector<std::string> messages = {"[GOT-CARD]12 3", "[END-TURN]", std::string(1234, 'x'),
                                               AllByteValues(), "7"};
    const std::string stream = Stream(messages);

    {
        FrameReader reader;
        EXPECT_EQ(reader.Feed(stream), messages) << "all frames in one read";
    }
    // Tries every single cut, including 0 and the stream size, and requires the reader to hold no
    // bytes once the whole stream is fed.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameReader reader;
        ASSERT_EQ(FeedPieces(reader, stream, {cut}), messages) << "cut at " << cut;
        EXPECT_EQ(reader.Buffered(), 0u);
    }
    std::vector<size_t> everyByte;
    for (size_t i = 1; i < stream.size(); ++i)
        everyByte.push_back(i);
    FrameReader byteByByte;
    EXPECT_EQ(FeedPieces(byteByByte, stream, everyByte), messages);

    // The fixed seed keeps the 200 rounds reproducible; steps of 1 to 9 bytes keep the cuts
    // ascending and strictly inside the stream.
    std::mt19937 random(4711);
    for (int round = 0; round < 200; ++round) {
        std::vector<size_t> cuts;
        for (size_t at = 0;;) {
            at += std::uniform_int_distribution<size_t>(1, 9)(random);
            if (at >= stream.size()) break;
            cuts.push_back(at);
        }
        FrameReader reader;
        ASSERT_EQ(FeedPieces(reader, stream, cuts), messages) << "round " << round;
    }
}

TEST(FrameReader, LosesOnlyWhatMalformedLengthsSpoil) {
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::vector<std::string> delivered;
    } cases[] = {
        {"zero length ends its read", {"0000", "0003abc"}, {"abc"}},
        {"zero length throws away the rest of its read", {"00000003abc"}, {}},
        {"a non-digit takes a length position", {"x0003abc", "3abc"}, {"abc"}},
        {"length digits carry over to the next read", {"0003ab", "c0002de"}, {"abc", "de"}},
        {"junk after a finished frame starts the next length", {"0001a--00", "0001b"}, {"a"}},
    };
    // Each case feeds its reads in order to a fresh reader and compares every frame delivered; in
    // the fourth case, "ab" waits after length 3 until the next read supplies "c", and then 0002de
    // follows.
    for (const auto& c : cases) {
        FrameReader reader;
        std::vector<std::string> got;
        for (const auto& read : c.reads)
            for (auto& p : reader.Feed(read))
                got.push_back(p);
        EXPECT_EQ(got, c.delivered) << c.name;
    }
}

TEST(DefaultKey, EnvironmentValueReplacesTheBuiltInOnlyWhenValid) {
    const std::string valid(37, 'Q');
    struct Case {
        const char* name;
        std::optional<std::string> environment;
        bool accepted;
    } cases[] = {
        {"unset", std::nullopt, true},
        {"37 printable", valid, true},
        {"spaces and tildes are printable", std::string(18, ' ') + std::string(19, '~'), true},
        {"empty", std::string(), false},
        {"36", std::string(36, 'Q'), false},
        {"38", std::string(38, 'Q'), false},
        {"tab", std::string(36, 'Q') + "\t", false},
        {"high byte", std::string(36, 'Q') + "\xE0", false},
        {"delete", std::string(36, 'Q') + "\x7F", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A set variable arrives as its C string and an unset one as null; only exactly 37 bytes
        // from space to tilde are accepted.
        const DefaultKeyChoice choice = ChooseDefaultKey(c.environment ? c.environment->c_str() : nullptr);
        if (!c.accepted) {
            EXPECT_TRUE(choice.key.empty());
            EXPECT_NE(choice.problem.find("ZOLU_DEFAULT_KEY"), std::string::npos) << choice.problem;
            // A refusal must name the variable but never quote a value longer than three bytes;
            // every refused case has a value.
            if (c.environment->size() > 3) {
                EXPECT_EQ(choice.problem.find(*c.environment), std::string::npos) << "never repeat a key";
            }
            continue;
        }
        EXPECT_TRUE(choice.problem.empty());
        EXPECT_EQ(choice.key, c.environment ? *c.environment : std::string(kBuiltInDefaultKey));
    }
}
