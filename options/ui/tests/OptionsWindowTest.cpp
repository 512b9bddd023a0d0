/*
 * Drives the real options window through Qt events while the game behind it is QuietGame, which
 * records each call it changes as a string. The message boxes are TestOptions, which stores
 * warnings and returns queued answers. The fixture builds settings, config, the controller and the
 * window as members in that order, and each test looks widgets up by object name. Checks are made
 * both on what the widgets show and on what the controller, the settings and the recorded calls
 * hold afterwards.
 */
#include "common/Text1255.h"
#include "options/ui/FilteredLineEdit.h"
#include "options/ui/Options.h"
#include "ui/ImageButton.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace {

using zolu::OptionsField;
using zolu::OptionsPanel;

// The getters return fixed answers, and each call that changes something appends one string to
// calls in order, so a test can compare the whole sequence.
struct QuietGame : zolu::OptionsTarget {
    std::vector<std::string> calls;
    int16_t GetPort() const override { return 20000; }
    void ChangePort(int16_t p) override { calls.push_back("port " + std::to_string(p)); }
    bool GetGameClosed() const override { return false; }
    void SetGameClosed(bool c) override { calls.push_back(c ? "lock" : "unlock"); }
    bool AmIHosting() const override { return true; }
    void SendToEverybody(const std::string& message) override { calls.push_back("all " + message); }
    bool RoundInProgress() const override { return false; }
    void StopTurnTimer() override {}
    void StartTurnTimer(int32_t) override {}
    void StopAutoDealTimer() override {}
    void StartAutoDealTimer(int32_t) override {}
    std::string MakeServerInfoText() const override { return "info"; }
    void OptionsClosed() override { calls.push_back("closed"); }
    void UpdateOnlineGame() override { calls.push_back("publish"); }
    void UnPostMe() override { calls.push_back("withdraw"); }
};

// The real window with its boxes answered by the test instead of the player.
class TestOptions final : public zolu::Options {
  public:
    using Options::Options;
    std::vector<std::string> warnings;
    // Each AskText takes the front answer and drops it, so a test queues at least as many answers
    // as the window will ask for.
    std::deque<std::optional<std::string>> answers;
    void ShowWarning(const std::string& text) override { warnings.push_back(text); }
    std::optional<std::string> AskText(const std::string&) override {
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

class OptionsWindow : public testing::Test {
  protected:
    zolu::GameSettings settings;
    zolu::ConfigModel config;
    QuietGame game;
    // Members are constructed in declaration order, so options receives settings, config and game
    // already built, and window receives options.
    zolu::OptionsController options{settings, config, game};
    TestOptions window{options};

    // The user name feeds the default game name that OKCorrectsAppliesAndCloses expects, "Dana's
    // Game".
    void SetUp() override { config.Lobby.UserName = "Dana"; }

    template <class T> T* Find(const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT lets a missing widget report its name and still return, which
        // leaves the null to the caller.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void Focus(QWidget* w, QEvent::Type type) {
        // The focus event is sent straight to the widget's handler, so the window does not need to
        // be active.
        QFocusEvent event(type, Qt::TabFocusReason);
        QApplication::sendEvent(w, &event);
    }
};

TEST_F(OptionsWindow, TypedAndPastedTextPassTheSameFilter) {
    struct Case {
        const char* field;
        OptionsField which;
        bool paste;
        QString in, shown;
    };
    const QString hebrew = QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD"); // shalom
    // Each case gives the input and the text the field must end with. For example, pasting "20
    // 0a01" into the port loses the space and the letter to give "20001", and typing "1234567"
    // stops at five digits. The game name keeps the Hebrew letters, the space and '!', but drops
    // the other characters.
    const Case cases[] = {
        {"PortTXT", OptionsField::Port, true, "20 0a01", "20001"},
        {"PortTXT", OptionsField::Port, false, "2x1", "21"},
        {"PortTXT", OptionsField::Port, false, "1234567", "12345"},
        {"StartCardsTXT", OptionsField::StartCards, true, "1 2 3", "12"},
        {"TimeoutTXT", OptionsField::Timeout, true, "-45", "45"},
        {"ProxyPortTXT", OptionsField::ProxyPort, true, "8080/tcp", "8080"},
        {"ProxyServerTXT", OptionsField::ProxyServer, true, "my proxy.lan", "myproxy.lan"},
        {"ProxyServerTXT", OptionsField::ProxyServer, false, "a b", "ab"},
        {"GameNameTXT", OptionsField::GameName, false, "a b", "a b"},
        {"GameNameTXT", OptionsField::GameName, true, hebrew + QString::fromUtf8(" \u65E5\u672C\u20AC!"),
         hebrew + " !"},
        {"PasswordTXT", OptionsField::Password, true, "pa\tss", "pass"},
        {"MaxPlayersTXT", OptionsField::MaxPlayers, true, "x", "x"}, // a field without a filter
    };
    options.SetBox(zolu::OptionsBox::Proxy, true); // the proxy fields take keys only then
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.in.toStdString());
        auto* edit = Find<zolu::FilteredLineEdit>(c.field);
        // Clearing through the controller starts each case from an empty field, whatever the
        // previous case left.
        options.SetText(c.which, "");
        if (c.paste) {
            QApplication::clipboard()->setText(c.in);
            edit->paste();
        } else {
            QTest::keyClicks(edit, c.in);
        }
        EXPECT_EQ(edit->text(), c.shown);
        // The controller must hold the shown text in its wire form, which shows that the filtered
        // value, not the raw input, reached the model.
        EXPECT_EQ(options.Text(c.which), zolu::ToWire(c.shown));
    }
}

TEST_F(OptionsWindow, PasswordShowsOnlyWhileEdited) {
    auto* password = Find<zolu::FilteredLineEdit>("PasswordTXT");
    options.SetText(OptionsField::Password, "secret");
    // Once text is set, the field starts masked until it gets focus.
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    Focus(password, QEvent::FocusIn);
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    Focus(password, QEvent::FocusOut);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // Switching the echo mode back and forth leaves the text itself unchanged.
    EXPECT_EQ(password->text(), "secret");
}

TEST_F(OptionsWindow, ClicksOnEmptyListsChangeNothing) {
    options.Open(OptionsPanel::Game, "Game Options");
    auto* ipList = Find<QListWidget>("IPList");
    QApplication::clipboard()->setText("untouched");
    // On an empty list, neither a click nor a double-click may touch the clipboard.
    QTest::mouseClick(ipList->viewport(), Qt::LeftButton);
    QTest::mouseDClick(ipList->viewport(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "untouched");

    options.SetIPList({"192.168.1.20", "10.0.0.5"});
    // A click below the last entry still selects and copies the first entry, as the two
    // expectations after it require.
    QTest::mouseClick(ipList->viewport(), Qt::LeftButton, {}, QPoint(60, 60)); // below the entries
    EXPECT_EQ(QApplication::clipboard()->text(), "192.168.1.20");
    EXPECT_EQ(ipList->currentRow(), 0);

    // The ban list is opened empty, so the first remove has nothing to act on and the list stays
    // empty.
    options.BanListCMD();
    QTest::mouseClick(Find<QPushButton>("RemoveBanCMD"), Qt::LeftButton);
    EXPECT_TRUE(options.BanEntries().empty());
    // The first answer has only three parts and is refused with one warning; the second is
    // accepted as the only entry.
    window.answers = {std::string("1.2.3"), std::string("1.2.3.4")};
    QTest::mouseClick(Find<QPushButton>("AddBanCMD"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("AddBanCMD"), Qt::LeftButton);
    EXPECT_EQ(window.warnings, std::vector<std::string>{"Invalid IP Address"});
    auto* bans = Find<QListWidget>("BanList");
    ASSERT_EQ(bans->count(), 1);
    EXPECT_EQ(bans->item(0)->text(), "1.2.3.4");
    QTest::mouseClick(Find<QPushButton>("RemoveBanCMD"), Qt::LeftButton); // nothing selected
    EXPECT_EQ(bans->count(), 1);
    bans->setCurrentRow(0);
    QTest::mouseClick(Find<QPushButton>("RemoveBanCMD"), Qt::LeftButton);
    EXPECT_EQ(bans->count(), 0);
}

TEST_F(OptionsWindow, OKCorrectsAppliesAndCloses) {
    options.Open(OptionsPanel::Connection, "Connection Options");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Find<QLabel>("Caption")->text(), "Connection Options");
    EXPECT_EQ(Find<QLineEdit>("GameNameTXT")->text(), "Dana's Game");

    auto* port = Find<QLineEdit>("PortTXT");
    auto* ok = Find<zolu::ImageButton>("OKCMD");
    port->selectAll();
    // 32767 disables OK; replacing the last digit gives 32766, which enables OK again.
    QTest::keyClicks(port, "32767");
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClick(port, Qt::Key_Backspace);
    QTest::keyClicks(port, "6");
    EXPECT_TRUE(ok->isEnabled());

    auto* maxPlayers = Find<QLineEdit>("MaxPlayersTXT");
    maxPlayers->selectAll();
    QTest::keyClicks(maxPlayers, "9");
    // Nine players is over the limit, so OK lowers the value to 8 with a warning, writes it to
    // both the field and the settings, and then closes the window.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(window.warnings, std::vector<std::string>{"Max Players is set to 8 (It's the maximum)"});
    EXPECT_EQ(maxPlayers->text(), "8");
    EXPECT_EQ(settings.MaxPlayers, 8);
    EXPECT_FALSE(window.isVisible());
    // Expected order: the port change, the unlock, the close notice, then the server info sent to
    // everyone and the online listing updated.
    EXPECT_EQ(game.calls,
              (std::vector<std::string>{"port 32766", "unlock", "closed", "all [GAMEINFO]info", "publish"}));
}

TEST_F(OptionsWindow, CloseButtonCancels) {
    options.Open(OptionsPanel::Game, "Game Options");
    // The close button only reports the window closed: no setting is applied, and nothing is sent
    // or published.
    QTest::mouseClick(Find<zolu::ImageButton>("XButton"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(game.calls, std::vector<std::string>{"closed"});
}

// Every panel in both looks fits the one window size: no control is cut off.
TEST_F(OptionsWindow, EveryPanelFitsInBothLooks) {
    options.SetIPList({"192.168.1.20", "10.0.0.5"});
    options.AddBannedIP("203.0.113.9");
    options.AddBannedIP("198.51.100.23");
    options.Open(OptionsPanel::Game, "Game Options");
    // The size after the first Open is the reference for every panel in both looks.
    const QSize size = window.size();
    // When ZOLU_SHOTS_DIR is set, each panel in each look is also saved there as a PNG.
    const QString shots = qEnvironmentVariable("ZOLU_SHOTS_DIR");
    const struct {
        OptionsPanel panel;
        const char* name;
    } panels[] = {{OptionsPanel::Game, "game"},
                  {OptionsPanel::Connection, "connection"},
                  {OptionsPanel::Proxy, "proxy"},
                  {OptionsPanel::BanList, "banlist"}};
    for (int look : {1, 2}) {
        window.SetLook(look);
        for (const auto& p : panels) {
            SCOPED_TRACE(std::string(p.name) + " look " + std::to_string(look));
            options.ShowPanel(p.panel);
            // Pending events are processed so that layout changes from the panel switch take
            // effect before sizes are read.
            QApplication::processEvents();
            EXPECT_EQ(window.size(), size);
            QWidget* page = Find<QStackedWidget>("Panels")->currentWidget();
            for (QWidget* child : page->findChildren<QWidget*>()) {
                // Hidden children and top-level ones are skipped; only what shows inside the
                // window is measured.
                if (!child->isVisibleTo(&window) || child->parentWidget() == nullptr) continue;
                const QRect inWindow(child->mapTo(&window, QPoint(0, 0)), child->size());
                EXPECT_TRUE(window.rect().contains(inWindow)) << child->objectName().toStdString();
                // Captions are not cut short.
                if (qobject_cast<QAbstractButton*>(child) ||
                    (qobject_cast<QLabel*>(child) && !static_cast<QLabel*>(child)->wordWrap())) {
                    // A button, or a label without word wrap, that is narrower than its size hint
                    // would show a clipped caption.
                    EXPECT_GE(child->width(), child->sizeHint().width()) << child->objectName().toStdString();
                }
            }
            const QImage image = window.grab().toImage();
            EXPECT_EQ(image.size(), size);
            if (!shots.isEmpty())
                image.save(
                    QDir(shots).filePath(QStringLiteral("options-%1-look%2.png").arg(p.name).arg(look)));
        }
    }
}

} // namespace

// This test sits outside the anonymous namespace but uses the same fixture.
TEST_F(OptionsWindow, TheBotLevelChoiceShowsAndSetsTheStoredLevel) {
    config.Options.BotLevel = 2;
    options.Open(OptionsPanel::Game, "Options");
    auto* level = Find<QComboBox>("BotLevelCMB");
    ASSERT_NE(level, nullptr);
    // Stored level 2 is the third of three entries and shows as Hard.
    EXPECT_EQ(level->currentText(), "Hard");
    EXPECT_EQ(level->count(), 3);
    level->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, so the test emits it as a player's pick
    // would.
    emit level->activated(0);
    EXPECT_EQ(config.Options.BotLevel, 0);
    EXPECT_EQ(options.BotLevelChoice(), 0);
}
