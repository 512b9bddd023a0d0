// The chat's writing direction: the captions of look 1 and the buttons of
// look 2 switch it, and the attached chat fields follow.
#include "game/menus/ui/ChatDirection.h"
#include "ui/ImageButton.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <ostream>

namespace zolu {
namespace {

// The four controls a case can click: the two captions shown in look 1 and the two buttons shown
// in look 2; the switch in the test maps each one to its accessor on ChatDirection.
enum class Control { LeftToRight, RightToLeft2, ChangeENG, ChangeHBR };

// One case: the look set before the fields are attached, the direction set before the click, the
// control clicked, and the direction expected after the click.
struct DirectionCase {
    const char* name;
    int look;
    Qt::LayoutDirection before;
    Control clicked;
    Qt::LayoutDirection after;
};

// GoogleTest prints a failing parameter through this, so a case is reported by its name instead of
// its raw bytes.
std::ostream& operator<<(std::ostream& out, const DirectionCase& c) {
    return out << c.name;
}

// The last case clicks the right-to-left button while already right to left, so the signal spy
// must count no DirectionChanged at all.
const DirectionCase kCases[] = {
    {"caption to right to left", 1, Qt::LeftToRight, Control::RightToLeft2, Qt::RightToLeft},
    {"caption back to left to right", 1, Qt::RightToLeft, Control::LeftToRight, Qt::LeftToRight},
    {"HBR button", 2, Qt::LeftToRight, Control::ChangeHBR, Qt::RightToLeft},
    {"ENG button", 2, Qt::RightToLeft, Control::ChangeENG, Qt::LeftToRight},
    {"HBR twice stays", 2, Qt::RightToLeft, Control::ChangeHBR, Qt::RightToLeft},
};

class DirectionSwitch : public testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionSwitch, ChatFollows) {
    const DirectionCase& c = GetParam();
    // The parent owns both chat fields and the ChatDirection, so all of them are deleted with it
    // when the test ends.
    QWidget table;
    auto* chatTXT = new QTextEdit(&table);
    // The text is written before the switch so that the last check can see lines already present
    // being realigned, not only new ones.
    chatTXT->setPlainText(QStringLiteral("a line written before the switch"));
    auto* chatMessageTXT = new QLineEdit(&table);
    auto* direction = new ChatDirection(&table);
    direction->SetLook(c.look);
    direction->SetDirection(c.before);
    direction->AttachChat(chatTXT, chatMessageTXT);
    // isVisible is only true once the top-level parent is shown, so the visibility checks below
    // need this call.
    table.show();

    // Only the look's own controls show.
    EXPECT_EQ(direction->LeftToRight()->isVisible(), c.look == 1);
    EXPECT_EQ(direction->RightToLeft2()->isVisible(), c.look == 1);
    EXPECT_EQ(direction->ChangeENG()->isVisible(), c.look == 2);
    EXPECT_EQ(direction->ChangeHBR()->isVisible(), c.look == 2);

    // The spy starts after all the set-up, so it counts only what the click itself emits.
    QSignalSpy changed(direction, &ChatDirection::DirectionChanged);
    switch (c.clicked) {
    case Control::LeftToRight:
        QTest::mouseClick(direction->LeftToRight(), Qt::LeftButton);
        break;
    case Control::RightToLeft2:
        QTest::mouseClick(direction->RightToLeft2(), Qt::LeftButton);
        break;
    case Control::ChangeENG:
        QTest::mouseClick(direction->ChangeENG(), Qt::LeftButton);
        break;
    case Control::ChangeHBR:
        QTest::mouseClick(direction->ChangeHBR(), Qt::LeftButton);
        break;
    }

    const bool rtl = c.after == Qt::RightToLeft;
    EXPECT_EQ(direction->Direction(), c.after);
    EXPECT_EQ(changed.count(), c.before == c.after ? 0 : 1);
    // The caption check states follow the direction in both looks, even while the captions are
    // hidden in look 2.
    EXPECT_EQ(direction->RightToLeft2()->isChecked(), rtl);
    EXPECT_EQ(direction->LeftToRight()->isChecked(), !rtl);
    EXPECT_EQ(chatMessageTXT->layoutDirection(), c.after);
    // Only the horizontal alignment bits are compared, so vertical flags on the field do not
    // matter.
    EXPECT_EQ(chatMessageTXT->alignment() & Qt::AlignHorizontal_Mask, rtl ? Qt::AlignRight : Qt::AlignLeft);
    EXPECT_EQ(chatTXT->layoutDirection(), c.after);
    EXPECT_EQ(chatTXT->document()->defaultTextOption().textDirection(), c.after);
    // The lines already in the chat turn with it.
    EXPECT_EQ(chatTXT->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              rtl ? Qt::AlignRight : Qt::AlignLeft);
}

INSTANTIATE_TEST_SUITE_P(Clicks, DirectionSwitch, testing::ValuesIn(kCases));

} // namespace
} // namespace zolu
