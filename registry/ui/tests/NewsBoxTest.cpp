// The news box: its states, plain text only, and which addresses its two web
// buttons are willing to hand to the desktop.
#include "TestSupport.h"

#include "common/Text1255.h"
#include "registry/ui/NewsBox.h"
#include "registry/ui/SearchPanel.h"
#include "ui/ImageButton.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zolu {
namespace {

using namespace std::chrono_literals;

// What the box shows of itself, compared as one value.
struct Shown {
    // Each web button is recorded as visible and enabled. The two gathering labels share one flag
    // because Look checks that they agree.
    QString text;
    bool page, pageEnabled, forum, forumEnabled, reload, reloadEnabled, gathering;
    // The defaulted comparison lets one EXPECT_EQ compare the whole state.
    bool operator==(const Shown&) const = default;
};
// The printer lets gtest show both states field by field when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "text=\"" << s.text.toStdString() << "\" page=" << s.page << "/" << s.pageEnabled
               << " forum=" << s.forum << "/" << s.forumEnabled << " reload=" << s.reload << "/"
               << s.reloadEnabled << " gathering=" << s.gathering;
}
Shown Look(const NewsBox& box) {
    EXPECT_EQ(box.PageGathering()->isVisibleTo(&box), box.ForumGathering()->isVisibleTo(&box));
    return {box.NewsTXT()->toPlainText(),   box.ZOLUPAGECMD()->isVisibleTo(&box),
            box.ZOLUPAGECMD()->Enabled(),   box.ZOLUFORUMCMD()->isVisibleTo(&box),
            box.ZOLUFORUMCMD()->Enabled(),  box.ReloadNewsCMD()->isVisibleTo(&box),
            box.ReloadNewsCMD()->Enabled(), box.PageGathering()->isVisibleTo(&box)};
}

// The constant's CR LF shows as a single newline in the plain text edit.
const QString kErrorText =
    "Error: Could not retrieve the news\nIf you're behind a fire wall or a proxy server, "
    "then go to the Proxy Settings in the Options menu.";

// The steps run in order on one box, and the request count is cumulative. ReloadNews and the
// reload button each emit LoadNewsRequested once, while NewsError and ShowNews emit nothing.
TEST(NewsBoxTest, ReloadErrorAndNewsStates) {
    std::vector<QUrl> opened;
    NewsBox box(nullptr, [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    box.resize(420, 220);
    box.show();
    QSignalSpy requests(&box, &NewsBox::LoadNewsRequested);

    // Markup and entities stay as typed; CR LF ends lines; Hebrew survives.
    const std::string text =
        test::Wire("חדשות") + "\r\n<b>bold</b> &amp; <a href=\"file:///etc/passwd\">click</a>\r\n<img src=x>";
    // What is expected on screen: the markup kept as typed, with each CR LF shown as a newline.
    const QString shownText = QString::fromUtf8("חדשות") +
                              "\n<b>bold</b> &amp; <a href=\"file:///etc/passwd\">click</a>\n<img src=x>";

    struct Step {
        const char* what;
        std::function<void()> act;
        Shown shown;
        int requests;
    } const steps[] = {
        {"reload",
         [&] { box.ReloadNews(); },
         {"Connecting to server...", false, true, false, true, false, false, true},
         1},
        {"error", [&] { box.NewsError(); }, {kErrorText, true, false, true, false, true, true, false}, 1},
        {"the reload button",
         [&] { QTest::mouseClick(box.ReloadNewsCMD(), Qt::LeftButton); },
         {"Connecting to server...", false, true, false, true, false, false, true},
         2},
        {"news with both addresses",
         [&] {
             // With both addresses web ones, both buttons are enabled, and the reload button and
             // gathering pictures are hidden.
             box.ShowNews({"http://zolu.example/", "https://zolu.example/f", text});
         },
         {shownText, true, true, true, true, false, false, false},
         2},
        {"news without addresses",
         [&] {
             // Empty addresses leave both buttons visible but disabled.
             box.ShowNews({"", "", "Quiet week."});
         },
         {"Quiet week.", true, false, true, false, false, false, false},
         2},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(Look(box), step.shown) << step.what;
        EXPECT_EQ(requests.count(), step.requests) << step.what;
    }
    EXPECT_TRUE(box.NewsTXT()->isReadOnly());
    // No step clicks a web button, so the opener is never called.
    EXPECT_TRUE(opened.empty());
}

TEST(NewsBoxTest, OnlyWebAddressesAreOpenedInTheBrowser) {
    struct Case {
        const char* address;
        bool opens;
    } const cases[] = {
        {"http://zolu.example/", true},
        {"https://zolu.example/forum/index.php?t=1&s=2", true},
        {"HTTP://Zolu.Example:8080/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://zolu.example/", false},
        {"mailto:someone@zolu.example", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"C:\\Windows\\system32\\calc.exe", false},
        {"/usr/bin/xterm", false},
        {"zolu.example", false},
        {"http://zolu example/", false},
        {"http://zolu.example/\r\nrm -rf ~", false},
        {"http://zolu.example/\xE0", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        std::vector<QUrl> opened;
        // A fresh box per case keeps opened limited to that case's calls.
        NewsBox box(nullptr, [&](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        box.show();
        // ShowNews hands the same address to both buttons.
        box.ShowNews({c.address, c.address, "news"});
        EXPECT_EQ(box.ZOLUPAGECMD()->Enabled(), c.opens);
        EXPECT_EQ(box.ZOLUFORUMCMD()->Enabled(), c.opens);
        // Even past the disabled buttons (the lobby may hand an address in
        // directly), nothing but a web address reaches the desktop.
        box.SetZOLUPAGEaddress(c.address);
        box.SetZOLUForumaddress(c.address);
        box.OpenPage();
        box.OpenForum();
        QTest::mouseClick(box.ZOLUPAGECMD(), Qt::LeftButton);
        if (c.opens) {
            ASSERT_EQ(opened.size(), 3u);
            for (const QUrl& url : opened) {
                EXPECT_EQ(url.toString(QUrl::FullyEncoded).toLower().toStdString(),
                          QString(c.address).toLower().toStdString());
                EXPECT_TRUE(url.scheme().toLower() == "http" || url.scheme().toLower() == "https");
            }
        } else {
            EXPECT_TRUE(opened.empty());
        }
        // A rejected address produces no message box; only a failed opener call is reported.
        EXPECT_TRUE(box.findChildren<QMessageBox*>().isEmpty());
    }
}

// The page button's box is titled "ZOLU", the forum button's carries the
// program's own title; both show the error icon.
TEST(NewsBoxTest, ABrowserThatCannotStartIsReported) {
    // The display name is set so that the forum box's title can be told apart from the page box's,
    // and it is cleared at the end.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ZOLU program"));
    NewsBox box(nullptr, [](const QUrl&) { return false; });
    box.show();
    box.ShowNews({"http://zolu.example/", "http://zolu.example/forum", "news"});
    const struct {
        ImageButton* button;
        QString title;
    } cases[] = {{box.ZOLUPAGECMD(), QStringLiteral("ZOLU")},
                 {box.ZOLUFORUMCMD(), QStringLiteral("ZOLU program")}};
    for (const auto& c : cases) {
        QTest::mouseClick(c.button, Qt::LeftButton);
        const auto boxes = box.findChildren<QMessageBox*>();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0]->windowTitle(), c.title);
        EXPECT_EQ(boxes[0]->text(), "Can't launch browser");
        EXPECT_EQ(boxes[0]->icon(), QMessageBox::Critical);
        boxes[0]->close();
        // Closing the box and then flushing deferred deletions clears it away before the next
        // click, which again expects exactly one box.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QGuiApplication::setApplicationDisplayName(QString());
}

// The panel hands the news client's results to its box, and the box's reload
// button asks the client again, over a real socket.
TEST(NewsBoxTest, ReloadAfterAFailureFetchesTheNewsAgain) {
    // The replies are served in order. A 404 first gives the error state; then a 200 gives a first
    // line, a page address padded with spaces, a file address for the forum, and two news lines.
    test::FakeWebServer server;
    server.SetReplies({{"HTTP/1.1 404 Not Found\r\n\r\nnothing here"},
                       {"HTTP/1.1 200 OK\r\n\r\nZOLUv2\r\n  http://zolu.example/  \r\nfile:///etc/passwd\r\n"
                        "Line one\r\nLine two\r\n"}});
    RegistryEndpoint endpoint;
    endpoint.ServerHost = "127.0.0.1";
    endpoint.Port = server.Port();
    SearchPanel panel(endpoint);
    NewsBox box(nullptr, [](const QUrl&) { return true; });
    panel.AttachNewsBox(box);
    box.show();

    box.ReloadNews();
    ASSERT_TRUE(test::WaitFor([&] { return box.NewsTXT()->toPlainText() == kErrorText; }, 5s));
    ASSERT_TRUE(box.ReloadNewsCMD()->isVisibleTo(&box));
    QTest::mouseClick(box.ReloadNewsCMD(), Qt::LeftButton);
    ASSERT_TRUE(test::WaitFor([&] { return box.NewsTXT()->toPlainText().startsWith("Line one"); }, 5s));
    EXPECT_EQ(box.NewsTXT()->toPlainText(), "Line one\nLine two\n");
    // The spaces around the page address are trimmed, while the file address for the forum is
    // refused, leaving it empty and its button disabled.
    EXPECT_EQ(box.PageAddress(), "http://zolu.example/");
    EXPECT_TRUE(box.ZOLUPAGECMD()->Enabled());
    EXPECT_EQ(box.ForumAddress(), "");
    EXPECT_FALSE(box.ZOLUFORUMCMD()->Enabled());
    // The reload asks for the same file as the first attempt.
    EXPECT_EQ(server.Targets(),
              (std::vector<std::string>{"/zoluforum/zolu/newsx.txt", "/zoluforum/zolu/newsx.txt"}));
}

} // namespace
} // namespace zolu
