/*
 * Tests for the frameless window, the message boxes and the painted window art, driven by mouse
 * events built by hand and delivered with QApplication::sendEvent. The Window fixture gives each
 * test a shown 320 x 200 window at (100, 100) with a close button, a minimise button and a label.
 * The drag tests replay a press, a move and a release, then compare how far the window moved. The
 * message tests check title, icon, text and text format for each kind, and the art tests check
 * picture sizes in both looks.
 */
#include "ui/FramelessWindow.h"
#include "ui/ImageButton.h"
#include "ui/Messages.h"
#include "ui/WindowArt.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace zolu;

namespace {

// The event carries both the local point and its global position, worked out from where the target
// really is, so code reading either one sees the same place.
void Mouse(QWidget& target, QEvent::Type type, QPoint local, Qt::MouseButton which, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(local), QPointF(target.mapToGlobal(local)), which, held, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// Press and release happen at the button's centre, so both fall inside it.
void ClickOn(ImageButton& button) {
    const QPoint at(button.width() / 2, button.height() / 2);
    Mouse(button, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(button, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

class Window : public testing::Test {
  protected:
    // Each test gets a fresh window, already shown, so positions mapped to the screen and the
    // minimised state behave as they do in a real window.
    void SetUp() override {
        window.resize(320, 200);
        window.move(100, 100);
        close = window.AddCloseButton(QStringLiteral("XButton"));
        minimise = window.AddMinimiseButton(QStringLiteral("MinButton2"));
        // Labels on the background are background too: they pass presses on.
        label = new QLabel(QStringLiteral("Status"), &window);
        label->setGeometry(20, 150, 100, 20);
        window.show();
    }

    FramelessWindow window;
    ImageButton* close = nullptr;
    ImageButton* minimise = nullptr;
    QLabel* label = nullptr;
};

TEST_F(Window, HasNoSystemTitleBar) {
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.isWindow());
}

struct Drag {
    const char* name;
    bool onLabel; // pressed on a label instead of the bare background
    Qt::MouseButton button;
    QPoint expectedMove;
};

// Gives each parameterised drag case its own name in failure output.
void PrintTo(const Drag& d, std::ostream* os) {
    *os << d.name;
}

class WindowDrag : public Window, public testing::WithParamInterface<Drag> {};

// Each case replays one press, move and release and checks the resulting displacement.
TEST_P(WindowDrag, LeftPressOnTheBackgroundDragsTheWindow) {
    const Drag d = GetParam();
    const QPoint start = window.pos();
    const QPoint pressAt(60, 90);

    // A press on a label reaches the window as a press on its background.
    QWidget& target = d.onLabel ? static_cast<QWidget&>(*label) : window;
    // On the label the press point is local to the label, so its global position comes from the
    // label's mapping. The move and release then go to the window, as they do once a drag is under
    // way.
    const QPoint local = d.onLabel ? QPoint(5, 5) : pressAt;
    const QPoint global = target.mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), d.button, d.button,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &press);

    // The pointer moves 50 right and 30 down; a left drag should carry the window from (100, 100)
    // to (150, 130), while the right-button case expects no movement.
    const QPoint to = global + QPoint(50, 30);
    QMouseEvent move(QEvent::MouseMove, QPointF(window.mapFromGlobal(to)), QPointF(to), Qt::NoButton,
                     d.button, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(window.mapFromGlobal(to)), QPointF(to), d.button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
    EXPECT_EQ(window.pos() - start, d.expectedMove);
    EXPECT_FALSE(window.IsDragging());

    // After the release, moving the pointer moves nothing.
    const QPoint later = window.pos();
    const QPoint away = to + QPoint(40, 40);
    QMouseEvent stray(QEvent::MouseMove, QPointF(window.mapFromGlobal(away)), QPointF(away), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &stray);
    EXPECT_EQ(window.pos(), later);
}

// The third argument turns each case's name into the test name.
INSTANTIATE_TEST_SUITE_P(Presses, WindowDrag,
                         testing::Values(Drag{"LeftOnBackground", false, Qt::LeftButton, QPoint(50, 30)},
                                         Drag{"LeftOnLabel", true, Qt::LeftButton, QPoint(50, 30)},
                                         Drag{"RightDoesNotDrag", false, Qt::RightButton, QPoint(0, 0)}),
                         [](const testing::TestParamInfo<Drag>& info) {
                             return std::string(info.param.name);
                         });

// The left button is still held during the move, so only the place of the press can keep the
// window from moving.
TEST_F(Window, PressOnAButtonDoesNotDrag) {
    const QPoint start = window.pos();
    Mouse(*close, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    Mouse(window, QEvent::MouseMove, QPoint(200, 150), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window.pos(), start);
    EXPECT_FALSE(window.IsDragging());
}

TEST_F(Window, TitleButtonsSitTopRightAndDoTheirJobs) {
    // The close button's right edge sits 9 pixels in from the window's right edge; checking again
    // after the resize to 400 shows it follows the width.
    EXPECT_EQ(close->geometry().right(), window.width() - 9);
    EXPECT_LT(minimise->geometry().right(), close->geometry().left());
    EXPECT_EQ(close->size(), QSize(21, 21));

    window.resize(400, 200);
    EXPECT_EQ(close->geometry().right(), 400 - 9);

    int closes = 0;
    QObject::connect(close, &ImageButton::Click, [&] { ++closes; });
    ClickOn(*close);
    EXPECT_EQ(closes, 1);
    // The Click signal fires once, but the window stays visible, because closing is left to
    // whoever connects to the signal.
    EXPECT_TRUE(window.isVisible()) << "closing is left to the window";

    ClickOn(*minimise);
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
}

struct Message {
    MessageKind kind;
    // Bytes fed to ShowZoluMessage; each case gives the UTF-8 text the box should show after
    // conversion.
    const char* text1255;
    QMessageBox::Icon icon;
    const char* expectedUtf8;
};

void PrintTo(const Message& m, std::ostream* os) {
    *os << (m.kind == MessageKind::Refusal ? "Refusal" : m.kind == MessageKind::Error ? "Error" : "Notice");
}

class ZoluMessages : public testing::TestWithParam<Message> {};

// In the Notice case the "<b>" must appear literally, which the plain text format guarantees.
TEST_P(ZoluMessages, AreTitledZoluWithTheKindsIconAndTheTextConverted) {
    QWidget parent;
    QMessageBox* box = ShowZoluMessage(&parent, GetParam().kind, GetParam().text1255);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible()) << "shown without waiting for the player";
    EXPECT_EQ(box->windowTitle(), QStringLiteral("ZOLU"));
    EXPECT_EQ(box->icon(), GetParam().icon);
    EXPECT_EQ(box->text(), QString::fromUtf8(GetParam().expectedUtf8));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    box->close();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZoluMessages,
                         testing::Values(Message{MessageKind::Refusal, "Name is too short",
                                                 QMessageBox::Warning, "Name is too short"},
                                         Message{MessageKind::Notice, "\xF9\xEC\xE5\xED <b>",
                                                 QMessageBox::Information, "שלום <b>"},
                                         Message{MessageKind::Error, "Connection Error",
                                                 QMessageBox::Critical, "Connection Error"}));

TEST(WindowArt, PicturesHaveTheirSizesInBothLooks) {
    for (int look : {1, 2}) {
        const art::ButtonPictures b = art::TextButton(look, QStringLiteral("Host"), QSize(90, 28));
        for (const QPixmap* pic : {&b.up, &b.down, &b.dis})
            EXPECT_EQ(pic->size(), QSize(90, 28)) << look;
        // The pressed and disabled pictures must differ from the normal one, not just match it in
        // size.
        EXPECT_NE(b.up.toImage(), b.down.toImage());
        EXPECT_NE(b.up.toImage(), b.dis.toImage());
        EXPECT_EQ(art::CloseButton(look).up.size(), QSize(21, 21));
        EXPECT_EQ(art::WindowBackground(look, QSize(200, 120), QStringLiteral("T")).size(), QSize(200, 120));
    }
    EXPECT_EQ(art::SplashPicture(1).size(), QSize(300, 400));
    EXPECT_EQ(art::SplashPicture(2).size(), QSize(425, 227));
    EXPECT_EQ(art::GameOverPicture().size(), QSize(75, 100));
    // The two looks are different pictures.
    EXPECT_NE(art::TextButton(1, QStringLiteral("Host")).up.toImage(),
              art::TextButton(2, QStringLiteral("Host")).up.toImage());
}

} // namespace
