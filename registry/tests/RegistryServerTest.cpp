// The shipped registry server (PHP) and the game's registry client together,
// end to end over loopback.
#include "TestSupport.h"

#include "registry/FindGames.h"
#include "registry/Publisher.h"
#include "registry/RegistryCodec.h"
#include "registry/RegistryRequests.h"

#include <gtest/gtest.h>

#include <map>

namespace zolu {
namespace {

using namespace std::chrono_literals;
using test::RawGet;
using test::Wire;

const std::string F = "\xA9", R = "\xAE", N = "\xBF";

// A second copy of the game looking at the registry.
struct Searcher {
    explicit Searcher(const RegistryEndpoint& endpoint) : finder(endpoint, view) {}
    GamesListing Search() {
        const int before = view.searchesEnded;
        finder.SearchGames();
        EXPECT_TRUE(test::WaitFor([&] { return view.searchesEnded == before + 1; }));
        EXPECT_EQ(view.statuses.back(), "Finished Updating the server successfully");
        return finder.Listing();
    }
    test::RecordingView view;
    FindGames finder;
};

class RegistryServer : public testing::Test {
  protected:
    void SetUp() override {
        test::EnsureApp();
        php_ = std::make_unique<test::PhpRegistry>();
        ASSERT_TRUE(php_->Running()) << php_->Failure();
        qputenv("ZOLU_REGISTRY", QByteArray("127.0.0.1:") + QByteArray::number(php_->Port()));
        endpoint_ = RegistryEndpoint::FromEnvironment();
        qunsetenv("ZOLU_REGISTRY");
    }

    // A publish request as the game would make it, with some values replaced.
    std::string WriteTarget(std::map<std::string, std::string> replaced = {}, const std::string& drop = "") {
        const std::string code = "23456";
        std::map<std::string, std::string> values = {
            {"port", "20000"},   {"gamename", "Game"}, {"gamever", "1.09a"}, {"players", "1"},
            {"maxplayers", "8"}, {"plist", "Joe" + N}, {"special", ""}};
        std::map<std::string, std::string> query;
        for (const auto& [key, value] : values)
            query[key] = EncodeValue(value, code);
        query["bots"] = code;
        query["id"] = "12345678";
        for (const auto& [key, value] : replaced)
            query[key] = value;
        query.erase(drop);
        std::string target = "/zoluforum/zolu/write.php?";
        for (const auto& [key, value] : query)
            target += key + "=" + value + "&";
        target.pop_back();
        return target;
    }
    static std::string E(const std::string& value) { return EncodeValue(value, "23456"); }

    std::unique_ptr<test::PhpRegistry> php_;
    RegistryEndpoint endpoint_;
};

TEST_F(RegistryServer, HostPublishesAnotherPlayerFindsItThenItFollowsAndGoes) {
    RegistryRequests requests(endpoint_);
    GameSettings settings;
    settings.MaxPlayers = 6;
    PublishSnapshot host;
    host.Hosting = host.PublishGame = true;
    host.Port = 20000;
    host.GameName = Wire("השולחן של דני") + R + "!"; // the separator byte is dropped on the way
    host.HasPassword = host.LockGame = true;
    host.Connected = {true, true, false, true, false, false, false, false};
    host.Names = {Wire("דני"), "Bo" + N + "b", "Gone", Wire("שרה"), "", "", "", ""};
    Publisher publisher(
        requests, settings, [&] { return host; }, 2024);

    publisher.UpdateOnlineGame();
    ASSERT_TRUE(test::WaitFor([&] { return requests.Waiting() == 0; }));
    Searcher other(endpoint_);
    GamesListing listing = other.Search();
    EXPECT_EQ(listing.GamesList, std::vector<std::string>{Wire("השולחן של דני!")});
    EXPECT_EQ(listing.GameIPList, std::vector<std::string>{"127.0.0.1:20000"});
    EXPECT_EQ(other.finder.ProcessSelectedGame(0),
              (std::vector<std::string>{"Version: 1.09a", "Now Playing: 3", "Max Players: 6", "ab",
                                        "Players: ", "* " + Wire("דני"), "* Bob", "* " + Wire("שרה")}));

    // The options change and a player leaves: the one entry follows.
    host.GameName = "Second";
    host.Port = 20002;
    host.LockGame = false;
    host.Connected[3] = false;
    settings.MaxPlayers = 4;
    publisher.OptionsConfirmed();
    ASSERT_TRUE(test::WaitFor([&] { return requests.Waiting() == 0; }));
    listing = other.Search();
    EXPECT_EQ(listing.GamesList, std::vector<std::string>{"Second"});
    EXPECT_EQ(listing.GameIPList, std::vector<std::string>{"127.0.0.1:20002"});
    EXPECT_EQ(other.finder.ProcessSelectedGame(0),
              (std::vector<std::string>{"Version: 1.09a", "Now Playing: 2", "Max Players: 4", "a",
                                        "Players: ", "* " + Wire("דני"), "* Bob"}));

    publisher.UnPostMe();
    EXPECT_FALSE(publisher.UnpublishDone());
    ASSERT_TRUE(test::WaitFor([&] { return publisher.UnpublishDone(); }));
    listing = other.Search();
    EXPECT_EQ(listing.GamesList, std::vector<std::string>{"No games were found"});
    EXPECT_TRUE(listing.GameIPList.empty());
    EXPECT_EQ(php_->ListFile(), "ZOLU");
}

TEST_F(RegistryServer, ShippedNewsIsRead) {
    test::RecordingView view;
    FindGames finder(endpoint_, view);
    finder.LoadNews();
    ASSERT_TRUE(test::WaitFor([&] { return view.news.size() + view.newsErrors > 0; }));
    ASSERT_EQ(view.news.size(), 1u);
    EXPECT_EQ(view.news[0].PageAddress, "http://localhost/");
    EXPECT_EQ(view.news[0].ForumAddress, "http://localhost/zoluforum/");
    EXPECT_TRUE(view.news[0].Text.starts_with("Welcome to ZOLU!\r\n")) << view.news[0].Text;
}

TEST_F(RegistryServer, RefusesBadValuesAndChangesNothing) {
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget()).status, 200);
    const std::string before = php_->ListFile();
    ASSERT_EQ(before, "ZOLU127.0.0.1" + F + "20000" + F + "Game" + F + "1.09a" + F + "1" + F + "8" + F +
                          "Joe" + N + F + "None" + R);

    std::string nine;
    for (int i = 0; i < 9; ++i)
        nine += "p" + N;
    const std::string nameAB = E("ab");
    struct Case {
        const char* what;
        std::map<std::string, std::string> replaced;
        std::string drop;
    } const cases[] = {
        {"length digit odd", {{"gamename", "3123"}}, ""},
        {"value cut short", {{"gamename", nameAB.substr(0, nameAB.size() - 1)}}, ""},
        {"value not a multiple of its digit", {{"gamename", "6208"}}, ""},
        {"value past a byte", {{"gamename", "6525"}}, ""},
        {"leading zero", {{"gamename", "6043"}}, ""},
        {"not digits", {{"gamename", "61x3"}}, ""},
        {"code with a zero", {{"bots", "20345"}}, ""},
        {"code not digits", {{"bots", "2a"}}, ""},
        {"missing player list", {}, "plist"},
        {"record end in the name", {{"gamename", E("a" + R + "b")}}, ""},
        {"field end in the version", {{"gamever", E("1" + F)}}, ""},
        {"name end in the flags", {{"special", E(N)}}, ""},
        {"control character in a name", {{"plist", E("a\nb" + N)}}, ""},
        {"player list not ended", {{"plist", E("a" + N + "b")}}, ""},
        {"nine players", {{"plist", E(nine)}}, ""},
        {"most players as text", {{"maxplayers", E("Eight")}}, ""},
        {"most players past eight", {{"maxplayers", E("9")}}, ""},
        {"port zero", {{"port", E("0")}}, ""},
        {"port too big", {{"port", E("65536")}}, ""},
        {"flags unknown", {{"special", E("c")}}, ""},
        {"game name too long", {{"gamename", E(std::string(65, 'x'))}}, ""},
    };
    for (const auto& c : cases) {
        const auto result = RawGet(php_->Port(), WriteTarget(c.replaced, c.drop));
        EXPECT_EQ(result.status, 400) << c.what << ": " << result.body;
        EXPECT_EQ(php_->ListFile(), before) << c.what;
    }

    // Values are data, never SQL.
    const std::string sly = "x'); DROP TABLE zolu_games;--";
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget({{"gamename", E(sly)}})).status, 200);
    EXPECT_NE(php_->ListFile().find(F + sly + F), std::string::npos);
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget({{"gamename", E("Still here")}})).status, 200);
    EXPECT_NE(php_->ListFile().find(F + "Still here" + F), std::string::npos);
}

TEST_F(RegistryServer, KeepsOneGamePerAddressAndWithdrawsOnlyTheSendersGame) {
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget({{"gamename", E("One")}}), "127.0.0.1").status, 200);
    ASSERT_EQ(
        RawGet(php_->Port(), WriteTarget({{"gamename", E("Two")}, {"port", E("20001")}}), "127.0.0.2").status,
        200);
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget({{"gamename", E("Uno")}}), "127.0.0.1").status, 200);

    Searcher other(endpoint_);
    GamesListing listing = other.Search();
    EXPECT_EQ(listing.GamesList, (std::vector<std::string>{"Uno", "Two"})); // a refresh keeps its place
    EXPECT_EQ(listing.GameIPList, (std::vector<std::string>{"127.0.0.1:20000", "127.0.0.2:20001"}));

    ASSERT_EQ(RawGet(php_->Port(), "/zoluforum/zolu/clear.php?id=87654321", "127.0.0.2").status, 200);
    EXPECT_EQ(other.Search().GamesList, std::vector<std::string>{"Uno"});
}

TEST_F(RegistryServer, GamesThatAreNoLongerRefreshedExpire) {
    ASSERT_EQ(RawGet(php_->Port(), WriteTarget()).status, 200);
    EXPECT_EQ(php_->RefreshList({"ZOLU_REGISTRY_TTL=3600"}), 0);
    EXPECT_NE(php_->ListFile(), "ZOLU");
    EXPECT_EQ(php_->RefreshList({"ZOLU_REGISTRY_TTL=soon"}), 1); // refused, nothing lost
    EXPECT_NE(php_->ListFile(), "ZOLU");
    EXPECT_EQ(php_->RefreshList({"ZOLU_REGISTRY_TTL=0"}), 0);
    EXPECT_EQ(php_->ListFile(), "ZOLU");
}

} // namespace
} // namespace zolu
