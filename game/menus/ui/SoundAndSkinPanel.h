#pragma once

#include "game/menus/ui/MenuPanel.h"

namespace zolu {

// SoundAndSkinFRM, "Sound and Skin Configurations": leads to the sound menu
// and the skin menu.
class SoundAndSkinPanel final : public MenuPanel {
    Q_OBJECT

  public:
    explicit SoundAndSkinPanel(QWidget* parent);

    ImageButton* SoundMenuCMD() const { return soundMenu_; }
    ImageButton* SkinMenuCMD() const { return skinMenu_; }
    ImageButton* CloseSoundAndSkin() const { return close_; }

  private:
    ImageButton* soundMenu_;
    ImageButton* skinMenu_;
    ImageButton* close_;
};

} // namespace zolu
