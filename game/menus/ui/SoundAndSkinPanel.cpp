#include "game/menus/ui/SoundAndSkinPanel.h"

#include "ui/ImageButton.h"

namespace zolu {

// Places the sound-menu and skin-menu buttons and the close button on a menu plate; it keeps no
// state of its own.
SoundAndSkinPanel::SoundAndSkinPanel(QWidget* parent)
    : MenuPanel(QStringLiteral("SoundAndSkinFRM"), QStringLiteral("Sound and Skin Configurations"), parent) {
    soundMenu_ = AddButton(QStringLiteral("SoundMenuCMD"), QStringLiteral("Sound Menu"));
    skinMenu_ = AddButton(QStringLiteral("SkinMenuCMD"), QStringLiteral("Skin Menu"));
    close_ = AddCloseButton(QStringLiteral("CloseSoundAndSkin"));

    // The two buttons down the middle of the body, evenly spaced.
    const QRect body = Body();
    const int gap = 10;
    // On the 284x219 plate: (171 - 28 - 10 - 28) / 2 = 52, so the rows sit at y 88 and 126, both
    // at x 12 + (260 - 164) / 2 = 60.
    int y = body.top() + (body.height() - soundMenu_->height() - gap - skinMenu_->height()) / 2;
    for (ImageButton* row : {soundMenu_, skinMenu_}) {
        row->move(body.left() + (body.width() - row->width()) / 2, y);
        y += row->height() + gap;
    }
}

} // namespace zolu
