// The table window over a host-local table: what it shows comes from the
// table, what the player clicks reaches the table, and what belongs to others
// leaves through the hooks.
#include "game/ui/MainGame.h"
#include "cards/Cards.h"
#include "cards/ui/History.h"
#include "common/Text1255.h"
#include "game/ChatText.h"
#include "game/tests/Harness.h"
#include "game/ui/CardPicture.h"
#include "game/ui/TableLayout.h"
#include "ui/ImageButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zolu {
namespace {

using testing_support::Harness;

// Windows-1255 bytes of a few Hebrew words.
const std::string kShalom = "\xF9\xEC\xE5\xED"; // shalom
// The text the window is expected to show for the wire bytes in kShalom; tests put the bytes into
// the table and compare labels, chat and message boxes against this QString.
const QString kShalomText = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");

// Card indices by name and colour.
constexpr CardIndex kOneBlue = 1, kOneGreen = 2, kOneRed = 3, kFiveBlue = 17, kFiveGreen = 18, kSixGreen = 22,
                    kColorChanger = 39, kMervGreen = 54, kBlankRed = 60;

// Builds the table window over a harness table and records everything the window hands out through
// its hooks, so each test can check both what the window shows and what it asked the rest of the
// program to do.
class TableWindow : public ::testing::Test {
  protected:
    // Members are built in declaration order: h and cardPack come before window, which is built
    // over h.table and cardPack, so moving window above them would hand it unbuilt objects.
    // ClientWindow passes false for a non-hosting table.
    explicit TableWindow(bool hosting = true) : h(1, hosting), window(h.table, cardPack) {
        MainGame::Hooks hooks;
        // Each hook turns its call into an entry in sounds, chatLines or calls, so a test compares
        // the whole sequence of outgoing calls with one vector.
        hooks.playSound = [this](std::string_view s) { sounds.emplace_back(s); };
        hooks.chatLine = [this](const std::string& line) { chatLines.push_back(line); };
        hooks.addBot = [this] { calls.push_back("addBot"); };
        hooks.options = [this] { calls.push_back("options"); };
        hooks.spectate = [this] { calls.push_back("spectate"); };
        hooks.unSpectate = [this] { calls.push_back("unSpectate"); };
        hooks.leaveTable = [this] { calls.push_back("leaveTable"); };
        hooks.tableShown = [this] { calls.push_back("tableShown"); };
        // Captures this, not a copy, so the hook returns whatever kickEntries holds when it is
        // called; the kick test changes the vector and then refills.
        hooks.kickEntries = [this] { return kickEntries; };
        hooks.kick = [this](const std::string& entry, bool ban) {
            // A kick is recorded as "kick <entry>", with " ban" appended when banning, e.g. "kick
            // P1 ban".
            calls.push_back("kick " + entry + (ban ? " ban" : ""));
        };
        window.SetHooks(hooks);
        // One reference image per card kind, indexed by CardIndex. Each goes through QPixmap and
        // back, the same conversion Shown applies to a picture, so the two sides of the image
        // comparison match.
        for (int i = 0; i < kCardKinds; ++i)
            faces.push_back(QPixmap::fromImage(cardPack.ActiveSet()[static_cast<size_t>(i)]).toImage());
    }

    // Finds a control by object name anywhere under the window; a missing one is recorded as a
    // non-fatal failure naming the control, and null is returned.
    template <class T> T* Get(const QString& name) {
        T* w = window.findChild<T*>(name);
        if (!w) ADD_FAILURE() << "no control " << name.toStdString();
        return w;
    }
    // Hand pictures are named CardPic1 to CardPic16; the tests loop over those sixteen.
    CardPicture* Pic(int k) { return Get<CardPicture>(QStringLiteral("CardPic%1").arg(k)); }
    // Seat chart labels are named by prefix and seat number, e.g. "UserNameLBL2" for seat 2.
    QLabel* Label(const char* name, int seat) {
        return Get<QLabel>(QString::fromLatin1(name) + QString::number(seat));
    }

    // Clicks the widget's centre with the left button.
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Key presses carrying any character, Hebrew letters included.
    static void Type(QWidget* w, const QString& text) {
        // Each character becomes its own KeyPress with Key_unknown and the character as its text,
        // so the line edit inserts it by text alone whatever the keyboard layout; no release event
        // is sent.
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
        }
    }
    // Finds the control by name through Get and clicks it.
    void ClickName(const char* name) { Click(Get<QWidget>(QString::fromLatin1(name))); }

    // The card a picture shows: its index, -1 for no picture, -2 for one that is no card.
    int Shown(const CardPicture* pic) const {
        // Compares the whole image with each card face and returns the first index that matches,
        // e.g. 22 for a picture of the green Six; a picture equal to no face gives -2.
        if (pic->ShowsNothing()) return -1;
        const QImage img = pic->Picture().toImage();
        for (int i = 0; i < kCardKinds; ++i)
            if (img == faces[static_cast<size_t>(i)]) return i;
        return -2;
    }

    // isHidden reports only an explicit hide of the label, not whether the window around it is on
    // screen.
    bool TurnArrowAt(int seat) { return !Label("TurnIMG", seat)->isHidden(); }

    Harness h;
    Cards cardPack;
    MainGame window;
    // faces[i] is the reference picture of CardIndex i.
    std::vector<QImage> faces;
    // Everything the hooks received, in order; kickEntries is what the kick hook hands back.
    std::vector<std::string> sounds, chatLines, calls, kickEntries;
};

// ---- playing a turn with the mouse ------------------------------------------------------

enum class Act { Card, Color, EndTurn, Draw, ExpectColorChoice };
// arg is the hand picture number (1 to 16) for Card and the colour (0 Blue to 3 Red's neighbour
// Yellow, as in ColorChoice) for Color; other acts ignore it.
struct Step {
    Act act;
    int arg = 0;
};

// One scripted turn: the host's starting hand, the clicks, and afterwards the pile card, the
// host's occupied slot count, and whether the turn moved on to seat 1.
struct PlayCase {
    const char* name;
    std::vector<CardIndex> hand;
    std::vector<Step> steps;
    CardIndex pileAfter;
    int cardsAfter;
    bool turnPassed;
};

// Lets gtest print a failing parameter by its case name rather than as raw bytes.
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayByClicks : public TableWindow, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayByClicks, DealThenPlay) {
    const PlayCase& c = GetParam();
    // Opening the table must produce exactly one hook call, tableShown, and show the window.
    h.OpenWith(2);
    EXPECT_EQ(calls, std::vector<std::string>{"tableShown"});
    EXPECT_TRUE(window.isVisible());

    // The deal button deals; the chart then shows both hands.
    ClickName("DealCMD");
    ASSERT_TRUE(h.table.RoundInProgress());
    // Dealing disables the deal button and gives each of the two seats eight cards.
    EXPECT_FALSE(Get<ImageButton>("DealCMD")->Enabled());
    EXPECT_EQ(Label("CardsLeftLBL", 0)->text(), "8");
    EXPECT_EQ(Label("CardsLeftLBL", 1)->text(), "8");

    // Replaces the dealt cards: green Six on the pile, the case's hand for seat 0 and three blue
    // Ones for seat 1; the checks that follow expect the host to be on turn.
    h.Rig(kSixGreen, {c.hand, {kOneBlue, kOneBlue, kOneBlue}}, 0);
    EXPECT_TRUE(Get<ImageButton>("YourTurnLBL")->Enabled());
    EXPECT_TRUE(TurnArrowAt(0));
    EXPECT_EQ(Shown(Get<CardPicture>("GameIMG")), kSixGreen);
    for (size_t k = 0; k < c.hand.size(); ++k)
        EXPECT_EQ(Shown(Pic(static_cast<int>(k) + 1)), c.hand[k]) << "picture " << k + 1;
    EXPECT_EQ(Shown(Pic(16)), kCardBack); // an empty slot shows the back
    // The rig ends with the host's turn, so the last sound played is "You're Up".
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), "You're Up");

    // Steps run in order, so ExpectColorChoice checks the window between playing the colour
    // changer and choosing a colour.
    for (const Step& s : c.steps) {
        switch (s.act) {
        case Act::Card:
            Click(Pic(s.arg));
            break;
        case Act::Color:
            Click(Get<ImageButton>(QStringLiteral("ColorChangerCMD%1").arg(s.arg)));
            break;
        case Act::EndTurn:
            ClickName("EndTurnCMD");
            break;
        case Act::Draw:
            ClickName("TakeCardIMG");
            break;
        case Act::ExpectColorChoice:
            // While a colour is being chosen all four colour buttons are on and both the draw pile
            // and the remaining hand card are off; in that case picture 2 still holds the red One.
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(Get<ImageButton>(QStringLiteral("ColorChangerCMD%1").arg(i))->Enabled());
            EXPECT_FALSE(Get<CardPicture>("TakeCardIMG")->isEnabled());
            EXPECT_FALSE(Pic(2)->isEnabled());
            break;
        }
    }

    // The table and the pile picture must agree on the card on top.
    EXPECT_EQ(h.table.GetGameCard(), c.pileAfter);
    EXPECT_EQ(Shown(Get<CardPicture>("GameIMG")), c.pileAfter);
    EXPECT_EQ(h.table.MyHand().Occupied(), c.cardsAfter);
    int shownCards = 0;
    // The pictures showing a card must number exactly as many as the occupied slots, so no face
    // stays behind after its card leaves the hand.
    for (int k = 1; k <= 16; ++k)
        shownCards += Shown(Pic(k)) > 0;
    EXPECT_EQ(shownCards, c.cardsAfter);
    EXPECT_EQ(Get<ImageButton>("YourTurnLBL")->Enabled(), !c.turnPassed);
    EXPECT_EQ(TurnArrowAt(0), !c.turnPassed);
    // With two seats a passed turn can only go to seat 1, whose arrow then shows.
    EXPECT_EQ(TurnArrowAt(1), c.turnPassed);
    EXPECT_EQ(Label("CardsLeftLBL", 0)->text(), QString::number(c.cardsAfter));
}

// Worked cases on a green Six: a green One matches by colour and ends the turn with 3-1=2 cards; a
// red One matches neither colour nor number and changes nothing; picture 5 of a one-card hand is
// empty; drawing gives 2+1=3; the colour changer then colour 2 lays the red blank, 2-1=1; the
// green Merv keeps the turn open for the green Five, and End Turn passes it with 3-2=1. Test
// instances are named after the cases.
INSTANTIATE_TEST_SUITE_P(
    Turns, PlayByClicks,
    ::testing::Values(
        PlayCase{
            "LegalCardEndsTheTurn", {kOneGreen, kOneRed, kFiveBlue}, {{Act::Card, 1}}, kOneGreen, 2, true},
        PlayCase{"IllegalCardDoesNothing", {kOneRed, kFiveBlue}, {{Act::Card, 1}}, kSixGreen, 2, false},
        PlayCase{"EmptySlotDoesNothing", {kOneRed}, {{Act::Card, 5}}, kSixGreen, 1, false},
        PlayCase{"DrawingTakesOneAndEnds", {kOneRed, kFiveBlue}, {{Act::Draw}}, kSixGreen, 3, true},
        PlayCase{"ColourChoiceLaysItsBlank",
                 {kColorChanger, kOneRed},
                 {{Act::Card, 1}, {Act::ExpectColorChoice}, {Act::Color, 2}},
                 kBlankRed,
                 1,
                 true},
        PlayCase{"RunEndedByEndTurn",
                 {kMervGreen, kFiveGreen, kOneRed},
                 {{Act::Card, 1}, {Act::Card, 2}, {Act::EndTurn}},
                 kFiveGreen,
                 1,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the hand view at the end of a full hand ---------------------------------------------

class HandEnd : public TableWindow, public ::testing::WithParamInterface<int> {};

// Hands of 97, 98 and 99 cards: slot 99 is the last slot, and the view past it must neither show
// nor lay anything.
TEST_P(HandEnd, PicturesPastTheLastSlotShowNothingAndLayNothing) {
    const int highest = GetParam();
    // Blue Fives cannot go on the green Six, so the green One in the last slot is the only card
    // that can be played.
    std::vector<CardIndex> hand(static_cast<size_t>(highest), kFiveBlue);
    hand.back() = kOneGreen; // the one card that may be laid on the pile
    h.OpenWith(2);
    h.Rig(kSixGreen, {hand, {kOneBlue}}, 0);

    // A hand this long spans many rows, so the scroll bar is on; at its maximum the view starts at
    // row 11.
    QScrollBar* scroll = Get<QScrollBar>("CardsScroll");
    ASSERT_TRUE(scroll->isEnabled());
    scroll->setValue(scroll->maximum());
    const int row = h.table.View().handRow;
    ASSERT_EQ(row, 11); // slots 89..104 on show

    for (int k = 1; k <= 16; ++k) {
        // Each row is eight slots and the view starts one past its row's first, e.g. row 11 shows
        // slots 89 to 104; for 97 cards picture 9 is the green One, 10 and 11 show backs, and 12
        // to 16 show nothing.
        const int slot = 8 * row + k;
        const int expected = slot > 99         ? -1
                             : slot > highest  ? kCardBack
                             : slot == highest ? kOneGreen
                                               : kFiveBlue;
        EXPECT_EQ(Shown(Pic(k)), expected) << "slot " << slot;
        // Past slot 99 the picture is disabled; emitting Clicked directly also checks that the
        // window itself refuses to lay a card there, not only the disabled widget.
        if (slot > 99) {
            EXPECT_FALSE(Pic(k)->isEnabled()) << "slot " << slot;
            Click(Pic(k));
            // Even a picture that reported a click lays nothing there.
            emit Pic(k)->Clicked();
        }
    }
    // An unchanged hand size and a turn still held prove that no click past the end laid a card.
    EXPECT_EQ(h.table.MyHand().Occupied(), highest);
    EXPECT_TRUE(h.table.MyTurn());

    // The green One's picture number, e.g. 98 - 88 = picture 10; laying it takes one card and ends
    // the turn.
    Click(Pic(highest - 8 * row));
    EXPECT_EQ(h.table.GetGameCard(), kOneGreen);
    EXPECT_EQ(h.table.MyHand().Occupied(), highest - 1);
    EXPECT_FALSE(h.table.MyTurn());
}

// Instances for hands of 97, 98 and 99 cards.
INSTANTIATE_TEST_SUITE_P(Slots, HandEnd, ::testing::Values(97, 98, 99));

// ---- the seat chart -------------------------------------------------------------------------

struct ChartCase {
    // One seat's chart row after setUp runs on a three-seat table: the three label texts and the
    // back and text colours of the name, score and cards-left labels.
    const char* name;
    std::function<void(Harness&)> setUp;
    int seat;
    QString userName, score, cards;
    Rgb back, text;           // name and score labels
    Rgb cardsBack, cardsText; // the cards-left label
};

// Lets gtest print a failing parameter by its case name.
void PrintTo(const ChartCase& c, std::ostream* os) {
    *os << c.name;
}

class SeatChart : public TableWindow, public ::testing::WithParamInterface<ChartCase> {};

// Look 1's seat label colour as a fixed value, so the chart is checked against numbers rather than
// against LayoutOf itself.
constexpr Rgb kLook1Label{85, 106, 110};
using namespace seat_colors;

// Opens a three-seat table before setUp, so seats 1 and 2 start as P1 and P2 and seat 5 is empty.
TEST_P(SeatChart, ShowsTheSeat) {
    const ChartCase& c = GetParam();
    h.OpenWith(3);
    c.setUp(h);
    // Reads the label's Window and WindowText palette colours as Rgb so they compare with the
    // case's values.
    auto colours = [](QLabel* l) {
        const QColor b = l->palette().color(QPalette::Window), t = l->palette().color(QPalette::WindowText);
        return std::pair{Rgb{uint8_t(b.red()), uint8_t(b.green()), uint8_t(b.blue())},
                         Rgb{uint8_t(t.red()), uint8_t(t.green()), uint8_t(t.blue())}};
    };
    EXPECT_EQ(Label("UserNameLBL", c.seat)->text(), c.userName);
    EXPECT_EQ(Label("ScoreLBL", c.seat)->text(), c.score);
    EXPECT_EQ(Label("CardsLeftLBL", c.seat)->text(), c.cards);
    EXPECT_EQ(colours(Label("UserNameLBL", c.seat)), std::pair(c.back, c.text));
    EXPECT_EQ(colours(Label("ScoreLBL", c.seat)), std::pair(c.back, c.text));
    EXPECT_EQ(colours(Label("CardsLeftLBL", c.seat)), std::pair(c.cardsBack, c.cardsText));
}

// A seat's state picks its colours: spectator blue, waiting yellow, finished green with "won", a
// last card red on the cards-left label only; otherwise the look's colour with white text and
// "N/A" before a deal.
INSTANTIATE_TEST_SUITE_P(
    Seats, SeatChart,
    ::testing::Values(
        ChartCase{"EmptySeat", [](Harness&) {}, 5, "", "", "", kLook1Label, White, kLook1Label, White},
        ChartCase{"NewTable", [](Harness&) {}, 1, "P1", "0", "N/A", kLook1Label, White, kLook1Label, White},
        ChartCase{"Dealt", [](Harness& h) { h.table.Deal(); }, 2, "P2", "0", "8", kLook1Label, White,
                  kLook1Label, White},
        ChartCase{"LastCardIsRed",
                  [](Harness& h) {
                      // Seat 1 holds a single blue One, so its cards-left label reads "1" in red
                      // while its name and score keep the look's colour.
                      h.Rig(kSixGreen, {{kOneRed, kOneRed}, {kOneBlue}, {kOneBlue, kOneRed}}, 0);
                  },
                  1, "P1", "0", "1", kLook1Label, White, Red, Black},
        ChartCase{"Spectator", [](Harness& h) { h.table.MakeSpectator(2); }, 2, "P2", "0", "N/A", Blue, White,
                  Blue, White},
        ChartCase{"WaitingForTheNextDeal",
                  [](Harness& h) {
                      // Joining after the deal leaves seat 4 waiting for the next deal.
                      h.table.Deal();
                      h.Join(4, "Late");
                  },
                  4, "Late", "0", "N/A", Yellow, Black, Yellow, Black},
        ChartCase{"Finished",
                  [](Harness& h) {
                      // Finishing seat 1 raises its score from 0 to 1.
                      h.table.Deal();
                      h.table.FinishSeat(1);
                  },
                  1, "P1", "1", "won", Green, Black, Green, Black},
        ChartCase{"HebrewName", [](Harness& h) { h.table.SetConName(kShalom, 2); }, 2, kShalomText, "0",
                  "N/A", kLook1Label, White, kLook1Label, White}),
    [](const auto& info) { return std::string(info.param.name); });

// A name longer than its label is cut with an ellipsis and shown whole as
// the label's tooltip; one that fits has no tooltip. The cut follows the label
// when the look gives it another width.
TEST_F(TableWindow, LongSeatNamesAreCutWithAnEllipsisAndTippedWhole) {
    h.OpenWith(3);
    const std::string longName = "Bartholomew_the_Magnificent_of_the_Far_Coast";
    // Guards the name's length, which the cut depends on.
    ASSERT_EQ(longName.size(), 44u);
    h.table.SetConName(longName, 2);
    // Eleven copies of the four-byte word make a Hebrew name of 44 bytes, the same length as the
    // Latin one.
    h.table.SetConName(std::string(kShalom) + kShalom + kShalom + kShalom + kShalom + kShalom + kShalom +
                           kShalom + kShalom + kShalom + kShalom,
                       3);
    // Rewrites the chart so both new names reach their labels.
    h.table.WriteTheChart();
    for (int seat : {2, 3}) {
        QLabel* name = Label("UserNameLBL", seat);
        const QString whole = FromWire(h.table.GetConName(seat));
        const QString shown = name->text();
        // The cut ends in U+2026, the single-character ellipsis.
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // Without the ellipsis the shown text must be the start of the whole name, and its width
        // must fit inside the label's contents.
        EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LT(shown.size(), whole.size());
        EXPECT_LE(name->fontMetrics().horizontalAdvance(shown), name->contentsRect().width());
        EXPECT_EQ(name->toolTip(), whole);
    }
    EXPECT_EQ(Label("UserNameLBL", 1)->text(), "P1");
    EXPECT_TRUE(Label("UserNameLBL", 1)->toolTip().isEmpty());

    // Room for the whole name: no cut, no tooltip.
    QLabel* name = Label("UserNameLBL", 2);
    // Widening the label by 40 pixels more than the name needs makes the window show it whole and
    // drop the tooltip, so the cut is worked out again on each resize.
    name->resize(name->fontMetrics().horizontalAdvance(FromWire(longName)) + 40, name->height());
    EXPECT_EQ(name->text(), FromWire(longName));
    EXPECT_TRUE(name->toolTip().isEmpty());
}

// ---- the chat line and box ---------------------------------------------------------------------

struct ChatCase {
    // Keys typed one by one, text inserted in one piece, and the exact byte string the chat hook
    // must receive.
    const char* name;
    QString typed;  // keys pressed
    QString pasted; // text arriving in one piece
    std::string sent;
};

// Lets gtest print a failing parameter by its case name.
void PrintTo(const ChatCase& c, std::ostream* os) {
    *os << c.name;
}

class ChatLineInput : public TableWindow, public ::testing::WithParamInterface<ChatCase> {};

// Return hands exactly one line to the chat hook, even an empty one, and clears the line.
TEST_P(ChatLineInput, EnterHandsOverTheFilteredLine) {
    const ChatCase& c = GetParam();
    h.OpenWith(2);
    auto* line = Get<QLineEdit>("ChatMessageTXT");
    if (!c.typed.isEmpty()) Type(line, c.typed);
    if (!c.pasted.isEmpty()) line->insert(c.pasted);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(chatLines, std::vector<std::string>{c.sent});
    EXPECT_TRUE(line->text().isEmpty());
}

// Characters the code page lacks or chat refuses are dropped, e.g. the two in
// "NoWindows1255ByteDropped" leave "nave !"; a paste of kMaxChatText + 300 characters is cut to
// kMaxChatText.
INSTANTIATE_TEST_SUITE_P(
    Lines, ChatLineInput,
    ::testing::Values(ChatCase{"Typed", "hello there", "", "hello there"},
                      ChatCase{"TypedHebrew", kShalomText, "", kShalom},
                      // Code 200 of the code page (a vowel point) is not a chat character.
                      ChatCase{"TypedVowelPointDropped",
                               QString::fromUtf8("a\xD6\xB8"
                                                 "b"),
                               "", "ab"},
                      ChatCase{"PastedControlsDropped", "", "a\tb\nc", "abc"},
                      ChatCase{"PastedHebrew", "", kShalomText + " ok", kShalom + " ok"},
                      ChatCase{"NoWindows1255ByteDropped", "",
                               QString::fromUtf8("na\xC3\xAFve \xE2\x98\xBA!"), "nave !"},
                      ChatCase{"LongPasteCut", "", QString(static_cast<qsizetype>(kMaxChatText) + 300, 'x'),
                               std::string(kMaxChatText, 'x')},
                      ChatCase{"EmptyLineStillHandedOver", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Hebrew bytes appended to the box come out as kShalomText at its end.
TEST_F(TableWindow, ChatBoxShowsHebrewAndMutingLocksTheLine) {
    h.OpenWith(2);
    window.AppendChat("P1: " + kShalom);
    EXPECT_TRUE(Get<QPlainTextEdit>("ChatTXT")->toPlainText().endsWith("P1: " + kShalomText));

    auto* line = Get<QLineEdit>("ChatMessageTXT");
    QTest::keyClicks(line, "half typed");
    // Muting drops the half-typed text and makes the line read-only, so neither typing nor Return
    // reaches the hook until unmuted.
    h.table.SetMuted(true);
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_TRUE(line->text().isEmpty());
    QTest::keyClicks(line, "more");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(chatLines.empty());

    h.table.SetMuted(false);
    QTest::keyClicks(line, "back");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(chatLines, std::vector<std::string>{"back"});

    // Right-to-left chat turns both the line's direction and alignment and the box's text
    // direction.
    window.SetChatRightToLeft(true);
    EXPECT_EQ(line->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(line->alignment() & Qt::AlignRight);
    EXPECT_EQ(Get<QPlainTextEdit>("ChatTXT")->document()->defaultTextOption().textDirection(),
              Qt::RightToLeft);
}

// ---- menu buttons --------------------------------------------------------------------------------

struct MenuCase {
    // A menu button's object name, any table state it needs first, and the single hook call it
    // must cause.
    const char* button;
    std::function<void(Harness&)> setUp;
    std::string call;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.button;
}

class MenuButtons : public TableWindow, public ::testing::WithParamInterface<MenuCase> {};

// The menu starts hidden; opening it disables MenuCMD, and any menu button calls its hook, closes
// the menu and enables MenuCMD again.
TEST_P(MenuButtons, ActAndCloseTheMenu) {
    const MenuCase& c = GetParam();
    h.OpenWith(2);
    c.setUp(h);
    auto* menu = Get<QFrame>("MenuFRM");
    auto* menuCMD = Get<ImageButton>("MenuCMD");
    EXPECT_TRUE(menu->isHidden());
    Click(menuCMD);
    EXPECT_FALSE(menu->isHidden());
    EXPECT_FALSE(menuCMD->Enabled());

    // Drops the tableShown entry from opening, so only the button's own call is compared.
    calls.clear();
    ClickName(c.button);
    EXPECT_EQ(calls, std::vector<std::string>{c.call});
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(menuCMD->Enabled()); // the menu opens again
}

// UnSpecCMD shows only for a spectator, so its case makes the host one first.
INSTANTIATE_TEST_SUITE_P(Menu, MenuButtons,
                         ::testing::Values(MenuCase{"AddBotCMD", [](Harness&) {}, "addBot"},
                                           MenuCase{"OptionsCMD", [](Harness&) {}, "options"},
                                           MenuCase{"SpecCMD", [](Harness&) {}, "spectate"},
                                           MenuCase{"UnSpecCMD", [](Harness& h) { h.table.MakeSpectator(0); },
                                                    "unSpectate"}),
                         [](const auto& info) { return std::string(info.param.button); });

// On a hosting table Options shows instead of ServerInfo, and Spec and UnSpec swap when the host
// starts watching.
TEST_F(TableWindow, ButtonsFollowTheTablesState) {
    h.OpenWith(2);
    EXPECT_FALSE(Get<QWidget>("OptionsCMD")->isHidden());
    EXPECT_TRUE(Get<QWidget>("ServerInfoCMD")->isHidden());
    EXPECT_FALSE(Get<QWidget>("SpecCMD")->isHidden());
    EXPECT_TRUE(Get<QWidget>("UnSpecCMD")->isHidden());
    EXPECT_TRUE(Get<ImageButton>("AddBotCMD")->Enabled());
    h.table.Deal();
    EXPECT_FALSE(Get<ImageButton>("AddBotCMD")->Enabled()); // no bots join during a round
    h.table.MakeSpectator(0);
    EXPECT_TRUE(Get<QWidget>("SpecCMD")->isHidden());
    EXPECT_FALSE(Get<QWidget>("UnSpecCMD")->isHidden());
    // The sound and skin menus are not there yet.
    EXPECT_FALSE(Get<ImageButton>("SoundAndSkinCMD")->Enabled());

    // The pile opens the action history: the deal's starting card, then the
    // end of the round (the host's watching left one player).
    EXPECT_FALSE(window.HistoryWindow().isVisible());
    // History entries count from the newest: entry 1 is the round's end, entry 2 the deal's
    // starting card.
    ClickName("GameIMG");
    EXPECT_TRUE(window.HistoryWindow().isVisible());
    EXPECT_EQ(window.HistoryRecord().Entry(1),
              (HistoryEntry{HistoryModel::kGameOverCard, "Game Over", true}));
    EXPECT_EQ(window.HistoryRecord().Entry(2), (HistoryEntry{h.table.GetGameCard(), "Starting Card", true}));
}

// The kick list puts a "Users:" heading at index 0 above the hook's entries, with Windows-1255
// names shown as text; Kick stays off until an entry is chosen.
TEST_F(TableWindow, KickFrameHandsOverTheChosenEntry) {
    h.OpenWith(3);
    kickEntries = {"P1", kShalom + " (BoT)"};
    Click(Get<ImageButton>("MenuCMD"));
    ClickName("KickMenuCMD");
    EXPECT_EQ(sounds.back(), "Select Target");
    auto* frame = Get<QFrame>("KickFRM");
    auto* list = Get<QComboBox>("KickCoMBo");
    auto* kick = Get<ImageButton>("KickCMD");
    EXPECT_FALSE(frame->isHidden());
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), "Users:");
    EXPECT_EQ(list->itemText(2), kShalomText + " (BoT)");
    EXPECT_FALSE(kick->Enabled());

    list->setCurrentIndex(2);
    EXPECT_TRUE(kick->Enabled());
    Get<QCheckBox>("BanCHK")->setChecked(true);
    calls.clear();
    // The chosen entry goes back as its original bytes, with the ban flag from the check box.
    Click(kick);
    EXPECT_EQ(calls, std::vector<std::string>{"kick " + kShalom + " (BoT) ban"});

    // A player leaving refills the list from the top.
    kickEntries = {"P1"};
    // Refilling rereads the hook, returns to the heading and turns Kick off again.
    window.RefillKickList();
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_FALSE(kick->Enabled());
    ClickName("CloseKickCMD");
    EXPECT_TRUE(frame->isHidden());
}

TEST_F(TableWindow, ClosingGoesBackToTheLobby) {
    // The X button and closing the window each call leaveTable, and close() leaves the window on
    // screen.
    h.OpenWith(2);
    calls.clear();
    ClickName("XButton");
    window.close();
    EXPECT_EQ(calls, (std::vector<std::string>{"leaveTable", "leaveTable"}));
    EXPECT_TRUE(window.isVisible()); // the program decides when the table goes
}

// A table this program joined rather than hosts.
class ClientWindow : public TableWindow {
  protected:
    ClientWindow() : TableWindow(false) {}
};

// Hooks are replaced by a set holding only serverInfoText, which the Server Info button reads.
TEST_F(ClientWindow, ShowsServerInfoInsteadOfOptions) {
    MainGame::Hooks hooks;
    hooks.serverInfoText = [] { return "Game Name: " + kShalom + "\r\nMax Players: 8"; };
    window.SetHooks(hooks);
    h.table.StartGame();
    // A joining player cannot deal, add bots or kick.
    EXPECT_TRUE(Get<QWidget>("OptionsCMD")->isHidden());
    EXPECT_FALSE(Get<QWidget>("ServerInfoCMD")->isHidden());
    EXPECT_FALSE(Get<ImageButton>("DealCMD")->Enabled());
    EXPECT_FALSE(Get<ImageButton>("AddBotCMD")->Enabled());
    EXPECT_FALSE(Get<ImageButton>("KickMenuCMD")->Enabled());

    Click(Get<ImageButton>("MenuCMD"));
    ClickName("ServerInfoCMD");
    // After the click returns, the message box is found as a child of the window, titled ZOLU and
    // showing the hook's text with Windows-1255 bytes turned into text.
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "ZOLU");
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->text(), "Game Name: " + kShalomText + "\r\nMax Players: 8");
}

// ---- the two looks -------------------------------------------------------------------------------

TEST_F(TableWindow, LookChangesPlaceEveryRowAndColourTheLabels) {
    // Looks 2, 1, 2 check the change in both directions and a return to a look already shown.
    h.OpenWith(2);
    for (int look : {2, 1, 2}) {
        window.SetLook(look);
        const TableLayout& L = LayoutOf(look);
        EXPECT_EQ(window.size(), L.window);
        for (int s = 0; s < 8; ++s) {
            // Row y is the first row's y plus seat times pitch, e.g. look 1 seat 3: 62 + 3 * 25 =
            // 137, so its turn label is QRect(16, 137, 18, 22).
            const int y = L.chartFirstRow.y() + s * L.rowPitch;
            EXPECT_EQ(Label("TurnIMG", s)->geometry(),
                      QRect(L.chartFirstRow.x(), y, L.arrowWidth, L.rowHeight));
            EXPECT_EQ(Label("UserNameLBL", s)->geometry(), QRect(L.nameLeft, y, L.nameWidth, L.rowHeight));
            EXPECT_EQ(Label("CardsLeftLBL", s)->geometry(), QRect(L.cardsLeft, y, L.cardsWidth, L.rowHeight));
            EXPECT_EQ(Label("ScoreLBL", s)->geometry(), QRect(L.scoreLeft, y, L.scoreWidth, L.rowHeight));
        }
        // The table is told the look's seat label colour, and unmarked seats are painted with it.
        EXPECT_EQ(h.table.SeatLabelColor(), L.seatLabelColor);
        const QColor back = Label("UserNameLBL", 1)->palette().color(QPalette::Window);
        EXPECT_EQ(back, QColor(L.seatLabelColor.r, L.seatLabelColor.g, L.seatLabelColor.b));
        EXPECT_EQ(Get<QLabel>("ColorChangerLBL")->isHidden(), !L.colorCaptionShown);
        EXPECT_EQ(Get<QWidget>("ChatTXT")->geometry(), L.chatBox);
        // The menu and the kick frame open at the same place and size.
        EXPECT_EQ(Get<QWidget>("MenuFRM")->geometry(), QRect(L.menuStart, L.menuFrame));
        EXPECT_EQ(Get<QWidget>("KickFRM")->geometry(), QRect(L.menuStart, L.menuFrame));
    }
    // The looks must differ in colour, or the colour checks above could not tell which look was
    // applied.
    EXPECT_NE(LayoutOf(1).seatLabelColor, LayoutOf(2).seatLabelColor);
}

} // namespace
} // namespace zolu
