/*
 * Builds a row holding two direction captions and two language picture buttons, shows one pair per
 * look, and keeps one writing direction that attached chat fields follow. Each click, on a caption
 * or on a picture button, ends in SetDirection. SetDirection settles the direction, re-checks the
 * captions with their signals blocked, re-applies the direction to every attached field still
 * alive, and emits DirectionChanged only when the value really changed. AttachChat gives a field
 * the current direction at once, so fields may be attached before or after a choice is made.
 */
#include "game/menus/ui/ChatDirection.h"

#include "game/menus/ui/MenuPanel.h"
#include "ui/ImageButton.h"
#include "ui/WindowArt.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>

namespace zolu {
namespace {

// One size for both language buttons, also handed to TextButton so the pictures are drawn to the
// size the button is fixed at.
constexpr QSize kLanguageButton{52, 24};

// Gives a language button its up, down and disabled pictures for the look, each with the caption
// drawn in.
void Paint(ImageButton* button, int look, const QString& caption) {
    const art::ButtonPictures pics = art::TextButton(look, caption, kLanguageButton);
    button->SetPictures(pics.up, pics.down, pics.dis);
}

} // namespace

ChatDirection::ChatDirection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChatDirection"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    leftToRight_ = new QRadioButton(QStringLiteral("Left to right --->"), this);
    leftToRight_->setObjectName(QStringLiteral("LeftToRight"));
    rightToLeft_ = new QRadioButton(QStringLiteral("<--- Right to left"), this);
    rightToLeft_->setObjectName(QStringLiteral("RightToLeft2"));
    english_ = new ImageButton(this);
    english_->setObjectName(QStringLiteral("ChangeENG"));
    english_->setFixedSize(kLanguageButton);
    hebrew_ = new ImageButton(this);
    hebrew_->setObjectName(QStringLiteral("ChangeHBR"));
    hebrew_->setFixedSize(kLanguageButton);
    row->addWidget(leftToRight_);
    row->addWidget(english_);
    row->addWidget(hebrew_);
    row->addWidget(rightToLeft_);
    row->addStretch();

    // Connected to clicked, which setChecked does not emit, so ShowDirection checking a caption
    // cannot loop back into SetDirection.
    connect(leftToRight_, &QRadioButton::clicked, this, [this] { SetDirection(Qt::LeftToRight); });
    connect(rightToLeft_, &QRadioButton::clicked, this, [this] { SetDirection(Qt::RightToLeft); });
    // The buttons do what clicking the captions does.
    connect(english_, &ImageButton::Click, leftToRight_, &QRadioButton::click);
    // A picture button press becomes a caption click, so both looks reach SetDirection by the same
    // path.
    connect(hebrew_, &ImageButton::Click, rightToLeft_, &QRadioButton::click);

    // Paints the pictures and shows the look-1 pair; ShowDirection then checks "Left to right" to
    // match the default direction_.
    SetLook(1);
    ShowDirection();
}

// Null arguments are skipped. Fields are held through QPointer, so a field deleted later is passed
// over by SetDirection. Attaching a field twice keeps it twice and only applies the direction
// again.
void ChatDirection::AttachChat(QWidget* chatTXT, QWidget* chatMessageTXT) {
    for (QWidget* field : {chatTXT, chatMessageTXT}) {
        if (!field) continue;
        chat_.emplace_back(field);
        ApplyDirection(field, direction_);
    }
}

void ChatDirection::SetLook(int look) {
    // Any value but 2 is taken as look 1; for example 7 gives 1.
    look_ = look == 2 ? 2 : 1;
    // Recolours the two captions for the look.
    PaintBoxes(this, look_);
    Paint(english_, look_, QStringLiteral("ENG"));
    Paint(hebrew_, look_, QStringLiteral("HBR"));
    // Look 1 shows the captions and look 2 the buttons. Hidden widgets take no room in the row,
    // and adjustSize then shrinks the widget to the visible pair.
    leftToRight_->setVisible(look_ == 1);
    rightToLeft_->setVisible(look_ == 1);
    english_->setVisible(look_ == 2);
    hebrew_->setVisible(look_ == 2);
    adjustSize();
}

void ChatDirection::SetDirection(Qt::LayoutDirection direction) {
    // Anything but RightToLeft, Qt::LayoutDirectionAuto included, becomes LeftToRight.
    direction = direction == Qt::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    // Compared before the store. Fields are re-applied even with no change, but the signal fires
    // only on a change, so clicking the caption already checked emits nothing.
    const bool changed = direction != direction_;
    direction_ = direction;
    ShowDirection();
    for (const QPointer<QWidget>& field : chat_)
        if (field) ApplyDirection(field, direction_);
    if (changed) emit DirectionChanged(direction_);
}

void ChatDirection::ShowDirection() {
    // Blocked so that setChecked raises no toggled signals while the captions are brought in line
    // with direction_.
    const QSignalBlocker quietLeft(leftToRight_);
    const QSignalBlocker quietRight(rightToLeft_);
    leftToRight_->setChecked(direction_ == Qt::LeftToRight);
    rightToLeft_->setChecked(direction_ == Qt::RightToLeft);
}

void ChatDirection::ApplyDirection(QWidget* field, Qt::LayoutDirection direction) {
    // Right to left aligns to the right and left to right aligns to the left.
    const Qt::Alignment side = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    field->setLayoutDirection(direction);
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        // A line edit takes the side together with vertical centring.
        line->setAlignment(side | Qt::AlignVCenter);
    } else if (auto* text = qobject_cast<QTextEdit*>(field)) {
        // Every paragraph, those already written included.
        QTextOption option = text->document()->defaultTextOption();
        // The default option covers text written from now on; the block-format merge below covers
        // the paragraphs already in the document.
        option.setAlignment(side);
        option.setTextDirection(direction);
        text->document()->setDefaultTextOption(option);
        QTextCursor all(text->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat block;
        block.setAlignment(side);
        block.setLayoutDirection(direction);
        all.mergeBlockFormat(block);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        // A plain text edit is given only the default option, with no block merge. Widgets of any
        // other type get only setLayoutDirection.
        QTextOption option = plain->document()->defaultTextOption();
        option.setAlignment(side);
        option.setTextDirection(direction);
        plain->document()->setDefaultTextOption(option);
    }
}

} // namespace zolu
