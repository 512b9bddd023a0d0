/*
 * Shows the card skins found and the window looks as two lists, and passes choices on to
 * SkinChoice. A skin row change goes through ChangeSkin: the choice is applied, the highlight is
 * reset to the skin in use, and SkinChanged fires only on success. A look row change asks
 * SkinChoice for the look, puts the highlight back on the look in force, and only emits
 * WholeSkinRequested. Every update made by the code runs with signals blocked, so showing a state
 * never counts as a player's choice.
 */
#include "game/menus/ui/SkinMenu.h"

#include "common/Text1255.h"
#include "options/GameSettings.h"
#include "ui/ImageButton.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zolu {

SkinMenu::SkinMenu(Cards& cardPack, GameSettings& settings, QWidget* parent)
    : MenuPanel(QStringLiteral("SkinsFRM"), QStringLiteral("Skins"), parent), choice_(cardPack, settings),
      settings_(settings) {
    auto* body = new QWidget(this);
    body->setGeometry(Body());
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    skins_ = new QListWidget(body);
    skins_->setObjectName(QStringLiteral("SkinList"));
    skins_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(skins_, 1);

    auto* caption = new QLabel(QStringLiteral("Window look:"), body);
    column->addSpacing(2);
    column->addWidget(caption);
    looks_ = new QListWidget(body);
    looks_->setObjectName(QStringLiteral("WholeSkinList"));
    for (const char* name : kLookNames)
        looks_->addItem(QString::fromLatin1(name));
    looks_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    looks_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sized to show exactly two rows plus the frame and 4 pixels, since scroll bars are off.
    looks_->setFixedHeight(2 * looks_->sizeHintForRow(0) + 2 * looks_->frameWidth() + 4);
    column->addWidget(looks_);
    ShowWholeSkin(settings_.WholeSkin);

    close_ = AddCloseButton(QStringLiteral("CloseSkinsCMD"));

    connect(skins_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 comes when the list is cleared or loses its selection, and it is ignored.
        if (row >= 0) ChangeSkin(row);
    });
    connect(looks_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A result of 0 means no change was asked for, and then nothing is emitted.
        const int look = choice_.LookRequested(row);
        // The list goes on showing the look in use until the change is made.
        ShowWholeSkin(settings_.WholeSkin);
        if (look != 0) emit WholeSkinRequested(look);
    });
    connect(close_, &ImageButton::Click, this, &SkinMenu::CloseClicked);
}

void SkinMenu::FillSkinList() {
    // Blocked so that clearing and refilling do not reach ChangeSkin through currentRowChanged.
    const QSignalBlocker quiet(skins_);
    skins_->clear();
    for (const std::string& entry : choice_.FillSkinList())
        skins_->addItem(FromWire(entry));
    // The heading reads as one.
    QFont bold = skins_->font();
    bold.setBold(true);
    skins_->item(0)->setFont(bold);
    ShowCurrent();
}

// ShowCurrent runs even when the change failed, so the highlight goes back to the skin named by
// CurrentSkin.
bool SkinMenu::ChangeSkin(int index) {
    const bool changed = choice_.ChangeSkin(index);
    ShowCurrent();
    if (changed) emit SkinChanged(index);
    return changed;
}

void SkinMenu::ChangeSkinOnLoad(int index) {
    choice_.ChangeSkinOnLoad(index);
    ShowCurrent();
    // Emits the skin the settings hold after loading, which need not be the index asked for, and
    // emits even when nothing changed.
    emit SkinChanged(settings_.CurrentSkin);
}

void SkinMenu::ShowCurrent() {
    const QSignalBlocker quiet(skins_);
    // A CurrentSkin past the last row selects nothing; for example, skin 3 with two rows gives -1.
    skins_->setCurrentRow(settings_.CurrentSkin < skins_->count() ? settings_.CurrentSkin : -1);
}

void SkinMenu::ShowWholeSkin(int look) {
    const QSignalBlocker quiet(looks_);
    // Look 2 marks the second row; any other value marks the first.
    looks_->setCurrentRow(look == 2 ? 1 : 0);
}

} // namespace zolu
