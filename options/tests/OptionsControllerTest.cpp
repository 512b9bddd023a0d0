/*
 * Drives OptionsController, the logic behind the options dialog, through fakes for the running
 * game and the window. It checks what the controller stores in GameSettings and ConfigModel and
 * what it asks of the game. Dialog wires these together, opens the Game panel and then clears the
 * recorded calls, so each test sees only the calls its own steps cause. Text goes in through
 * SetText and boxes through SetBox. LeaveField applies the fix-ups of a lost focus, OKCMD
 * validates, clamps and applies, and CancelCMD closes. Some tests then save through ConfigFile and
 * load into a fresh model to see what survives the file.
 */
#include "options/OptionsController.h"
#include "options/ConfigFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

using zolu::OptionsBox;
using zolu::OptionsController;
using zolu::OptionsField;
using zolu::OptionsPanel;

// The running game, recording what the dialog asks of it.
struct FakeGame : zolu::OptionsTarget {
    int16_t port = 20000;
    bool closed = false;
    bool hosting = true;
    bool round = false;
    // Log of every action in call order, as short strings such as "port 20001" or "turn 300000".
    std::vector<std::string> calls;

    int16_t GetPort() const override { return port; }
    void ChangePort(int16_t p) override {
        port = p;
        calls.push_back("port " + std::to_string(p));
    }
    bool GetGameClosed() const override { return closed; }
    void SetGameClosed(bool c) override {
        closed = c;
        calls.push_back(c ? "lock" : "unlock");
    }
    bool AmIHosting() const override { return hosting; }
    void SendToEverybody(const std::string& message) override { calls.push_back("all " + message); }
    bool RoundInProgress() const override { return round; }
    void StopTurnTimer() override { calls.push_back("stop turn"); }
    // The timers take milliseconds, so a Timeout of 300 seconds arrives as "turn 300000".
    void StartTurnTimer(int32_t ms) override { calls.push_back("turn " + std::to_string(ms)); }
    void StopAutoDealTimer() override { calls.push_back("stop deal"); }
    void StartAutoDealTimer(int32_t ms) override { calls.push_back("deal " + std::to_string(ms)); }
    std::string MakeServerInfoText() const override { return "Server Name: x\r\n"; }
    void OptionsClosed() override { calls.push_back("closed"); }
    void UpdateOnlineGame() override { calls.push_back("publish"); }
    void UnPostMe() override { calls.push_back("withdraw"); }

    // Only the calls that reach other players or the registry.
    std::vector<std::string> Outside() const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind("all ", 0) == 0 || c == "publish" || c == "withdraw") out.push_back(c);
        return out;
    }
};

// Collects warnings, answers AskText from a queue the test fills, and records the last clipboard
// text.
struct FakeWindow : zolu::OptionsView {
    std::vector<std::string> warnings;
    std::deque<std::optional<std::string>> answers;
    std::optional<std::string> clipboard;
    void ShowWarning(const std::string& text) override { warnings.push_back(text); }
    // Popping an empty deque is undefined behaviour, so a test must push one answer before each
    // AskText call.
    std::optional<std::string> AskText(const std::string& prompt) override {
        EXPECT_EQ(prompt, "Enter the IP address you want to ban:");
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void CopyToClipboard(const std::string& text) override { clipboard = text; }
    void Changed() override {}
};

struct Dialog {
    zolu::GameSettings settings;
    zolu::ConfigModel config;
    FakeGame game;
    FakeWindow window;
    // Members are built in declaration order, so settings, config and game already exist when the
    // controller is built from them.
    OptionsController options{settings, config, game};

    Dialog() {
        // The player name must be set before Open, which derives the offered game name from it.
        config.Lobby.UserName = "Dana";
        options.SetView(&window);
        options.Open(OptionsPanel::Game, "Game Options");
        game.calls.clear();
    }
};

// Each row types one value, presses OK and expects the clamped text, the stored setting and at
// most one warning, and the dialog must close each time. The limits shown are Max Players 2 to 8,
// Start Cards 6 to 12, Timeout 0 or 10 to 300, and Auto Deal 0 or 3 to 600. An in-range "07" keeps
// its text.
TEST(OptionsDialog, OKHoldsEveryNumberInItsRange) {
    struct Case {
        OptionsField field;
        const char* typed;
        const char* after;
        const char* warning; // "" for none
        // Pointer to the GameSettings member the field writes, so one loop checks all four fields.
        int16_t zolu::GameSettings::*setting;
    };
    using G = zolu::GameSettings;
    const Case cases[] = {
        {OptionsField::MaxPlayers, "0", "2", "Max Players is set to 2 (It's the minimum)", &G::MaxPlayers},
        {OptionsField::MaxPlayers, "1", "2", "Max Players is set to 2 (It's the minimum)", &G::MaxPlayers},
        {OptionsField::MaxPlayers, "2", "2", "", &G::MaxPlayers},
        {OptionsField::MaxPlayers, "8", "8", "", &G::MaxPlayers},
        {OptionsField::MaxPlayers, "9", "8", "Max Players is set to 8 (It's the maximum)", &G::MaxPlayers},
        {OptionsField::StartCards, "0", "6", "Start Cards is set to 6 (It's the minimum)", &G::StartCards},
        {OptionsField::StartCards, "5", "6", "Start Cards is set to 6 (It's the minimum)", &G::StartCards},
        {OptionsField::StartCards, "6", "6", "", &G::StartCards},
        {OptionsField::StartCards, "12", "12", "", &G::StartCards},
        {OptionsField::StartCards, "13", "12", "Start Cards is set to 12 (It's the maximum)", &G::StartCards},
        {OptionsField::StartCards, "07", "07", "", &G::StartCards},
        {OptionsField::Timeout, "0", "0", "", &G::TimeOut},
        {OptionsField::Timeout, "1", "10", "Timeout is set to 10 (It's the minimum)", &G::TimeOut},
        {OptionsField::Timeout, "9", "10", "Timeout is set to 10 (It's the minimum)", &G::TimeOut},
        {OptionsField::Timeout, "10", "10", "", &G::TimeOut},
        {OptionsField::Timeout, "300", "300", "", &G::TimeOut},
        {OptionsField::Timeout, "301", "300", "Timeout is set to 300 (It's the maximum)", &G::TimeOut},
        {OptionsField::AutoDeal, "0", "0", "", &G::AutoDeal},
        {OptionsField::AutoDeal, "2", "3", "Auto Deal is set to 3 (It's the minimum)", &G::AutoDeal},
        {OptionsField::AutoDeal, "3", "3", "", &G::AutoDeal},
        {OptionsField::AutoDeal, "600", "600", "", &G::AutoDeal},
        {OptionsField::AutoDeal, "601", "600", "Auto Deal is set to 600 (It's the maximum)", &G::AutoDeal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.field)) + " " + c.typed);
        Dialog d;
        d.options.SetText(c.field, c.typed);
        ASSERT_TRUE(d.options.OKCMD());
        EXPECT_EQ(d.options.Text(c.field), c.after);
        // The expected value comes from std::stoi of the expected text, so "07" must store 7.
        EXPECT_EQ(d.settings.*c.setting, std::stoi(c.after));
        const std::vector<std::string> expected =
            *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{};
        EXPECT_EQ(d.window.warnings, expected);
        EXPECT_FALSE(d.options.Shown());
    }
}

// The fields are typed in reverse, yet the warnings arrive as Max Players, Start Cards, Timeout,
// Auto Deal. OK therefore checks the fields in a fixed order, not in the order they were edited.
TEST(OptionsDialog, CorrectionsComeOneMessageEachInStepOrder) {
    Dialog d;
    d.options.SetText(OptionsField::AutoDeal, "700");
    d.options.SetText(OptionsField::Timeout, "5");
    d.options.SetText(OptionsField::StartCards, "13");
    d.options.SetText(OptionsField::MaxPlayers, "9");
    ASSERT_TRUE(d.options.OKCMD());
    EXPECT_EQ(d.window.warnings, (std::vector<std::string>{"Max Players is set to 8 (It's the maximum)",
                                                           "Start Cards is set to 12 (It's the maximum)",
                                                           "Timeout is set to 10 (It's the minimum)",
                                                           "Auto Deal is set to 600 (It's the maximum)"}));
}

// Each row fixes the order of game calls on OK: port, turn timer, auto-deal timer, lock, "closed",
// then the info broadcast and publish or withdraw. A timer stops when its value is 0 and otherwise
// starts with seconds times 1000, so "10" gives "deal 10000". When not hosting there is no
// broadcast, but publish still goes out.
TEST(OptionsDialog, OKTellsTheRunningGame) {
    struct Case {
        const char* name;
        bool hosting, publish, lock, round;
        const char* timeout;
        const char* autoDeal;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"host, publishing, no round",
         true,
         true,
         false,
         false,
         "0",
         "10",
         {"port 20001", "stop turn", "deal 10000", "unlock", "closed", "all [GAMEINFO]Server Name: x\r\n",
          "publish"}},
        {"host during a round, locked, not publishing",
         true,
         false,
         true,
         true,
         "300",
         "0",
         {"port 20001", "stop deal", "turn 300000", "lock", "closed", "all [GAMEINFO]Server Name: x\r\n",
          "withdraw"}},
        {"not hosting",
         false,
         true,
         false,
         true,
         "0",
         "0",
         {"port 20001", "stop turn", "stop deal", "unlock", "closed", "publish"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d;
        d.game.hosting = c.hosting;
        d.game.round = c.round;
        d.options.SetBox(OptionsBox::Publish, c.publish);
        d.options.SetBox(OptionsBox::LockGame, c.lock);
        // The boxes are ticked before the texts are set, because ticking a box writes its smallest
        // interval into the field.
        d.options.SetBox(OptionsBox::Timeout, true);
        d.options.SetBox(OptionsBox::AutoDeal, true);
        d.options.SetText(OptionsField::Timeout, c.timeout);
        d.options.SetText(OptionsField::AutoDeal, c.autoDeal);
        d.options.SetText(OptionsField::Port, "20001");
        // Choosing index 1 for both modes must reach GameSettings once OK is pressed.
        d.options.ChooseWinMode(1);
        d.options.ChooseGameMode(1);
        ASSERT_TRUE(d.options.OKCMD());
        EXPECT_EQ(d.game.calls, c.calls);
        EXPECT_EQ(d.game.closed, c.lock);
        EXPECT_EQ(d.settings.WinMode, 1);
        EXPECT_EQ(d.settings.GameMode, 1);
        // A timer set to 0 turns its box off.
        EXPECT_EQ(d.options.Box(OptionsBox::Timeout), std::string(c.timeout) != "0");
        EXPECT_EQ(d.options.Box(OptionsBox::AutoDeal), std::string(c.autoDeal) != "0");
    }
}

// A non-number, a value with a blank inside and a negative value each stop OK. The window stays
// shown, no game call is made, and the settings stay as they were.
TEST(OptionsDialog, OKRefusesWhatIsNoNumberAndChangesNothing) {
    struct Case {
        OptionsField field;
        const char* text;
        const char* warning;
    };
    const Case cases[] = {
        {OptionsField::MaxPlayers, "x", "Max Players must be a whole number"},
        {OptionsField::AutoDeal, "1 0", "Auto Deal must be a whole number"},
        {OptionsField::AutoDeal, "-5", "Auto Deal must be a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Dialog d;
        // An out-of-range Start Cards is entered too, yet no clamp warning appears and its text
        // stays "13". Every field is therefore checked for a number before any clamp runs.
        d.options.SetText(OptionsField::StartCards, "13");
        d.options.SetText(c.field, c.text);
        const zolu::GameSettings before = d.settings;
        EXPECT_FALSE(d.options.OKCMD());
        EXPECT_EQ(d.window.warnings, std::vector<std::string>{c.warning});
        EXPECT_TRUE(d.game.calls.empty());
        EXPECT_TRUE(d.options.Shown());
        EXPECT_EQ(d.options.Text(OptionsField::StartCards), "13");
        EXPECT_EQ(d.settings.MaxPlayers, before.MaxPlayers);
        EXPECT_EQ(d.settings.StartCards, before.StartCards);
    }
}

// OK is enabled only for a port from 1 to 32766 and a non-empty game name, and OKCMD refuses in
// exactly the same cases without calling the game. A name made only of blanks still counts here.
TEST(OptionsDialog, PortAndGameNameGateOK) {
    struct Case {
        const char* port;
        const char* name;
        bool enabled;
    };
    const Case cases[] = {
        {"32766", "Dana's Game", true}, {"32767", "Dana's Game", false}, {"1", "Dana's Game", true},
        {"0", "Dana's Game", false},    {"", "Dana's Game", false},      {"99999", "Dana's Game", false},
        {"20000", "", false},           {"20000", "  ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + "/" + c.name);
        Dialog d;
        d.options.SetText(OptionsField::GameName, c.name);
        d.options.SetText(OptionsField::Port, c.port);
        EXPECT_EQ(d.options.OKEnabled(), c.enabled);
        EXPECT_EQ(d.options.OKCMD(), c.enabled);
        EXPECT_EQ(d.game.calls.empty(), !c.enabled);
    }
    // Blanks alone are no name once the field is left.
    Dialog d;
    d.options.SetText(OptionsField::GameName, "  ");
    // Leaving the field trims the blanks, which empties the name and disables OK.
    d.options.LeaveField(OptionsField::GameName);
    EXPECT_FALSE(d.options.OKEnabled());
}

// The offered name is the player name plus "'s Game", or "ZOLU Game" when the player has no name.
// Open writes it into ConfigModel as well as the field, and keeps any bytes in the player name as
// given.
TEST(OptionsDialog, TheOfferedGameNameNeedsAPlayerName) {
    const std::pair<const char*, const char*> cases[] = {
        {"Dana", "Dana's Game"}, {"", "ZOLU Game"}, {"\xe3\xf0\xe4", "\xe3\xf0\xe4's Game"}};
    for (const auto& [player, offered] : cases) {
        Dialog d;
        d.config.Lobby.UserName = player;
        d.options.Open(OptionsPanel::Game, "Game Options");
        EXPECT_EQ(d.options.Text(OptionsField::GameName), offered) << player;
        EXPECT_EQ(d.config.Options.GameName, offered) << player;
        EXPECT_TRUE(d.options.OKEnabled()) << player;
    }
}

// Values changed after construction must show on Open. The offered game name replaces the stored
// one, and each timer box follows whether its stored interval is nonzero, so Timeout 0 unticks it.
// Port and lock come from the game, and Open moves from the ban list to the requested panel.
TEST(OptionsDialog, OpeningShowsTheStoredValues) {
    Dialog d;
    d.settings.AutoDeal = 10;
    d.settings.TimeOut = 0;
    d.settings.MaxPlayers = 5;
    d.settings.StartCards = 11;
    d.settings.WinMode = 1;
    d.config.Options.GameName = "From the file";
    d.game.port = 1234;
    d.game.closed = true;
    d.options.SetBox(OptionsBox::Timeout, true);
    d.options.BanListCMD();

    d.options.Open(OptionsPanel::Connection, "Connection Options");
    EXPECT_EQ(d.options.Title(), "Connection Options");
    EXPECT_EQ(d.options.VisiblePanel(), OptionsPanel::Connection);
    EXPECT_EQ(d.options.Text(OptionsField::GameName), "Dana's Game");
    EXPECT_TRUE(d.options.Box(OptionsBox::AutoDeal));
    EXPECT_EQ(d.options.Text(OptionsField::AutoDeal), "10");
    EXPECT_FALSE(d.options.Box(OptionsBox::Timeout));
    EXPECT_EQ(d.options.Text(OptionsField::Timeout), "0");
    EXPECT_EQ(d.options.Text(OptionsField::MaxPlayers), "5");
    EXPECT_EQ(d.options.Text(OptionsField::StartCards), "11");
    EXPECT_EQ(d.options.Text(OptionsField::Port), "1234");
    EXPECT_EQ(d.options.WinModeChoice(), 1);
    EXPECT_TRUE(d.options.Box(OptionsBox::LockGame));
    EXPECT_TRUE(d.options.OKEnabled());
}

// Ticking a box fills its field with the minimum, 10 for Timeout and 3 for Auto Deal, but only
// when the box state actually changes. Unticking writes 0.
TEST(OptionsDialog, TimerBoxesOfferTheirSmallestInterval) {
    Dialog d;
    d.options.SetBox(OptionsBox::Timeout, true);
    d.options.SetBox(OptionsBox::AutoDeal, true);
    EXPECT_EQ(d.options.Text(OptionsField::Timeout), "10");
    EXPECT_EQ(d.options.Text(OptionsField::AutoDeal), "3");
    d.options.SetText(OptionsField::Timeout, "45");
    d.options.SetBox(OptionsBox::Timeout, true); // no change, no rewrite
    EXPECT_EQ(d.options.Text(OptionsField::Timeout), "45");
    d.options.SetBox(OptionsBox::Timeout, false);
    d.options.SetBox(OptionsBox::AutoDeal, false);
    EXPECT_EQ(d.options.Text(OptionsField::Timeout), "0");
    EXPECT_EQ(d.options.Text(OptionsField::AutoDeal), "0");
}

// Length limits shown here: game name 30, password 15, port 5, timeout 3 digits (so "12:30" keeps
// "123"). The name filter drops blanks, the digit filter drops letters, blanks and colons, and the
// password keeps its blank but loses code 127. Auto Deal takes text unfiltered.
TEST(OptionsDialog, FieldsTakeOnlyWhatTheirFilterLetsIn) {
    struct Case {
        OptionsField field;
        std::string text, kept;
    };
    const Case cases[] = {
        {OptionsField::GameName, "My\t \xE0\xE1 Game\r\n", "My \xE0\xE1 Game"},
        {OptionsField::GameName, std::string(40, 'g'), std::string(30, 'g')},
        {OptionsField::Password, "se cret\x7F", "se cret"},
        {OptionsField::Password, "0123456789abcdefgh", "0123456789abcde"},
        {OptionsField::ProxyServer, "proxy .lan", "proxy.lan"},
        {OptionsField::Port, "2o0 01", "2001"},
        {OptionsField::Port, "1234567", "12345"},
        {OptionsField::StartCards, "1a0", "10"},
        {OptionsField::Timeout, "12:30", "123"},
        {OptionsField::ProxyPort, "80 80", "8080"},
        {OptionsField::MaxPlayers, "x7", "x"}, // no filter, one character
        {OptionsField::AutoDeal, "a b", "a b"},
    };
    for (const Case& c : cases) {
        Dialog d;
        d.options.SetText(c.field, c.text);
        EXPECT_EQ(d.options.Text(c.field), c.kept) << c.text;
    }
}

// LeaveField puts the stored setting back into an emptied or blank field: Start Cards 9, Max
// Players 4, Auto Deal 30. Empty Timeout or Proxy Port becomes 0, and empty Port takes the game's
// port 20000. Text fields lose outer blanks, and Proxy Port is clamped to 32767 with a warning.
TEST(OptionsDialog, LeavingAFieldPutsBackWhatItNeeds) {
    struct Case {
        OptionsField field;
        const char* text;
        const char* after;
        const char* warning;
    };
    const Case cases[] = {
        {OptionsField::StartCards, "", "9", ""},
        {OptionsField::MaxPlayers, " ", "4", ""},
        {OptionsField::AutoDeal, "", "30", ""},
        {OptionsField::Timeout, "", "0", ""},
        {OptionsField::Port, "", "20000", ""},
        {OptionsField::ProxyPort, "", "0", ""},
        {OptionsField::GameName, "  a b  ", "a b", ""},
        {OptionsField::Password, " pw ", "pw", ""},
        {OptionsField::ProxyPort, "32767", "32767", ""},
        {OptionsField::ProxyPort, "40000", "32767", "Proxy Port is set to 32767 (It's the maximum)"},
        {OptionsField::StartCards, "7", "7", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Dialog d;
        d.settings.StartCards = 9;
        d.settings.MaxPlayers = 4;
        d.settings.AutoDeal = 30;
        d.options.SetText(c.field, c.text);
        d.options.LeaveField(c.field);
        EXPECT_EQ(d.options.Text(c.field), c.after);
        const std::vector<std::string> expected =
            *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{};
        EXPECT_EQ(d.window.warnings, expected);
    }
}

// Cancel sends only "closed" and leaves GameSettings alone, so Max Players stays 8. The text and
// box edits already sit in ConfigModel, so the next saved file carries the password and
// PLUSTHREE=1.
TEST(OptionsDialog, CancelClosesAndKeepsTheEditsForTheFile) {
    Dialog d;
    d.options.SetText(OptionsField::Password, "newpass");
    d.options.SetText(OptionsField::MaxPlayers, "3");
    d.options.SetBox(OptionsBox::PlusThree, true);
    d.options.CancelCMD();
    EXPECT_FALSE(d.options.Shown());
    EXPECT_EQ(d.game.calls, std::vector<std::string>{"closed"});
    EXPECT_EQ(d.settings.MaxPlayers, 8);
    EXPECT_EQ(d.config.Options.Password, "newpass");
    zolu::ConfigFile file(d.settings, d.config, [] { return 0.5; });
    const std::string text = file.ConfigText();
    EXPECT_NE(text.find("\"PASSWORD=newpass\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"PLUSTHREE=1\"\r\n"), std::string::npos);
}

// Without LeaveField, both OK and Cancel still clamp a proxy port above 32767 into the model with
// its warning. An in-range "0080" is kept as typed, and an empty field stores 0.
TEST(OptionsDialog, NoWayOutOfTheDialogStoresAProxyPortTheFileCannotRead) {
    struct Case {
        const char* text;
        bool ok;
        const char* stored;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"40000", true, "32767", {"Proxy Port is set to 32767 (It's the maximum)"}},
        {"40000", false, "32767", {"Proxy Port is set to 32767 (It's the maximum)"}},
        {"99999", true, "32767", {"Proxy Port is set to 32767 (It's the maximum)"}},
        {"32767", true, "32767", {}},
        {"0080", false, "0080", {}},
        {"", true, "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.ok ? " OK" : " Cancel"));
        Dialog d;
        d.options.SetText(OptionsField::ProxyPort, c.text); // focus never left the field
        if (c.ok)
            ASSERT_TRUE(d.options.OKCMD());
        else
            d.options.CancelCMD();
        EXPECT_EQ(d.window.warnings, c.warnings);
        zolu::ConfigFile file(d.settings, d.config, [] { return 0.5; });
        EXPECT_NE(file.ConfigText().find(std::string("\"PROXYPORT=") + c.stored + "\"\r\n"),
                  std::string::npos);

        // ...and the next start reads the whole file back.
        QTemporaryDir dir;
        const QString path = dir.filePath("Configs.ini");
        // Changed after the dialog closed, so the reload shows the file carries GameSettings and
        // not only the dialog's text.
        d.settings.MaxPlayers = 5;
        ASSERT_TRUE(file.SaveConfigs(path));
        zolu::GameSettings settings;
        zolu::ConfigModel model;
        zolu::ConfigFile next(settings, model, [] { return 0.5; });
        EXPECT_TRUE(next.LoadConfigs(path));
        EXPECT_EQ(settings.MaxPlayers, 5);
        EXPECT_EQ(model.Options.ProxyPort, c.stored);
    }
}

// The panels replace one another in one spot. Closing Proxy returns to Connection, OK on the ban
// list returns to Connection, and LoadingScreen moves from the ban list back to Connection.
TEST(OptionsDialog, PanelsShareOnePlace) {
    Dialog d;
    EXPECT_EQ(d.options.VisiblePanel(), OptionsPanel::Game);
    d.options.ShowPanel(OptionsPanel::Connection);
    d.options.ProxyCMD();
    EXPECT_EQ(d.options.VisiblePanel(), OptionsPanel::Proxy);
    d.options.CloseProxySettingsCMD();
    EXPECT_EQ(d.options.VisiblePanel(), OptionsPanel::Connection);
    d.options.BanListCMD();
    EXPECT_EQ(d.options.VisiblePanel(), OptionsPanel::BanList);
    d.options.OKBanCMD();
    EXPECT_EQ(d.options.VisiblePanel(), OptionsPanel::Connection);
    d.options.BanListCMD();
    d.options.LoadingScreen(); // opening again never starts on the ban list
    EXPECT_EQ(d.options.VisiblePanel(), OptionsPanel::Connection);
    d.options.SetBox(OptionsBox::Proxy, true);
    EXPECT_TRUE(d.options.ProxySettingsEnabled());
}

// The rows run in sequence on one list, so size counts every address accepted so far. A repeated
// address is ignored silently. Three or five parts, an empty part, or letters in every part give a
// warning. 999 passes without a range check, and an empty answer or a cancel does nothing.
TEST(OptionsDialog, BanListAcceptsDottedAddressesAndSurvivesTheFile) {
    struct Case {
        std::optional<std::string> answer;
        bool warned;
        std::size_t size;
    };
    const Case cases[] = {
        {"1.2.3.4", false, 1},     {"1.2.3.4", false, 1},    {"1.2.3", true, 1},      {"1..2.3", true, 1},
        {"a.b.c.d", true, 1},      {"1.2.3.4.5", true, 1},   {"999.1.1.1", false, 2}, {"1.2.3.x", false, 3},
        {std::string(), false, 3}, {std::nullopt, false, 3},
    };
    Dialog d;
    d.options.BanListCMD();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("<cancel>"));
        d.window.warnings.clear();
        d.window.answers.push_back(c.answer);
        d.options.AddBanCMD();
        EXPECT_EQ(d.window.warnings,
                  c.warned ? std::vector<std::string>{"Invalid IP Address"} : std::vector<std::string>{});
        EXPECT_EQ(d.options.BanEntries().size(), c.size);
    }
    // The table's ban command comes in through the same door.
    EXPECT_TRUE(d.options.AddBannedIP("10.0.0.7"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Configs.ini");
    zolu::ConfigFile saver(d.settings, d.config, [] { return 0.5; });
    ASSERT_TRUE(saver.SaveConfigs(path));

    zolu::GameSettings settings;
    zolu::ConfigModel config;
    FakeGame game;
    // The controller exists before LoadConfigs runs, yet it lists the loaded bans, so BanEntries
    // follows the shared ConfigModel.
    OptionsController reopened(settings, config, game);
    zolu::ConfigFile loader(settings, config, [] { return 0.5; });
    ASSERT_TRUE(loader.LoadConfigs(path));
    EXPECT_EQ(reopened.BanEntries(),
              (std::vector<std::string>{"1.2.3.4", "999.1.1.1", "1.2.3.x", "10.0.0.7"}));

    // Removing index 1 drops 999.1.1.1. Then -1, and 3 (past the end of the three remaining
    // entries), remove nothing.
    reopened.RemoveBanCMD(1);
    reopened.RemoveBanCMD(-1);
    reopened.RemoveBanCMD(3);
    EXPECT_EQ(reopened.BanEntries(), (std::vector<std::string>{"1.2.3.4", "1.2.3.x", "10.0.0.7"}));
}

// IPListClick returns the selected index and copies that address. On an empty list it returns -1
// and copies nothing. With entries, -1 or an index past the end selects 0.
TEST(OptionsDialog, ListsDoNothingWhenEmpty) {
    Dialog d;
    EXPECT_EQ(d.options.IPListClick(-1), -1);
    EXPECT_EQ(d.options.IPListClick(0), -1);
    EXPECT_FALSE(d.window.clipboard);
    d.options.RemoveBanCMD(0);
    d.options.RemoveBanCMD(-1);
    EXPECT_TRUE(d.options.BanEntries().empty());

    d.options.SetIPList({"192.168.1.20", "10.0.0.5"});
    EXPECT_EQ(d.options.IPListClick(-1), 0);
    EXPECT_EQ(d.window.clipboard, "192.168.1.20");
    EXPECT_EQ(d.options.IPListClick(1), 1);
    EXPECT_EQ(d.window.clipboard, "10.0.0.5");
    EXPECT_EQ(d.options.IPListClick(7), 0);
}

// While a mode control is disabled, choosing changes nothing. Win mode stays 0, and game mode
// keeps the 1 chosen while it was still enabled.
TEST(OptionsDialog, ModesStayWhileTheTableFixesThem) {
    Dialog d;
    d.options.SetWinModeEnabled(false);
    d.options.ChooseWinMode(1);
    d.options.ChooseGameMode(1);
    EXPECT_EQ(d.options.WinModeChoice(), 0);
    EXPECT_EQ(d.options.GameModeChoice(), 1);
    d.options.SetGameModeEnabled(false);
    d.options.ChooseGameMode(0);
    EXPECT_EQ(d.options.GameModeChoice(), 1);
}

} // namespace
