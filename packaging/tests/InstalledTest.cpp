// The programs as installed: run from PREFIX/bin with nothing beside them, the
// prefix read-only (installed.sh arranges that and checks afterwards that
// nothing in it changed). PREFIX comes from ZOLU_INSTALLED; the user's folders
// from ZOLU_USER_HOME, under which each test makes its own XDG folders.
#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/net/GameSession.h"
#include "game/sound/Songs.h"
#include "game/sound/SoundEvents.h"

#include "net/tests/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace zolu {
namespace {

QString Prefix() {
    return QFileInfo(qEnvironmentVariable("ZOLU_INSTALLED")).canonicalFilePath();
}

// Processes and sockets of another program take longer than a loopback peer.
bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
    return test_support::WaitFor(done, ms);
}

// A user of the installed programs: fresh XDG folders, the offscreen window
// system, and a registry address on loopback that nobody answers.
struct User {
    QTemporaryDir home{qEnvironmentVariable("ZOLU_USER_HOME") + QStringLiteral("/user-XXXXXX")};
    QString Config() const { return home.filePath("config"); }
    QString Data() const { return home.filePath("data"); }

    // Fails the test when the script gave no copy to run.
    void Start(QProcess& program, const QString& name, const QStringList& args = {}) const {
        EXPECT_FALSE(Prefix().isEmpty()) << "ZOLU_INSTALLED names no folder";
        EXPECT_TRUE(home.isValid()) << "ZOLU_USER_HOME is no writable folder";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", Config());
        env.insert("XDG_DATA_HOME", Data());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "zolu.files.info=true");
        env.insert("ZOLU_REGISTRY", "127.0.0.1:9");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(Prefix() + QStringLiteral("/bin/") + name, args);
    }
};

class QuietUi : public ClientUi {
  public:
    void YouAreConnected() override {}
    void ReturnHere() override { returned = true; }
    void ShowError(const std::string&) override {}
    std::string PlayerName() const override { return "Ann"; }
    void AskPassword(std::string_view, PasswordAnswer answer) override { answer(std::string()); }
    void ShowMessage(BoxKind, std::string_view) override {}
    void ResetConnection() override {}
    bool returned = false;
};

TEST(Installed, DedicatedHostAdmitsAPlayerAndStopsOnSigterm) {
    User user;
    QProcess host;
    user.Start(host, "ZOLUv2", {"--dedicated", "--port", "0", "--name", "Room"});
    ASSERT_TRUE(host.waitForStarted(5000));
    std::string out;
    const auto Has = [&](const std::string& s) {
        out += host.readAllStandardOutput().toStdString();
        return out.find(s) != std::string::npos;
    };
    ASSERT_TRUE(WaitFor([&] { return Has(" port "); })) << out;
    const int port = std::stoi(out.substr(out.find(" port ") + 6));

    GameSettings settings;
    OptionsModel options;
    ManualTimers clock;
    SeededRandom random{1};
    QuietUi ui;
    GameSession ann(settings, options,
                    GameSession::Parts{.timers = clock, .random = random, .transport = {}, .ui = &ui});
    ann.Connect("127.0.0.1", static_cast<uint16_t>(port));
    ASSERT_TRUE(WaitFor([&] { return Has("join 1 Ann 127.0.0.1"); })) << out;

    ::kill(static_cast<pid_t>(host.processId()), SIGTERM);
    ASSERT_TRUE(host.waitForFinished(10000));
    out += host.readAllStandardOutput().toStdString();
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_NE(out.find("stopping on signal 15\nstopped\n"), std::string::npos) << out;
    EXPECT_TRUE(WaitFor([&] { return ui.returned; })) << "the player sees its host go";
}

TEST(Installed, GameFindsItsSoundsAndKeepsSettingsInTheUsersFolder) {
    User user;
    QProcess game;
    user.Start(game, "ZOLUv2");
    ASSERT_TRUE(game.waitForStarted(5000));
    std::string err;
    const auto Has = [&](const std::string& s) {
        err += game.readAllStandardError().toStdString();
        return err.find(s) != std::string::npos;
    };
    const QString expected = QStringLiteral("sounds: %1/share/zolu/Sounds/ %2 of %2 effects, %3 of %3 songs")
                                 .arg(Prefix())
                                 .arg(AllEffectFiles().size())
                                 .arg(kSongCount);
    ASSERT_TRUE(WaitFor([&] { return Has(expected.toStdString()); })) << err;

    // A signal closes the game as its close button does: the settings are written.
    ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
    ASSERT_TRUE(game.waitForFinished(10000));
    err += game.readAllStandardError().toStdString();
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0) << err;
    QFile configs(user.Config() + "/ZOLU/Configs.ini");
    ASSERT_TRUE(configs.open(QIODevice::ReadOnly)) << configs.fileName().toStdString() << "\n" << err;
    EXPECT_TRUE(configs.readAll().startsWith("\"ZOLUSKIN=2\"\r\n"));
    EXPECT_EQ(configs.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// The tools keep the user's files in the XDG folders too, and find what they
// ship with under the prefix.
TEST(Installed, ToolsKeepTheUsersFilesInTheUsersFolder) {
    struct Case {
        const char* program;
        const char* appears; // below the user's data folder
        QString sameAs;      // the file it must be a copy of, if any
    };
    const Case cases[] = {
        {"ZOLUSkinMaker", "ZOLU/Skins", {}},
        // ctlsetup gives its system folder the registration program from libexec/zolu.
        {"ctlsetup", "ZOLU/system/regsvr32.exe", Prefix() + "/libexec/zolu/zoluregsvr"},
    };
    for (const Case& c : cases) {
        User user;
        QProcess tool;
        user.Start(tool, c.program);
        ASSERT_TRUE(tool.waitForStarted(5000)) << c.program;
        const QString path = user.Data() + u'/' + QLatin1String(c.appears);
        EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(path); })) << c.program;
        tool.terminate();
        EXPECT_TRUE(tool.waitForFinished(10000)) << c.program;
        if (!c.sameAs.isEmpty()) {
            QFile copy(path), original(c.sameAs);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly)) << c.program;
            EXPECT_TRUE(copy.readAll() == original.readAll()) << c.program;
        }
    }
}

} // namespace
} // namespace zolu
