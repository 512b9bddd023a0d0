/*
 * Tests ConfigFile, which reads Configs.ini into GameSettings and a ConfigModel and writes them
 * back. A fixture gives each test a temporary folder, a seeded random source for the default
 * player name, and an EventLog that records what the windows would be told. Reading is checked by
 * a parameterised table of file texts, each paired with the one value it should leave, taken from
 * a snapshot after ApplyWholeSkinDefault. Writing is checked by exact bytes, a record count and
 * round trips. The file on disk is checked for its permissions, for failed writes and for missing
 * or blocked folders.
 */
#include "options/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using zolu::ConfigBox;
using zolu::ConfigFile;
using zolu::ConfigModel;
using zolu::GameSettings;

// Answers "<missing>" instead of failing, so comparing it with the expected bytes shows that the
// file is absent.
std::string ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), b.size());
}

// Truncates, so a longer file left by an earlier case cannot trail after the new bytes.
void WriteBytes(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Records what the windows would be told.
struct EventLog : zolu::ConfigEvents {
    std::vector<std::string> lines;
    // The hook may rewrite the name it is handed; the event test uses it to show that the loader
    // keeps the rewritten name.
    std::function<void(std::string&)> onName;
    void UserNameLoaded(std::string& name) override {
        lines.push_back("name " + name);
        if (onName) onName(name);
    }
    void WholeSkinChanged(int16_t look) override { lines.push_back("look " + std::to_string(look)); }
    void CheckBoxChanged(ConfigBox box, bool set) override {
        // The box is logged by its enum number, so expected lines read like "box 4 off".
        lines.push_back("box " + std::to_string(static_cast<int>(box)) + (set ? " on" : " off"));
    }
    void SongButtonsEnabled(bool on) override { lines.push_back(on ? "songs on" : "songs off"); }
};

class ConfigFileTest : public testing::Test {
  protected:
    // Stops the test at once if the temporary folder could not be made, since every path below
    // depends on it.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path() const { return dir.filePath("Configs.ini"); }
    // Answers what LoadConfigs answered; the table test ignores that, because even a rejected file
    // must leave defined values.
    bool Load(const std::string& bytes) {
        WriteBytes(Path(), bytes);
        return config.LoadConfigs(Path());
    }

    QTemporaryDir dir;
    GameSettings settings;
    ConfigModel model;
    // A fixed seed makes the drawn default name the same on every run.
    std::mt19937 engine{1234};
    EventLog events;
    // Members are initialised in declaration order, so engine and events must stay declared above
    // config, whose random source draws from engine.
    ConfigFile config{settings, model,
                      [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }, &events};
};

// ---- reading -------------------------------------------------------------

// The state after reading, one readable text per value.
std::map<std::string, std::string> Snapshot(ConfigFile& config, const GameSettings& s, const ConfigModel& m) {
    // Applying the look default first makes a file that never named a look show the same value as
    // a missing file, 2 in the table.
    config.ApplyWholeSkinDefault();
    std::string bans;
    // Each entry gets a trailing "|", so an empty list reads "" and the order of entries stays
    // visible.
    for (const auto& b : m.Options.Bans.Entries())
        bans += b + "|";
    // Flags print as "1" and "0", the same form the file stores.
    const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    return {{"MaxPlayers", std::to_string(s.MaxPlayers)},
            {"StartCards", std::to_string(s.StartCards)},
            {"TimeOut", std::to_string(s.TimeOut)},
            {"AutoDeal", std::to_string(s.AutoDeal)},
            {"WinMode", std::to_string(s.WinMode)},
            {"GameMode", std::to_string(s.GameMode)},
            {"CurrentSkin", std::to_string(s.CurrentSkin)},
            {"Look", std::to_string(s.WholeSkin)},
            {"UserName", m.Lobby.UserName},
            {"IPText", m.Lobby.IPText},
            {"GameName", m.Options.GameName},
            {"Password", m.Options.Password},
            {"Port", m.Options.PortText},
            {"Publish", flag(m.Options.PublishGame)},
            {"Proxy", flag(m.Options.ProxyEnabled)},
            {"OpenPort", flag(m.Options.OpenRouterPort)},
            {"BotLevel", std::to_string(m.Options.BotLevel)},
            {"ProxyPort", m.Options.ProxyPort},
            {"Music", flag(m.Sounds.Music)},
            {"Sound", flag(m.Sounds.Sound)},
            {"Bans", bans}};
}

struct LoadCase {
    const char* file;
    const char* field;
    const char* expected;
};

// Makes file texts printable in test output: CR and LF become \r and \n, and other control bytes
// and bytes above 126 become '?'.
std::string Escaped(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            out += '?';
        else
            out += c;
    }
    return out;
}

// gtest uses this overload to show a failing parameter as its field and escaped file text instead
// of a byte dump.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.field << " from " << Escaped(c.file);
}

class LoadTable : public ConfigFileTest, public testing::WithParamInterface<LoadCase> {};

// Only the named field is compared; the ASSERT first catches a field name in the table that
// Snapshot does not produce.
TEST_P(LoadTable, AppliesOnlyWhatTheRulesAllow) {
    const LoadCase& c = GetParam();
    Load(c.file);
    const auto state = Snapshot(config, settings, model);
    ASSERT_TRUE(state.count(c.field)) << c.field;
    EXPECT_EQ(state.at(c.field), c.expected) << "file: " << c.file;
}

// A rejected value leaves the default: MAXPLAYERS=9 or 1 keeps 8, TIMEOUT=5 or 301 keeps 0, while
// 10 and 300 pass. WINMODE is stored inverted, so 1 reads as 0 and any other number as 1. A SKIN
// or PROXYPORT number past 16 bits ends the reading and resets earlier settings (MAXPLAYERS=5,
// then SKIN=40000, gives 8), though a GAMENAME read before it stays. After [BANLIST], every record
// is taken as an address, so MAXPLAYERS there keeps 8.
INSTANTIATE_TEST_SUITE_P(
    Records, LoadTable,
    testing::Values(
        // key case and blanks
        LoadCase{"\"maxplayers=5\"\r\n", "MaxPlayers", "5"},
        LoadCase{"\" MAXPLAYERS = 5 \"\r\n", "MaxPlayers", "5"},
        LoadCase{"   MaxPlayers =  5   \r\n", "MaxPlayers", "5"},
        // out of range or not a number: ignored
        LoadCase{"\"MAXPLAYERS=9\"\r\n", "MaxPlayers", "8"},
        LoadCase{"\"MAXPLAYERS=1\"\r\n", "MaxPlayers", "8"},
        LoadCase{"\"MAXPLAYERS=-3\"\r\n", "MaxPlayers", "8"},
        LoadCase{"\"MAXPLAYERS=5a\"\r\n", "MaxPlayers", "8"},
        LoadCase{"\"MAXPLAYERS=\"\r\n", "MaxPlayers", "8"},
        LoadCase{"\"MAXPLAYERS=99999999999999999999\"\r\n", "MaxPlayers", "8"},
        LoadCase{"\"MAXPLAYERS=18446744073709551621\"\r\n", "MaxPlayers", "8"},
        LoadCase{"\"MAXPLAYERS=0000000000000000000000005\"\r\n", "MaxPlayers", "5"},
        LoadCase{"\"TIMEOUT=5\"\r\n", "TimeOut", "0"}, LoadCase{"\"TIMEOUT=10\"\r\n", "TimeOut", "10"},
        LoadCase{"\"TIMEOUT=10\"\r\n\"TIMEOUT=0\"\r\n", "TimeOut", "0"},
        LoadCase{"\"TIMEOUT=300\"\r\n", "TimeOut", "300"}, LoadCase{"\"TIMEOUT=301\"\r\n", "TimeOut", "0"},
        LoadCase{"\"AUTODEAL=2\"\r\n", "AutoDeal", "0"}, LoadCase{"\"AUTODEAL=3\"\r\n", "AutoDeal", "3"},
        LoadCase{"\"AUTODEAL=600\"\r\n", "AutoDeal", "600"}, LoadCase{"\"AUTODEAL=x3\"\r\n", "AutoDeal", "0"},
        LoadCase{"\"STARTCARDS=5\"\r\n", "StartCards", "8"},
        LoadCase{"\"STARTCARDS=012\"\r\n", "StartCards", "12"},
        // the look
        LoadCase{"\"ZOLUSKIN=1\"\r\n", "Look", "1"}, LoadCase{"\"ZOLUSKIN=7\"\r\n", "Look", "1"},
        LoadCase{"\"ZOLUSKIN=2\"\r\n", "Look", "2"}, LoadCase{"\"ZOLUSKIN=02\"\r\n", "Look", "2"},
        LoadCase{"\"ZOLUSKIN=two\"\r\n", "Look", "2"}, LoadCase{"\"MAXPLAYERS=5\"\r\n", "Look", "2"},
        // WINMODE is stored inverted
        LoadCase{"\"WINMODE=1\"\r\n", "WinMode", "0"}, LoadCase{"\"WINMODE=0\"\r\n", "WinMode", "1"},
        LoadCase{"\"WINMODE=5\"\r\n", "WinMode", "1"}, LoadCase{"\"GAMEMODE=3\"\r\n", "GameMode", "1"},
        // MUSIC takes only 0 and 1, the other boxes any number
        LoadCase{"\"MUSIC=0\"\r\n\"MUSIC=3\"\r\n", "Music", "0"},
        LoadCase{"\"SOUND=0\"\r\n\"SOUND=3\"\r\n", "Sound", "1"},
        LoadCase{"\"OPENPORT=1\"\r\n", "OpenPort", "1"}, LoadCase{"\"openport = 0\"\r\n", "OpenPort", "0"},
        LoadCase{"\"PUBLISH=0\"\r\n", "Publish", "0"}, LoadCase{"\"PROXYSENALBED=9\"\r\n", "Proxy", "1"},
        // the bot level: files from before it lack the key; anything but a level is Normal
        LoadCase{"\"MAXPLAYERS=5\"\r\n", "BotLevel", "1"}, LoadCase{"\"BOTLEVEL=0\"\r\n", "BotLevel", "0"},
        LoadCase{"\"BOTLEVEL=1\"\r\n", "BotLevel", "1"}, LoadCase{"\" botlevel = 2 \"\r\n", "BotLevel", "2"},
        LoadCase{"\"BOTLEVEL=2\"\r\n\"BOTLEVEL=3\"\r\n", "BotLevel", "1"},
        LoadCase{"\"BOTLEVEL=2\"\r\n\"BOTLEVEL=hard\"\r\n", "BotLevel", "1"},
        LoadCase{"\"BOTLEVEL=2\"\r\n\"BOTLEVEL=\"\r\n", "BotLevel", "1"},
        LoadCase{"\"BOTLEVEL=-2\"\r\n", "BotLevel", "1"},
        // past 16 bits: the keys that take any number follow their rule, the ranged ones ignore it
        LoadCase{"\"WINMODE=40000\"\r\n", "WinMode", "1"},
        LoadCase{"\"WINMODE=0000000000000000000001\"\r\n", "WinMode", "0"},
        LoadCase{"\"GAMEMODE=99999999999999999999\"\r\n", "GameMode", "1"},
        LoadCase{"\"ZOLUSKIN=40000\"\r\n", "Look", "1"},
        LoadCase{"\"PUBLISH=0\"\r\n\"PUBLISH=65536\"\r\n", "Publish", "1"},
        LoadCase{"\"SOUND=0\"\r\n\"SOUND=32768\"\r\n", "Sound", "1"},
        LoadCase{"\"PROXYSENALBED=40000\"\r\n", "Proxy", "1"},
        LoadCase{"\"MUSIC=0\"\r\n\"MUSIC=65537\"\r\n", "Music", "0"},
        LoadCase{"\"MUSIC=0\"\r\n\"MUSIC=40000\"\r\n\"STARTCARDS=10\"\r\n", "StartCards", "10"},
        LoadCase{"\"STARTCARDS=65542\"\r\n", "StartCards", "8"},
        LoadCase{"\"PORT=40000\"\r\n", "Port", "20000"},
        // texts
        LoadCase{"\"GAMENAME=a=b\"\r\n", "GameName", "a=b"}, LoadCase{"\"USER=\"\r\n", "UserName", ""},
        LoadCase{"\"IP=10.0.0.7\"\r\n", "IPText", "10.0.0.7"},
        LoadCase{"\"PASSWORD= se cret \"\r\n", "Password", "se cret"},
        LoadCase{"\"PROXYPORT=0080\"\r\n", "ProxyPort", "0080"},
        LoadCase{"\"PROXYPORT=80x\"\r\n", "ProxyPort", "0"},
        // the stored port comes back only when the dialog would take it
        LoadCase{"\"PORT=1234\"\r\n", "Port", "1234"}, LoadCase{"\"PORT=32767\"\r\n", "Port", "20000"},
        LoadCase{"\"PORT=0\"\r\n", "Port", "20000"},
        // SKIN has no range, but a number past 16 bits ends the reading with the defaults back
        LoadCase{"\"SKIN=32767\"\r\n", "CurrentSkin", "32767"},
        LoadCase{"\"MAXPLAYERS=5\"\r\n\"SKIN=40000\"\r\n", "MaxPlayers", "8"},
        LoadCase{"\"SKIN=40000\"\r\n\"STARTCARDS=10\"\r\n", "StartCards", "8"},
        LoadCase{"\"SKIN=7\"\r\n\"SKIN=99999999999999999999\"\r\n", "CurrentSkin", "1"},
        LoadCase{"\"GAMENAME=kept\"\r\n\"SKIN=40000\"\r\n", "GameName", "kept"},
        LoadCase{"\"ZOLUSKIN=2\"\r\n\"SKIN=40000\"\r\n", "Look", "1"},
        LoadCase{"\"TIMEOUT=20\"\r\n\"PROXYPORT=32768\"\r\n", "TimeOut", "0"},
        // ban records: filtered, deduplicated, in file order; nothing after the marker is a setting
        LoadCase{
            "\"[BANLIST]\"\r\n\"1.2.3.4\"\r\n\"1.2.3\"\r\n\"1.2.3.4\"\r\n\"a.b.c.d\"\r\n\"999.1.1.1\"\r\n"
            "\"1..2.3\"\r\n\"1.2.3.x\"\r\n\"1.2.3.4.5\"\r\n\"\"\r\n",
            "Bans", "1.2.3.4|999.1.1.1|1.2.3.x|"},
        LoadCase{"\"1.2.3.4\"\r\n\"[banlist]\"\r\n\"5.6.7.8\"\r\n", "Bans", "5.6.7.8|"},
        LoadCase{"\"[BANLIST]\"\r\n\"MAXPLAYERS=5\"\r\n", "MaxPlayers", "8"},
        // field splitting of hand-edited files
        LoadCase{"MAXPLAYERS=5,STARTCARDS=10\r\n", "StartCards", "10"},
        LoadCase{"\"GAMENAME=a,b\"\r\n", "GameName", "a,b"},
        LoadCase{"\"GAMENAME=ab\"cd,\"STARTCARDS=9\"\r\n", "StartCards", "9"},
        LoadCase{"\"GAMENAME=ab\"cd\"\r\n", "GameName", "ab"},
        LoadCase{"\"GAMENAME=say \"\"hi\"\"\"\r\n", "GameName", "say \"hi\""},
        LoadCase{"\"MAXPLAYERS=5\"\n\"STARTCARDS=7\"\n", "StartCards", "7"},
        LoadCase{"\"MAXPLAYERS=5\"\r\"STARTCARDS=7\"\r", "MaxPlayers", "5"}));

// Values set before the call must not survive: a missing file makes LoadConfigs answer false and
// fill in every default.
TEST_F(ConfigFileTest, MissingFileGivesTheDefaults) {
    // Values a previous reading may have left behind.
    settings.MaxPlayers = 3;
    settings.StartCards = 11;
    settings.TimeOut = 30;
    settings.AutoDeal = 9;
    settings.WinMode = 1;
    model.Lobby.IPText = "1.1.1.1";

    EXPECT_FALSE(config.LoadConfigs(dir.filePath("nothing-here.ini")));
    EXPECT_FALSE(config.WholeSkinSeen());
    const auto s = Snapshot(config, settings, model);
    // The default name is "Rirevi" and four digits, each 0 to 8; the seeded engine decides which.
    EXPECT_TRUE(std::regex_match(s.at("UserName"), std::regex("Rirevi[0-8]{4}"))) << s.at("UserName");
    // WinMode is 0 here, while a default save writes WINMODE=1, because the record is stored
    // inverted.
    const std::map<std::string, std::string> expected = {
        {"MaxPlayers", "8"}, {"StartCards", "8"}, {"TimeOut", "0"},     {"AutoDeal", "0"},
        {"WinMode", "0"},    {"GameMode", "0"},   {"CurrentSkin", "1"}, {"Look", "2"},
        {"IPText", ""},      {"Publish", "1"},    {"OpenPort", "0"},    {"Music", "1"},
        {"Sound", "1"},      {"Port", "20000"},   {"ProxyPort", "0"},   {"Bans", ""}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(s.at(field), value) << field;
}

// A folder named Configs.ini cannot be read as a file: LoadConfigs answers false and still resets
// MaxPlayers from 3 to 8.
TEST_F(ConfigFileTest, AFolderInPlaceOfTheFileGivesTheDefaults) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Configs.ini"));
    settings.MaxPlayers = 3;
    EXPECT_FALSE(config.LoadConfigs(Path()));
    EXPECT_EQ(settings.MaxPlayers, 8);
}

TEST(ConfigDefaults, PlayerNameDigitsAreZeroToEight) {
    struct Case {
        double draw;
        const char* name;
    };
    // The draws map to digits: 0.0 gives 0, 0.5 gives 4, just below 1 gives 8, and 1.0 also stays
    // at 8 instead of reaching 9.
    for (const Case c : {Case{0.0, "Rirevi0000"}, Case{0.5, "Rirevi4444"}, Case{0.999999, "Rirevi8888"},
                         Case{1.0, "Rirevi8888"}}) {
        GameSettings settings;
        ConfigModel model;
        // Built without an event log, so SetDefaultConfigs runs with no windows to tell.
        ConfigFile config(settings, model, [&] { return c.draw; });
        config.SetDefaultConfigs();
        EXPECT_EQ(model.Lobby.UserName, c.name) << c.draw;
    }
}

TEST_F(ConfigFileTest, TellsTheWindowsWhatChanged) {
    events.onName = [](std::string& name) {
        if (name == "rn8w") name = "kaka";
    };
    // Tracing the file: ZOLUSKIN=2 logs "look 2", USER logs "name rn8w", SOUND=1 over the default
    // logs nothing, SOUND=0 logs "box 4 off", PUBLISH=1 logs nothing, MUSIC=1 logs "songs on".
    // SKIN=40000 then ends the reading, the defaults return with "look 1", and the last SOUND
    // record is never read.
    Load("\"ZOLUSKIN=2\"\r\n\"USER=rn8w\"\r\n\"SOUND=1\"\r\n\"SOUND=0\"\r\n\"PUBLISH=1\"\r\n\"MUSIC=1\"\r\n"
         "\"SKIN=40000\"\r\n\"SOUND=1\"\r\n");
    EXPECT_EQ(model.Lobby.UserName.substr(0, 6), "Rirevi"); // the failure drew a new name
    const std::vector<std::string> expected = {"look 2", "name rn8w", "box 4 off", "songs on", "look 1"};
    EXPECT_EQ(events.lines, expected);
    EXPECT_TRUE(config.WholeSkinSeen());

    // Second load: the window hook turns "rn8w" into "kaka", and the model keeps the rewritten
    // name.
    events.lines.clear();
    Load("\"USER=rn8w\"\r\n");
    EXPECT_EQ(model.Lobby.UserName, "kaka");
}

// ---- writing -------------------------------------------------------------

void FillWithNonDefaults(GameSettings& s, ConfigModel& m) {
    // Every value differs from its default, and the texts carry quotes, commas, '=' and bytes
    // above 127, so both quoting and record order show in the saved bytes.
    s.WholeSkin = 2;
    s.TimeOut = 45;
    s.AutoDeal = 7;
    s.StartCards = 10;
    s.CurrentSkin = 3;
    s.MaxPlayers = 4;
    s.WinMode = 1;
    s.GameMode = 1;
    m.Lobby.UserName = "Dan\xE0\xFA\"x\"";
    m.Lobby.IPText = "192.168.1.20";
    m.Options.PortText = "20001";
    m.Options.PublishGame = false;
    m.Options.GameName = "a=b, \"c\"";
    m.Options.Password = "\"";
    m.Options.DisablePlusThree = true;
    m.Options.DisableCardsChanger = true;
    // In the order the saved records show: Music and Sound off, Shuffle and Repeat on.
    m.Sounds = {false, false, true, true};
    m.Options.ProxyEnabled = true;
    m.Options.OpenRouterPort = true;
    m.Options.BotLevel = 2;
    m.Options.ProxyServer = "proxy.local";
    m.Options.ProxyPort = "0080";
    m.Options.Bans.AddBannedIP("1.2.3.4");
    m.Options.Bans.AddBannedIP("10.0.0.1");
}

TEST_F(ConfigFileTest, SavesTheRecordsInTheirOrder) {
    FillWithNonDefaults(settings, model);
    ASSERT_TRUE(config.SaveConfigs(Path()));
    // Every record is one quoted field ended by CR LF, with each quote inside doubled. WinMode 1
    // goes out as WINMODE=0, and the bans follow the [BANLIST] marker, one per record.
    const std::string expected = "\"ZOLUSKIN=2\"\r\n"
                                 "\"USER=Dan\xE0\xFA\"\"x\"\"\"\r\n"
                                 "\"IP=192.168.1.20\"\r\n"
                                 "\"PORT=20001\"\r\n"
                                 "\"TIMEOUT=45\"\r\n"
                                 "\"AUTODEAL=7\"\r\n"
                                 "\"PUBLISH=0\"\r\n"
                                 "\"STARTCARDS=10\"\r\n"
                                 "\"SKIN=3\"\r\n"
                                 "\"MAXPLAYERS=4\"\r\n"
                                 "\"GAMENAME=a=b, \"\"c\"\"\"\r\n"
                                 "\"PASSWORD=\"\"\"\r\n"
                                 "\"WINMODE=0\"\r\n"
                                 "\"GAMEMODE=1\"\r\n"
                                 "\"PLUSTHREE=1\"\r\n"
                                 "\"CARDCHANGER=1\"\r\n"
                                 "\"MUSIC=0\"\r\n"
                                 "\"SOUND=0\"\r\n"
                                 "\"SHUFFLE=1\"\r\n"
                                 "\"REPEAT=1\"\r\n"
                                 "\"PROXYSENALBED=1\"\r\n"
                                 "\"PROXYSERVER=proxy.local\"\r\n"
                                 "\"PROXYPORT=0080\"\r\n"
                                 "\"OPENPORT=1\"\r\n"
                                 "\"BOTLEVEL=2\"\r\n"
                                 "\"[BANLIST]\"\r\n"
                                 "\"1.2.3.4\"\r\n"
                                 "\"10.0.0.1\"\r\n";
    EXPECT_EQ(ReadBytes(Path()), expected);
}

TEST_F(ConfigFileTest, DefaultsSaveAsTwentySixRecords) {
    config.SetDefaultConfigs();
    ASSERT_TRUE(config.SaveConfigs(Path()));
    const std::string text = ReadBytes(Path());
    std::size_t lines = 0;
    // Counts each closing quote followed by CR LF: 25 setting records plus the [BANLIST] marker,
    // with no bans after it.
    for (std::size_t at = 0; (at = text.find("\"\r\n", at)) != std::string::npos; at += 3)
        ++lines;
    EXPECT_EQ(lines, 26u);
    EXPECT_TRUE(text.ends_with("\"PROXYPORT=0\"\r\n\"OPENPORT=0\"\r\n\"BOTLEVEL=1\"\r\n\"[BANLIST]\"\r\n"));
    EXPECT_TRUE(text.starts_with("\"ZOLUSKIN=1\"\r\n\"USER=Rirevi"));
    // The default WinMode 0 is saved inverted as 1.
    EXPECT_NE(text.find("\"WINMODE=1\"\r\n"), std::string::npos);
}

// The reader's random source is never needed, because the file holds a USER record. The values
// outside Snapshot are compared one by one below.
TEST_F(ConfigFileTest, EverythingSavedReadsBackTheSame) {
    FillWithNonDefaults(settings, model);
    ASSERT_TRUE(config.SaveConfigs(Path()));

    GameSettings settings2;
    ConfigModel model2;
    ConfigFile reader(settings2, model2, [] { return 0.0; });
    ASSERT_TRUE(reader.LoadConfigs(Path()));
    EXPECT_EQ(Snapshot(reader, settings2, model2), Snapshot(config, settings, model));
    EXPECT_EQ(model2.Lobby.UserName, "Dan\xE0\xFA\"x\"");
    EXPECT_EQ(model2.Sounds.Shuffle, true);
    EXPECT_EQ(model2.Sounds.Repeat, true);
    EXPECT_EQ(model2.Options.DisablePlusThree, true);
    EXPECT_EQ(model2.Options.DisableCardsChanger, true);
    EXPECT_EQ(model2.Options.ProxyServer, "proxy.local");
    EXPECT_EQ(settings2.WholeSkin, 2);
}

TEST_F(ConfigFileTest, ALineBreakInANameCannotAddRecords) {
    // Line breaks in a text are written as spaces, CR LF as two and a lone LF as one, so on
    // reading neither text adds a ban or a second PASSWORD record.
    model.Lobby.UserName = "x\r\n\"[BANLIST]\"\r\n\"6.6.6.6";
    model.Options.Password = "p\n\"PASSWORD=evil";
    ASSERT_TRUE(config.SaveConfigs(Path()));
    GameSettings settings2;
    ConfigModel model2;
    ConfigFile reader(settings2, model2, [] { return 0.0; });
    ASSERT_TRUE(reader.LoadConfigs(Path()));
    EXPECT_EQ(model2.Lobby.UserName, "x  \"[BANLIST]\"  \"6.6.6.6");
    EXPECT_EQ(model2.Options.Password, "p \"PASSWORD=evil");
    EXPECT_EQ(model2.Options.Bans.size(), 0u);
}

// ---- the file on disk ----------------------------------------------------

TEST_F(ConfigFileTest, FileIsForTheOwnerOnly) {
    struct Case {
        mode_t umask;
        bool oldFile;
    };
    // Keeps the process mask so it can be put back; each case sets its own mask around the save
    // only.
    const mode_t oldMask = ::umask(0);
    for (const Case c :
         {Case{0, false}, Case{0, true}, Case{022, true}, Case{0277, false}, Case{0277, true}}) {
        QFile::remove(Path());
        if (c.oldFile) {
            WriteBytes(Path(), "old");
            ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0666), 0);
        }
        ::umask(c.umask);
        const bool saved = config.SaveConfigs(Path());
        ::umask(0);
        ASSERT_TRUE(saved) << c.umask;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << "umask " << c.umask << (c.oldFile ? " over an old file" : "");
    }
    ::umask(oldMask);
    // No temporary file remains after the renames.
    EXPECT_FALSE(QFile::exists(Path() + ".tmp"));
}

TEST_F(ConfigFileTest, FailedWriteKeepsTheOldFile) {
    // Permission bits do not stop root, so these are failures nobody writes
    // through: something in the way of the temporary file, and a write that
    // stops half-way (a file size limit, as a full disk would).
    model.Options.GameName.assign(20000, 'g');
    struct Case {
        const char* name;
        std::function<bool(const QString&)> attempt; // answers what SaveConfigs answered
    };
    const Case cases[] = {
        {"folder in place of the temporary file",
         [&](const QString& path) {
             // unlink cannot remove a folder, so the exclusive open of the temporary name fails
             // and SaveConfigs must answer false.
             QDir().mkdir(path + ".tmp");
             QFile(path + ".tmp/inside").open(QIODevice::WriteOnly);
             return config.SaveConfigs(path);
         }},
        {"write cut short",
         [&](const QString& path) {
             // The child ignores SIGXFSZ and caps file size at 4096 bytes, so the 20000-byte game
             // name makes a write fail with an error instead of ending the process. The limit
             // stays in the child.
             const pid_t child = ::fork();
             if (child == 0) {
                 ::signal(SIGXFSZ, SIG_IGN);
                 const rlimit limit{4096, 4096};
                 ::setrlimit(RLIMIT_FSIZE, &limit);
                 ::_exit(config.SaveConfigs(path) ? 1 : 0);
             }
             int status = 0;
             ::waitpid(child, &status, 0);
             // Any outcome other than a clean exit 0 counts as a successful save, so a child that
             // crashed also fails the EXPECT_FALSE.
             return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
         }},
    };
    for (const Case& c : cases) {
        QTemporaryDir scratch;
        const QString path = scratch.filePath("Configs.ini");
        WriteBytes(path, "\"USER=old\"\r\n");
        EXPECT_FALSE(c.attempt(path)) << c.name;
        EXPECT_EQ(ReadBytes(path), "\"USER=old\"\r\n") << c.name;
        // Only regular files are counted, so the blocking .tmp folder of the first case does not
        // count while a stray .tmp file would.
        EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files).size(), 1) << c.name;
    }
}

// Creating the folder through a regular file fails, so the save answers false and that file keeps
// its one byte.
TEST_F(ConfigFileTest, SavingIntoAFolderBelowAFileFails) {
    WriteBytes(dir.filePath("plain"), "x");
    EXPECT_FALSE(config.SaveConfigs(dir.filePath("plain/ZOLU/Configs.ini")));
    EXPECT_EQ(ReadBytes(dir.filePath("plain")), "x");
}

// Both missing levels, a and b, are created before the file is written.
TEST_F(ConfigFileTest, SavingCreatesAMissingFolder) {
    const QString path = dir.filePath("a/b/Configs.ini");
    ASSERT_TRUE(config.SaveConfigs(path));
    EXPECT_TRUE(ReadBytes(path).starts_with("\"ZOLUSKIN="));
}

} // namespace
