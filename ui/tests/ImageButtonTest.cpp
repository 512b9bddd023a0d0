/*
 * Checks ImageButton by sending it real mouse events and enable changes, then comparing both the
 * picture it reports and the colour it actually paints at its centre. Each picture is a single
 * solid colour, so one sampled pixel shows which of the three pictures was drawn. A parameterised
 * suite replays step sequences, each step carrying the state expected right after it, and counts
 * Click signals over the whole sequence. A second fixture covers sizing, disabling through the
 * parent, copying picture sets between buttons and the fill colour behind transparent pictures.
 */
#include "ui/ImageButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <vector>

using zolu::ImageButton;
using Shown = ImageButton::Shown;

namespace {

// A uniform fill means any pixel of the picture identifies it, which is what Painted relies on.
QPixmap Solid(QSize size, QColor colour) {
    QPixmap pic(size);
    pic.fill(colour);
    return pic;
}

// The three colours must differ from each other, or Painted could not tell the pictures apart.
const QColor kUp(10, 200, 10);
const QColor kDown(200, 10, 10);
const QColor kDis(90, 90, 90);

// What the control actually paints at its centre.
QColor Painted(ImageButton& button) {
    // grab renders the widget into a pixmap; for a 100x30 button the centre sampled is (50, 15).
    const QImage img = button.grab().toImage();
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

// Up breaks out to the shared return, so every enumerator yields a colour.
QColor ColourOf(Shown shown) {
    switch (shown) {
    case Shown::Down:
        return kDown;
    case Shown::Dis:
        return kDis;
    case Shown::Up:
        break;
    }
    return kUp;
}

// Each Op is one input: a left or right press, a drag out of or back into the button, a release
// inside or outside, or a change of enabled state.
enum class Op { Press, PressRight, MoveOut, MoveIn, Release, ReleaseOut, ReleaseRight, Disable, Enable };

struct Step {
    Op op;
    Shown after;
};

// name becomes the test's suffix through the naming lambda; clicks is the expected total for the
// whole sequence.
struct Case {
    const char* name;
    std::vector<Step> steps;
    int clicks;
};

// Lets GoogleTest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

void Send(ImageButton& button, Op op) {
    // inside is the centre; outside lies 20 px beyond the bottom-right corner, for example (120,
    // 50) on a 100x30 button.
    const QPointF inside(button.width() / 2.0, button.height() / 2.0);
    const QPointF outside(button.width() + 20.0, button.height() + 20.0);
    // sendEvent delivers synchronously, so the button's state has already changed when Send
    // returns and the check can follow at once.
    auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButton which, Qt::MouseButtons held) {
        QMouseEvent event(type, at, button.mapToGlobal(at), which, held, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    };
    switch (op) {
    case Op::Press:
        mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        break;
    case Op::PressRight:
        mouse(QEvent::MouseButtonPress, inside, Qt::RightButton, Qt::RightButton);
        break;
    case Op::MoveOut:
        // A move names no changed button but reports the left button as still held, as during a
        // drag.
        mouse(QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton);
        break;
    case Op::MoveIn:
        mouse(QEvent::MouseMove, inside, Qt::NoButton, Qt::LeftButton);
        break;
    case Op::Release:
        // On release the left button is the one that changed and no button remains held.
        mouse(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
        break;
    case Op::ReleaseOut:
        mouse(QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
        break;
    case Op::ReleaseRight:
        mouse(QEvent::MouseButtonRelease, inside, Qt::RightButton, Qt::NoButton);
        break;
    // Enabling goes through the button's own SetEnabled rather than through the mouse.
    case Op::Disable:
        button.SetEnabled(false);
        break;
    case Op::Enable:
        button.SetEnabled(true);
        break;
    }
}

class ImageButtonPress : public testing::TestWithParam<Case> {};

// Both the reported state and the painted colour are checked after every step, with the step index
// in the failure message.
TEST_P(ImageButtonPress, ShowsThePictureOfEachMomentAndClicksOnlyWhenReleasedInside) {
    ImageButton button;
    button.SetPictures(Solid({100, 30}, kUp), Solid({100, 30}, kDown), Solid({100, 30}, kDis));
    button.show();
    int clicks = 0;
    // Every Click emission is counted; the total is only compared once the sequence ends.
    QObject::connect(&button, &ImageButton::Click, [&] { ++clicks; });

    int n = 0;
    for (const Step& step : GetParam().steps) {
        Send(button, step.op);
        EXPECT_EQ(button.ShownPicture(), step.after) << "step " << n;
        EXPECT_EQ(Painted(button), ColourOf(step.after)) << "step " << n;
        ++n;
    }
    EXPECT_EQ(clicks, GetParam().clicks);
}

// The cases expect a click only for a left press followed by a release inside; dragging out shows
// Up and dragging back shows Down; the right button shows Down but never clicks; disabling shows
// Dis at once and drops a held press, so re-enabling shows Up and the later release does not
// click.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ImageButtonPress,
    testing::Values(Case{"ClickInside", {{Op::Press, Shown::Down}, {Op::Release, Shown::Up}}, 1},
                    Case{"TwoClicks",
                         {{Op::Press, Shown::Down},
                          {Op::Release, Shown::Up},
                          {Op::Press, Shown::Down},
                          {Op::Release, Shown::Up}},
                         2},
                    Case{"ReleasedOutside", {{Op::Press, Shown::Down}, {Op::ReleaseOut, Shown::Up}}, 0},
                    Case{"LeaveThenRelease",
                         {{Op::Press, Shown::Down}, {Op::MoveOut, Shown::Up}, {Op::ReleaseOut, Shown::Up}},
                         0},
                    Case{"LeaveAndComeBack",
                         {{Op::Press, Shown::Down},
                          {Op::MoveOut, Shown::Up},
                          {Op::MoveIn, Shown::Down},
                          {Op::Release, Shown::Up}},
                         1},
                    Case{"RightButtonPressesButDoesNotClick",
                         {{Op::PressRight, Shown::Down}, {Op::ReleaseRight, Shown::Up}},
                         0},
                    Case{"DisabledIgnoresTheMouse",
                         {{Op::Disable, Shown::Dis}, {Op::Press, Shown::Dis}, {Op::Release, Shown::Dis}},
                         0},
                    Case{"DisabledWhileHeldShowsDisAtOnce",
                         {{Op::Press, Shown::Down}, {Op::Disable, Shown::Dis}, {Op::Release, Shown::Dis}},
                         0},
                    Case{"ReEnabledAfterAnInterruptedPress",
                         {{Op::Press, Shown::Down},
                          {Op::Disable, Shown::Dis},
                          {Op::Enable, Shown::Up},
                          {Op::Release, Shown::Up}},
                         0},
                    Case{"ReEnabledClicksAgain",
                         {{Op::Disable, Shown::Dis},
                          {Op::Enable, Shown::Up},
                          {Op::Press, Shown::Down},
                          {Op::Release, Shown::Up}},
                         1}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class ImageButtonLook : public testing::Test {};

// The size follows the up picture while enabled and the disabled picture while disabled; the
// 120x40 down picture is never applied.
TEST_F(ImageButtonLook, TakesTheSizeOfTheRestingPicture) {
    ImageButton button;
    button.SetPicUp(Solid({100, 30}, kUp));
    button.SetPicDown(Solid({120, 40}, kDown));
    button.SetPicDis(Solid({80, 20}, kDis));
    EXPECT_EQ(button.size(), QSize(100, 30));
    button.SetEnabled(false);
    EXPECT_EQ(button.size(), QSize(80, 20));
    button.SetEnabled(true);
    EXPECT_EQ(button.size(), QSize(100, 30));
    // A new up picture applies at once.
    button.SetPicUp(Solid({64, 64}, kUp));
    EXPECT_EQ(button.size(), QSize(64, 64));
}

TEST_F(ImageButtonLook, DisabledParentDisablesTheButton) {
    QWidget parent;
    // The parent owns the button and destroys it, so no delete is needed.
    auto* button = new ImageButton(&parent);
    button->SetPictures(Solid({50, 20}, kUp), Solid({50, 20}, kDown), Solid({50, 20}, kDis));
    // Only the parent is disabled; the button must follow it without its own SetEnabled being
    // called.
    parent.setEnabled(false);
    EXPECT_EQ(button->ShownPicture(), Shown::Dis);
    EXPECT_EQ(Painted(*button), kDis);
}

// SetPics copies all three pictures, including the null disabled one, over the destination's, and
// the size follows the copied up picture.
TEST_F(ImageButtonLook, CopiesPictureSetsBetweenButtons) {
    ImageButton source;
    source.SetPicUp(Solid({40, 20}, kUp));
    source.SetPicDown(Solid({40, 20}, kDown)); // no disabled picture
    ImageButton destination;
    // Black placeholders show that every picture is overwritten, the null one as well.
    destination.SetPictures(Solid({10, 10}, Qt::black), Solid({10, 10}, Qt::black),
                            Solid({10, 10}, Qt::black));

    ImageButton::SetPics(destination, source);
    EXPECT_EQ(destination.PicUp().toImage(), source.PicUp().toImage());
    EXPECT_EQ(destination.PicDown().toImage(), source.PicDown().toImage());
    EXPECT_TRUE(destination.PicDis().isNull());
    EXPECT_EQ(destination.size(), QSize(40, 20));

    ImageButton single;
    // SetPicDown copies just the down picture and leaves the others null.
    ImageButton::SetPicDown(single, source);
    EXPECT_TRUE(single.PicUp().isNull());
    EXPECT_EQ(single.PicDown().toImage(), source.PicDown().toImage());
}

// A fully transparent 30x30 picture lets the button's colour show through at the centre.
TEST_F(ImageButtonLook, ColourFillsBehindTransparentPictures) {
    QPixmap clear(30, 30);
    clear.fill(Qt::transparent);
    ImageButton button;
    button.SetPicUp(clear);
    button.SetColor(QColor(0, 0, 255));
    EXPECT_EQ(Painted(button), QColor(0, 0, 255));
}

} // namespace
