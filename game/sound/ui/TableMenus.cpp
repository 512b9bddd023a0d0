/*
 * Builds the table's menu panels and keeps their visibility tied to one MenuState. Every button
 * click is routed through Follow into Press. Press steps the state, and ShowState then shows,
 * hides and raises each frame to match. SetLook repaints every panel and reapplies the state.
 * ReplaceFrames and AddMenuFrame keep every frame at the menu's spot.
 */
#include "game/sound/ui/TableMenus.h"

#include "cards/ui/PicCom.h"
#include "game/sound/ui/SkinMenu.h"
#include "game/sound/ui/SoundMenu.h"
#include "ui/WindowArt.h"

namespace zolu {
namespace {

// Shared by the MenuCMD widget size and the pictures painted for it, so the button and its art
// match.
constexpr QSize kMenuButton{96, 28};

// Buttons stacked down the middle of a panel's body, evenly spaced.
void Stack(const QRect& body, std::initializer_list<QWidget*> rows) {
    const int gap = 10;
    int height = -gap;
    for (QWidget* row : rows)
        height += row->height() + gap;
    int y = body.top() + (body.height() - height) / 2;
    for (QWidget* row : rows) {
        row->move(body.left() + (body.width() - row->width()) / 2, y);
        y += row->height() + gap;
    }
}

void PaintMenuButton(PicCom* button, int look) {
    const art::ButtonPictures pics = art::TextButton(look, QStringLiteral("Menu"), kMenuButton);
    button->SetPictures(pics.up, pics.down, pics.dis);
}

} // namespace

MainMenuPanel::MainMenuPanel(QWidget* parent)
    : MenuPanel(QStringLiteral("MenuFRM"), QStringLiteral("Menu"), parent) {
    soundAndSkin_ = AddButton(QStringLiteral("SoundAndSkinCMD"), QStringLiteral("Sound & Skins"));
    addBot_ = AddButton(QStringLiteral("AddBotCMD"), QStringLiteral("Add Bot"));
    options_ = AddButton(QStringLiteral("OptionsCMD"), QStringLiteral("Game Options"));
    serverInfo_ = AddButton(QStringLiteral("ServerInfoCMD"), QStringLiteral("Server Info"));
    spec_ = AddButton(QStringLiteral("SpecCMD"), QStringLiteral("Spectate"));
    unSpec_ = AddButton(QStringLiteral("UnSpecCMD"), QStringLiteral("Play"));
    kickMenu_ = AddButton(QStringLiteral("KickMenuCMD"), QStringLiteral("Kick Player"));
    close_ = AddCloseButton(QStringLiteral("CloseMenuCMD"));
    // ServerInfo and UnSpec are left out of the stack. They take their partners' places
    // afterwards, so these moves must come after Stack has placed options_ and spec_.
    Stack(Body(), {soundAndSkin_, addBot_, options_, spec_, kickMenu_});
    // Each pair shares one place; the table shows one of the two.
    serverInfo_->move(options_->pos());
    unSpec_->move(spec_->pos());
    serverInfo_->hide();
    unSpec_->hide();
}

SoundAndSkinPanel::SoundAndSkinPanel(QWidget* parent)
    : MenuPanel(QStringLiteral("SoundAndSkinFRM"), QStringLiteral("Sound and Skin Configurations"), parent) {
    soundMenu_ = AddButton(QStringLiteral("SoundMenuCMD"), QStringLiteral("Sound Menu"));
    skinMenu_ = AddButton(QStringLiteral("SkinMenuCMD"), QStringLiteral("Skin Menu"));
    close_ = AddCloseButton(QStringLiteral("CloseSoundAndSkin"));
    Stack(Body(), {soundMenu_, skinMenu_});
}

// Every widget is a child of table, and this object is a QObject child of it too, so all of them
// are destroyed with the table.
TableMenus::TableMenus(QWidget* table, SoundSwitches& switches, Cards& cardPack, GameSettings& settings)
    : QObject(table) {
    menuButton_ = new PicCom(table);
    menuButton_->setObjectName(QStringLiteral("MenuCMD"));
    menuButton_->setFixedSize(kMenuButton);
    picture_ = new MenuFramePicture(table);
    menu_ = new MainMenuPanel(table);
    soundAndSkin_ = new SoundAndSkinPanel(table);
    sound_ = new SoundMenu(switches, table);
    skins_ = new SkinMenu(cardPack, settings, table);

    Follow(menuButton_, MenuPress::MenuCMD);
    Follow(menu_->CloseMenuCMD(), MenuPress::CloseMenuCMD);
    Follow(menu_->SoundAndSkinCMD(), MenuPress::SoundAndSkinCMD);
    Follow(menu_->OptionsCMD(), MenuPress::OptionsCMD, &TableMenus::OptionsClicked);
    Follow(menu_->ServerInfoCMD(), MenuPress::ServerInfoCMD, &TableMenus::ServerInfoClicked);
    Follow(menu_->SpecCMD(), MenuPress::SpecCMD, &TableMenus::SpecClicked);
    Follow(menu_->UnSpecCMD(), MenuPress::UnSpecCMD, &TableMenus::UnSpecClicked);
    Follow(menu_->AddBotCMD(), MenuPress::AddBotCMD, &TableMenus::AddBotClicked);
    Follow(menu_->KickMenuCMD(), MenuPress::KickMenuCMD, &TableMenus::KickMenuClicked);
    Follow(soundAndSkin_->SoundMenuCMD(), MenuPress::SoundMenuCMD);
    Follow(soundAndSkin_->SkinMenuCMD(), MenuPress::SkinMenuCMD);
    Follow(soundAndSkin_->CloseSoundAndSkin(), MenuPress::CloseSoundAndSkin);
    // The sound and skin menus report their close button through their own CloseClicked signals
    // instead of a PicCom handed out here.
    connect(sound_, &SoundMenu::CloseClicked, this, [this] { Press(MenuPress::CloseMusicCMD); });
    connect(skins_, &SkinMenu::CloseClicked, this, [this] { Press(MenuPress::CloseSkinsCMD); });

    // Paints everything for the starting look. Through ShowState, this also gives each widget its
    // first visibility from the initial state.
    SetLook(settings.WholeSkin);
}

// When acted is null, the click only steps the menu state. Otherwise the matching signal is also
// emitted.
void TableMenus::Follow(PicCom* button, MenuPress press, void (TableMenus::*acted)()) {
    connect(button, &PicCom::Click, this, [this, press, acted] {
        if (acted) emit(this->*acted)();
        Press(press);
    });
}

void TableMenus::Press(MenuPress button) {
    // A copy of the old state lets ShowState tell which frames have just opened.
    const MenuState before = state_;
    state_.Press(button);
    ShowState(before);
}

void TableMenus::ShowState(const MenuState& before) {
    const auto follow = [this, &before](QWidget* widget, MenuPart panel) {
        const bool shown = state_.Shown(panel);
        // Raises only a frame that has just opened, so a frame left open keeps its place and the
        // latest one lies on top.
        if (shown && !before.Shown(panel)) widget->raise(); // the frame opened last lies on top
        widget->setVisible(shown);
    };
    follow(menu_, MenuPart::MenuFRM);
    follow(soundAndSkin_, MenuPart::SoundAndSkinFRM);
    follow(sound_, MenuPart::SoundFRM);
    follow(skins_, MenuPart::SkinsFRM);
    picture_->setVisible(state_.Shown(MenuPart::MenuFrame));
    // The picture is put back under the menu on every pass, so raising the menu never leaves the
    // picture above it.
    picture_->stackUnder(menu_);
    menuButton_->SetEnabled(state_.MenuCMDEnabled());
}

void TableMenus::ReplaceFrames(QPoint menuStart) {
    // Stored so that frames added later with AddMenuFrame go to the same spot.
    menuStart_ = menuStart;
    for (QWidget* frame : {static_cast<QWidget*>(menu_), static_cast<QWidget*>(soundAndSkin_),
                           static_cast<QWidget*>(sound_), static_cast<QWidget*>(skins_)})
        frame->move(menuStart);
    // Entries are QPointers, so a frame deleted elsewhere reads as null and is skipped.
    for (const QPointer<QWidget>& frame : extraFrames_)
        if (frame) frame->move(menuStart);
    // The picture starts kBorder pixels up and to the left, so it surrounds the menu frame.
    picture_->move(menuStart - QPoint(MenuFramePicture::kBorder, MenuFramePicture::kBorder));
}

void TableMenus::ReplaceFrames(const QWidget* menuStart) {
    if (menuStart) ReplaceFrames(menuStart->pos());
}

void TableMenus::AddMenuFrame(QWidget* frame) {
    if (!frame) return;
    extraFrames_.emplace_back(frame);
    // Goes to the last stored spot, which is (0, 0) until ReplaceFrames has run.
    frame->move(menuStart_);
}

void TableMenus::SetLook(int look) {
    state_.SetLook(look);
    // Paints with the look as state_ holds it after SetLook, not with the raw argument.
    PaintMenuButton(menuButton_, state_.Look());
    for (MenuPanel* panel : {static_cast<MenuPanel*>(menu_), static_cast<MenuPanel*>(soundAndSkin_),
                             static_cast<MenuPanel*>(sound_), static_cast<MenuPanel*>(skins_)})
        panel->SetLook(state_.Look());
    skins_->ShowWholeSkin(state_.Look());
    // Passing the current state as "before" means no frame counts as newly opened. Visibility is
    // updated, such as the picture appearing for look 2, but nothing is raised.
    ShowState(state_);
}

void TableMenus::ShowHostButtons(bool hosting) {
    menu_->OptionsCMD()->setVisible(hosting);
    // The two buttons of each pair share a place, so exactly one of them is made visible.
    menu_->ServerInfoCMD()->setVisible(!hosting);
}

void TableMenus::ShowSpectatorButton(bool watching) {
    menu_->SpecCMD()->setVisible(!watching);
    menu_->UnSpecCMD()->setVisible(watching);
}

} // namespace zolu
