#pragma once

#include "game/sound/ui/MenuPanel.h"

namespace zolu {

// SoundAndSkinFRM, "Sound and Skin Configurations": leads to the sound menu
// and the skin menu.
class SoundAndSkinPanel final : public MenuPanel {
    Q_OBJECT

  public:
    explicit SoundAndSkinPanel(QWidget* parent);

    PicCom* SoundMenuCMD() const { return soundMenu_; }
    PicCom* SkinMenuCMD() const { return skinMenu_; }
    PicCom* CloseSoundAndSkin() const { return close_; }

  private:
    PicCom* soundMenu_;
    PicCom* skinMenu_;
    PicCom* close_;
};

} // namespace zolu
