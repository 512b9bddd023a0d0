// The registry's texts without any network: value encoding, HTTP replies,
// the games list, the game details, the news file, the endpoint setting and
// the registry's answer about reaching a published game.
#include "registry/GamesList.h"
#include "registry/HttpReply.h"
#include "registry/News.h"
#include "registry/Publisher.h"
#include "registry/ReachAnswer.h"
#include "registry/RegistryCodec.h"
#include "registry/RegistryEndpoint.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zolu {
namespace {

using test::Wire;

const std::string F = "\xA9"; // field end
const std::string R = "\xAE"; // record end
const std::string N = "\xBF"; // name end

// One list record without its record end. Detail supplies the record end as its last byte.
std::string Record(const std::string& address, const std::string& port, const std::string& name,
                   const std::string& detail) {
    return address + F + port + F + name + F + detail;
}
// Fixed version, two players and eight at most, with the given names and flags, ended by the
// record end.
std::string Detail(const std::string& names, const std::string& flags = "None") {
    return "1.09a" + F + "2" + F + "8" + F + names + F + flags + R;
}

// --- value encoding ---------------------------------------------------------

TEST(RegistryCodec, EncodesEachByteWithTheNextCodeDigit) {
    // Each byte becomes b*d+13, with d the next code digit, written after a digit that is twice
    // its digit count. For example, "6208" is 6 for three digits followed by 208.
    struct Case {
        std::string value, code, encoded;
    } const cases[] = {
        {"A", "3", "6208"},                 // 65*3+13 = 208
        {"", "23456", ""},                  // empty stays empty
        {"AAA", "23", "614362086143"},      // the code wraps
        {"\xE0", "7", "81581"},             // Hebrew alef: 224*7+13 = 1581, four digits
        {std::string(1, '\0'), "2", "413"}, // smallest v has two digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeValue(c.value, c.code), c.encoded) << c.value;

    // Three printable characters give 9 to 15 digits whatever the code.
    for (char digit = '2'; digit <= '7'; ++digit)
        for (int ch = 32; ch < 127; ++ch) {
            const auto size =
                EncodeValue(std::string(3, static_cast<char>(ch)), std::string(5, digit)).size();
            EXPECT_GE(size, 9u);
            EXPECT_LE(size, 15u);
        }
}

TEST(RegistryCodec, CleaningRemovesSeparatorsAndControlsOnly) {
    // The three separators, the control bytes and the tab are removed. The letters around them
    // stay in order.
    EXPECT_EQ(CleanField("a" + F + "b" + R + "c" + N + "d\x01\x1F\x7F\te"), "abcde");
    const std::string hebrew = Wire("שלום ™ €1");
    EXPECT_EQ(CleanField(hebrew), hebrew);
}

TEST(RegistryCodec, RandomDigitsStayInTheirRangesAndFollowTheSeed) {
    // Both generators get the same seed and are drawn in the same order, so b must repeat every
    // value a gives.
    std::mt19937 a(7), b(7);
    for (int i = 0; i < 200; ++i) {
        const std::string code = MakeCode(a);
        ASSERT_EQ(code.size(), 5u);
        // Code digits come only from 2 to 7, and ids never contain a zero.
        EXPECT_EQ(code.find_first_not_of("234567"), std::string::npos) << code;
        const std::string id = MakeRandomNum(8, a);
        ASSERT_EQ(id.size(), 8u);
        EXPECT_EQ(id.find_first_not_of("123456789"), std::string::npos) << id;
        EXPECT_EQ(MakeCode(b), code);
        EXPECT_EQ(MakeRandomNum(8, b), id);
    }
}

// The name loses its record end and newline, giving "JoesGame". Players counts the three connected
// slots. The names list holds only connected slots, each cleaned and ended by N. The code is sent
// raw in bots.
TEST(RegistryCodec, PublishQueryCarriesTheCleanedValuesInOrder) {
    PublishSnapshot game;
    game.Hosting = game.PublishGame = true;
    game.Port = 20001;
    game.GameName = "Joe" + R + "s\nGame";
    game.HasPassword = true;
    game.LockGame = true;
    game.Connected = {true, false, true, false, false, false, false, true};
    game.Names = {"Joe", "Gone", "A" + N + "nn", "", "", "", "", Wire("דני")};
    GameSettings settings;
    settings.MaxPlayers = 6;

    const std::string code = "25734";
    const auto e = [&](const std::string& v) { return EncodeValue(v, code); };
    EXPECT_EQ(WriteQuery(game, settings, code, "12345678"),
              "write.php?port=" + e("20001") + "&gamename=" + e("JoesGame") + "&gamever=" + e("1.09a") +
                  "&bots=25734&players=" + e("3") + "&maxplayers=" + e("6") +
                  "&plist=" + e("Joe" + N + "Ann" + N + Wire("דני") + N) + "&id=12345678&special=" + e("ab"));

    game.HasPassword = false;
    game.LockGame = false;
    // With neither password nor lock, the flags value is empty and the query ends with an empty
    // special.
    EXPECT_TRUE(WriteQuery(game, settings, code, "1").ends_with("&special="));
}

// --- HTTP replies ------------------------------------------------------------

TEST(HttpReply, BodyIsCutFromTheReply) {
    // Advertisement cutting applies only to hosts under FreeHostDomain. bareDomain shows that a
    // host equal to the domain itself does not count.
    RegistryEndpoint plain;
    plain.ServerHost = "zolu.example.org";
    RegistryEndpoint free = plain;
    free.FreeHostDomain = "example.org";
    RegistryEndpoint bareDomain = free;
    bareDomain.ServerHost = "example.org";

    // Without an empty line, the first three bytes are dropped, so "ab" gives an empty body. Any
    // status but 200 gives no body. Chunked bodies are joined, chunk extensions are ignored, and a
    // short, non-hex or unended chunk fails. On a free host, everything up to the first
    // "</script>" is cut.
    struct Case {
        const char* what;
        const RegistryEndpoint& endpoint;
        std::string reply;
        std::optional<std::string> body;
    } const cases[] = {
        {"plain reply", plain, "HTTP/1.1 200 OK\r\nServer: x\r\n\r\nZOLU\r\n", "ZOLU\r\n"},
        {"no empty line drops three", plain, "abcZOLU", "ZOLU"},
        {"short reply", plain, "ab", ""},
        {"not found", plain, "HTTP/1.1 404 Not Found\r\n\r\nZOLU", std::nullopt},
        {"server error", plain, "HTTP/1.0 500 Oops\r\n\r\nZOLU", std::nullopt},
        {"garbled status", plain, "HTTP/1.1 2x0 OK\r\n\r\nZOLU", std::nullopt},
        {"chunked", plain,
         "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\ntransfer-encoding: Chunked\r\n\r\n"
         "2\r\nZO\r\n2;ext=1\r\nLU\r\n0\r\n\r\n",
         "ZOLU"},
        {"chunk longer than the data", plain,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nZOLU\r\n", std::nullopt},
        {"chunk size not hex", plain, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nZOLU\r\n",
         std::nullopt},
        {"chunked without its end", plain,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nZOLU\r\n", std::nullopt},
        {"advertisement cut on the free host", free,
         "HTTP/1.1 200 OK\r\n\r\n<script>ad()</script>ZOLU</script>", "ZOLU</script>"},
        {"free host without advertisement", free, "HTTP/1.1 200 OK\r\n\r\nZOLU", "ZOLU"},
        {"other hosts keep scripts", plain, "HTTP/1.1 200 OK\r\n\r\n<script>x</script>ZOLU",
         "<script>x</script>ZOLU"},
        {"the domain itself is not on it", bareDomain, "HTTP/1.1 200 OK\r\n\r\n<script>x</script>ZOLU",
         "<script>x</script>ZOLU"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplyBody(c.reply, c.endpoint), c.body) << c.what;
}

// --- games list --------------------------------------------------------------

struct ListCase {
    const char* what;
    std::string body;
    std::optional<GamesListing> expected;
};

void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.what;
}

class GamesListReading : public testing::TestWithParam<ListCase> {};

// A listing is three parallel lists: names, "address:port" entries and the details of each record.
TEST_P(GamesListReading, YieldsParallelListsOrFails) {
    const auto& c = GetParam();
    const auto listing = ReadGamesList(c.body);
    ASSERT_EQ(listing.has_value(), c.expected.has_value());
    if (!listing) return;
    EXPECT_EQ(listing->GamesList, c.expected->GamesList);
    EXPECT_EQ(listing->GameIPList, c.expected->GameIPList);
    EXPECT_EQ(listing->GamesDataList, c.expected->GamesDataList);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GamesListReading,
    testing::Values(
        ListCase{"magic only", "ZOLU", GamesListing{}},
        ListCase{"no magic", "zolu" + Record("1.2.3.4", "20000", "A", Detail("")), std::nullopt},
        ListCase{"empty body", "", std::nullopt},
        ListCase{"unnamed games are counted, named ones not",
                 "ZOLU" + Record("1.1.1.1", "1", "", Detail("a" + N)) +
                     Record("2.2.2.2", "2", "Mine", Detail("")) + Record("3.3.3.3", "3", "", Detail("")),
                 GamesListing{{"Game 1", "Mine", "Game 2"},
                              {"1.1.1.1:1", "2.2.2.2:2", "3.3.3.3:3"},
                              {Detail("a" + N), Detail(""), Detail("")}}},
        ListCase{
            "blanks between records go, blanks inside fields stay",
            "ZOLU  " + Record("1.1.1.1", "20000", " My Game ", Detail("")) + "\r\n  " +
                Record("2.2.2.2", "20000", "B", Detail("")) + "\n",
            GamesListing{{" My Game ", "B"}, {"1.1.1.1:20000", "2.2.2.2:20000"}, {Detail(""), Detail("")}}},
        ListCase{"empty port is the game's default", "ZOLU" + Record("1.1.1.1", "", "A", Detail("")),
                 GamesListing{{"A"}, {"1.1.1.1:20000"}, {Detail("")}}},
        ListCase{"ports that cannot be joined are left out",
                 "ZOLU" + Record("1.1.1.1", "0", "", Detail("")) +
                     Record("1.1.1.2", "65536", "", Detail("")) + Record("1.1.1.3", "2x", "", Detail("")) +
                     Record("1.1.1.4", "-5", "", Detail("")) + Record("1.1.1.5", "65535", "", Detail("")),
                 GamesListing{{"Game 1"}, {"1.1.1.5:65535"}, {Detail("")}}},
        ListCase{
            "a record separator inside a field spoils only that record",
            "ZOLU" +
                Record("1.1.1.1", "20000", "A", "1.0" + R + "9a" + F + "2" + F + "8" + F + F + "None" + R) +
                Record("2.2.2.2", "20000", "B", Detail("")),
            GamesListing{{"B"}, {"2.2.2.2:20000"}, {Detail("")}}},
        ListCase{"an unfinished record at the end is ignored",
                 "ZOLU" + Record("1.1.1.1", "20000", "A", Detail("")) + "2.2.2.2" + F + "20000" + F + "B" +
                     F + "1.0",
                 GamesListing{{"A"}, {"1.1.1.1:20000"}, {Detail("")}}}),
    [](const auto& info) { return test::CaseName(info.param.what); });

// Output is five header lines, then one "* name" per name ended by N. "None" flags show as "-".
// The names stop at an empty name, ignore text after the last N and show at most eight.
TEST(GameDetails, ShowFieldsFlagsAndAtMostEightNames) {
    std::string nine;
    for (int i = 1; i <= 9; ++i) {
        nine += 'p';
        nine += std::to_string(i) + N;
    }
    const std::vector<std::string> eightShown = {"* p1", "* p2", "* p3", "* p4",
                                                 "* p5", "* p6", "* p7", "* p8"};

    struct Case {
        const char* what;
        std::string detail;
        std::vector<std::string> lines;
    } const cases[] = {
        {"password and three players",
         "1.09a" + F + "3" + F + "8" + F + "Joe" + N + Wire("דני") + N + "Ann" + N + F + "a" + R,
         {"Version: 1.09a", "Now Playing: 3", "Max Players: 8", "a", "Players: ", "* Joe", "* " + Wire("דני"),
          "* Ann"}},
        {"both flags",
         Detail("x" + N, "ab"),
         {"Version: 1.09a", "Now Playing: 2", "Max Players: 8", "ab", "Players: ", "* x"}},
        {"no flags shown as a dash",
         Detail("", "None"),
         {"Version: 1.09a", "Now Playing: 2", "Max Players: 8", "-", "Players: "}},
        {"empty flags",
         Detail("", ""),
         {"Version: 1.09a", "Now Playing: 2", "Max Players: 8", "", "Players: "}},
        {"text after the last name is no name",
         Detail("x" + N + "tail"),
         {"Version: 1.09a", "Now Playing: 2", "Max Players: 8", "-", "Players: ", "* x"}},
        {"an empty name ends the list",
         Detail("x" + N + N + "y" + N),
         {"Version: 1.09a", "Now Playing: 2", "Max Players: 8", "-", "Players: ", "* x"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeGame(c.detail), c.lines) << c.what;

    auto lines = DescribeGame(Detail(nine));
    // Five header lines plus the first eight of the nine names.
    ASSERT_EQ(lines.size(), 5u + 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), eightShown);
}

// --- news --------------------------------------------------------------------

TEST(NewsFile, ReadsAddressesAndPlainText) {
    // The first line must be exactly "ZOLUv2". The next two lines are trimmed and kept only as
    // http or https addresses with a host and no space, otherwise they become empty. Everything
    // after them is kept verbatim as the text.
    struct Case {
        const char* what;
        std::string body;
        std::optional<News> news;
    } const cases[] = {
        {"full",
         "ZOLUv2\r\nhttp://zolu.example.org/  \r\n  "
         "https://zolu.example.org/forum\r\nHello\r\n<b>all</b>\r\n",
         News{"http://zolu.example.org/", "https://zolu.example.org/forum", "Hello\r\n<b>all</b>\r\n"}},
        {"empty addresses", "ZOLUv2\r\n\r\n\r\nNews", News{"", "", "News"}},
        {"addresses that are not web pages", "ZOLUv2\r\njavascript:alert(1)\r\nfile:///etc/passwd\r\nx",
         News{"", "", "x"}},
        {"no host", "ZOLUv2\r\nhttp://\r\nhttps:///path\r\n", News{"", "", ""}},
        {"space inside", "ZOLUv2\r\nhttp://a b.org/\r\nhttp://ok.org/\r\n", News{"", "http://ok.org/", ""}},
        {"file ends early", "ZOLUv2\r\nhttp://ok.org/", News{"http://ok.org/", "", ""}},
        {"space before the line end", "ZOLUv2 \r\n\r\n\r\nx", std::nullopt},
        {"wrong magic", "ZOLUv1\r\n\r\n\r\nx", std::nullopt},
        {"magic without line end", "ZOLUv2", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto news = ReadNews(c.body);
        ASSERT_EQ(news.has_value(), c.news.has_value()) << c.what;
        if (!news) continue;
        EXPECT_EQ(news->PageAddress, c.news->PageAddress) << c.what;
        EXPECT_EQ(news->ForumAddress, c.news->ForumAddress) << c.what;
        EXPECT_EQ(news->Text, c.news->Text) << c.what;
    }
}

// --- endpoint ----------------------------------------------------------------

TEST(RegistryEndpointSetting, ReadsHostAndPortFromTheEnvironment) {
    // A host alone gets port 80. A port must be between 1 and 65535. An empty host or port, or a
    // line break or a space anywhere, is refused.
    struct Case {
        const char* value;
        std::optional<std::pair<std::string, uint16_t>> parsed;
    } const cases[] = {
        {"zolu.example.org", std::pair<std::string, uint16_t>{"zolu.example.org", 80}},
        {"127.0.0.1:8080", std::pair<std::string, uint16_t>{"127.0.0.1", 8080}},
        {"host:65535", std::pair<std::string, uint16_t>{"host", 65535}},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:", std::nullopt},
        {":80", std::nullopt},
        {"evil\r\nX: y", std::nullopt},
        {"a b", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseRegistryAddress(c.value);
        ASSERT_EQ(parsed.has_value(), c.parsed.has_value()) << c.value;
        if (!parsed) continue;
        EXPECT_EQ(parsed->Host, c.parsed->first);
        EXPECT_EQ(parsed->Port, c.parsed->second);
    }

    // The last argument 1 overwrites any value already set.
    setenv("ZOLU_REGISTRY", "127.0.0.1:8080", 1);
    setenv("ZOLU_REGISTRY_FREEHOST", "example.org", 1);
    auto endpoint = RegistryEndpoint::FromEnvironment();
    EXPECT_EQ(endpoint.Url("clear.php?id=1"), "http://127.0.0.1:8080/zoluforum/zolu/clear.php?id=1");
    EXPECT_EQ(endpoint.FreeHostDomain, "example.org");
    // The time limit and the reply size are fixed defaults, not read from the environment.
    EXPECT_EQ(endpoint.TimeOut, std::chrono::seconds(30));
    EXPECT_EQ(endpoint.MaxReplyBytes, 1024u * 1024u);

    // An address that does not parse falls back to the default host rather than failing.
    setenv("ZOLU_REGISTRY", "bad:port", 1);
    unsetenv("ZOLU_REGISTRY_FREEHOST");
    endpoint = RegistryEndpoint::FromEnvironment();
    EXPECT_EQ(endpoint.ServerHost, RegistryEndpoint::kDefaultHost);
    EXPECT_EQ(endpoint.Url("newsx.txt"),
              std::string("http://") + RegistryEndpoint::kDefaultHost + "/zoluforum/zolu/newsx.txt");
    // Removed so later tests in the process do not read this address.
    unsetenv("ZOLU_REGISTRY");
}

// --- the answer to a publish ------------------------------------------------------

TEST(ReachAnswerLine, OnlyAWholeLineReadsAsAnAnswer) {
    // An answer holds whether the game is reachable, the address and the port.
    const auto listed = [](const char* address, uint16_t port) { return ReachAnswer{true, address, port}; };
    const auto unreachable = [](const char* address, uint16_t port) { return ReachAnswer{false, address, port}; };
    // The first line starting with "ZOLU " decides, even when it is broken. The line must be
    // exactly four words separated by single spaces. The address must be a dotted quad with each
    // part at most 255. The port must be unsigned digits from 1 to 65535.
    struct Case {
        const char* what;
        std::string body;
        std::optional<ReachAnswer> read;
    } const cases[] = {
        {"listed", "OK\nZOLU listed 203.0.113.5 20000\n", listed("203.0.113.5", 20000)},
        {"not reachable", "OK\nZOLU unreachable 198.51.100.1 1\n", unreachable("198.51.100.1", 1)},
        {"CR LF lines, no last line end", "OK\r\nZOLU listed 10.0.0.1 65535", listed("10.0.0.1", 65535)},
        {"the first answer line decides", "ZOLU unreachable 1.2.3.4 5\nZOLU listed 1.2.3.4 5\n",
         unreachable("1.2.3.4", 5)},
        {"an older registry", "OK\n", std::nullopt},
        {"nothing", "", std::nullopt},
        {"an unknown state", "OK\nZOLU maybe 1.2.3.4 5\n", std::nullopt},
        {"port 0", "OK\nZOLU listed 1.2.3.4 0\n", std::nullopt},
        {"port past 65535", "OK\nZOLU listed 1.2.3.4 65536\n", std::nullopt},
        {"a signed port", "OK\nZOLU listed 1.2.3.4 +80\n", std::nullopt},
        {"a name, not an address", "OK\nZOLU listed example.org 80\n", std::nullopt},
        {"an address part past 255", "OK\nZOLU listed 1.2.3.256 80\n", std::nullopt},
        {"three parts", "OK\nZOLU listed 1.2.3 80\n", std::nullopt},
        {"a word too many", "OK\nZOLU listed 1.2.3.4 80 extra\n", std::nullopt},
        {"two spaces", "OK\nZOLU listed  1.2.3.4 80\n", std::nullopt},
        {"a broken line before a good one", "ZOLU listed\nZOLU listed 1.2.3.4 80\n", std::nullopt},
        {"inside another line", "OK ZOLU listed 1.2.3.4 80\n", std::nullopt},
        {"lower case tag", "zolu listed 1.2.3.4 80\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadReachAnswer(c.body), c.read) << c.what;

    // An unreachable answer names its port twice in the advice.
    EXPECT_EQ(ReachText(listed("203.0.113.5", 20000)), "Your game is listed.");
    EXPECT_EQ(ReachText(unreachable("203.0.113.5", 20001)),
              "Players on the internet cannot reach port 20001. Turn on 'Open the port on my router' in the "
              "options, or forward TCP port 20001 on your router to this computer.");
}

} // namespace
} // namespace zolu
