#pragma once

#include "cards/HistoryModel.h"
#include "game/TableView.h"
#include "game/menus/MenuState.h"
#include "game/menus/ui/MenuPanel.h"
#include "ui/FramelessWindow.h"
#include "ui/NewSkin.h"

#include <QPixmap>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QScrollBar;

namespace zolu {

class Cards;
class CardPicture;
class FilteredLineEdit;
class History;
class ImageButton;
class Table;
struct TableLayout;

// The game table's window. It draws what the table shows (Table::View() and
// the hand pictures) and hands the player's clicks to the table's operations;
// no rule of the game lives here. What reaches beyond the table - the chat
// logic, bots, kicks, spectating (which travel over the network), the options
// dialog, the lobby - goes out through the hooks, which the program wires.
//
// Control names follow the game's own: UserNameLBL0..7, ScoreLBL0..7,
// CardsLeftLBL0..7, TurnIMG0..7, GameIMG, TakeCardIMG, TakeCardLBL,
// CardPic1..16, CardsScroll, YourTurnLBL, ColorChangerCMD0..3,
// ColorChangerLBL, EndTurnCMD, DealCMD, HistoryCMD, MenuCMD, ChatTXT,
// ChatMessageTXT, MenuFRM (SoundAndSkinCMD, AddBotCMD, ServerInfoCMD,
// OptionsCMD, SpecCMD, UnSpecCMD, KickMenuCMD, CloseMenuCMD), KickFRM
// (KickCoMBo, BanCHK, KickCMD, CloseKickCMD), SoundAndSkinFRM, SoundFRM,
// SkinsFRM, XButton, MinButton2.
class MainGame : public FramelessWindow, public TableObserver {
    Q_OBJECT

  public:
    struct Hooks {
        // Menu buttons whose work crosses the network or other windows.
        std::function<void()> addBot;                                 // AddBotCMD
        std::function<void(const std::string& entry, bool ban)> kick; // KickCMD: the chosen entry, "Ban User"
        std::function<std::vector<std::string>()> kickEntries;        // FillKickList: entries after "Users:"
        std::function<void()> spectate;                               // SpecCMD
        std::function<void()> unSpectate;                             // UnSpecCMD
        std::function<void()> options;                                // OptionsCMD (host)
        std::function<std::string()> serverInfoText;           // ServerInfoCMD (client): the host's text
        std::function<void(const std::string& line)> chatLine; // Enter in ChatMessageTXT
        // The picture over the chat (RN8WChat): the chat decides when it shows
        // and answers with SetChatCoverShown.
        std::function<void()> chatCoverClicked;  // clicking RN8WChat
        std::function<void()> chatDoubleClicked; // double-clicking ChatTXT
        std::function<void()> chatOutputChanged; // the text of ChatTXT changed
        std::function<void()> leaveTable;        // XButton or closing the window
        // The table's calls that belong to others.
        std::function<void(std::string_view soundName)> playSound;
        std::function<void()> tableShown; // the table opened: hide the lobby
        std::function<void()> startMusic;
        std::function<void()> updateOnlineGame;
        // The credits window: CreditsCMD opens it plain, "/vuzar" with its hidden picture.
        std::function<void(bool hiddenPicture)> credits;
    };

    // Becomes `table`'s observer; `table` and `cardPack` must outlive the window.
    // Created in look 1.
    // Built in `look` (1 or 2), pictures and places.
    MainGame(Table& table, Cards& cardPack, QWidget* parent = nullptr, int look = 1);
    ~MainGame() override;

    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // Window look 1 or 2: pictures, positions, sizes and the seat labels'
    // normal colour (which the table keeps as SeatLabelColor).
    void SetLook(int look);
    int Look() const { return look_; }
    // The layout of a look alone: places, sizes, colours, the seat labels'
    // colour. The program's look change exchanges the pictures itself
    // (lobby/ui/WholeSkin) and then calls this.
    void SetNewSizes(int look);
    // The table's pictures of a look by store set number, with its background,
    // the chat picture and the turn arrow.
    static void PaintLookPictures(int look, LookPictures& into);
    // The control that shows store set `set`, or null when it is not the table's.
    ImageButton* SkinControl(int set) const;
    // The cover's normal picture (NormalPic), the one the look change
    // exchanges as the chat picture; the cover shows it unless muted.
    QLabel* ChatPicture() const { return normalPic_; }
    // The picture over the chat output and its muted picture.
    QLabel* RN8WChat() const { return chatPicture_; }
    QLabel* MutePic() const { return mutePic_; }
    void SetChatCoverShown(bool shown);
    QLabel* TurnIMG(int seat) const;

    // Opens the credits window (the credits hook): plain, or with the hidden
    // picture as the chat command "/vuzar" asks.
    void OpenCredits(bool hiddenPicture);
    // Puts every menu frame where the look opens menus.
    void ReplaceFrames();

    // The chat box and line written right to left (Hebrew) or left to right.
    void SetChatRightToLeft(bool rightToLeft);
    bool ChatRightToLeft() const { return chatRightToLeft_; }

    // Call after the card pack's active set changed: every card is drawn again.
    void SkinUpdated();

    // The frames the sound and skin menus are built into. They open from
    // MenuFRM's SoundAndSkinCMD, which stays off until SetSoundAndSkinReady.
    QFrame* SoundAndSkinFrame() const { return soundAndSkinFRM_; }
    QFrame* SoundFrame() const { return soundFRM_; }
    QFrame* SkinsFrame() const { return skinsFRM_; }
    void SetSoundAndSkinReady(bool ready);

    // A press on one of the menus' buttons, after the button's own work: the
    // menu frames (and look 2's picture behind the menu) then show as the
    // menu rules say. The sound and skin frames' contents report their
    // presses here too.
    void PressMenu(MenuPress press);
    const MenuState& Menus() const { return menus_; }
    // The widget of one piece of the menus.
    QWidget* MenuWidget(MenuPart part) const;

    History& HistoryWindow() const { return *history_; }
    HistoryModel& HistoryRecord() { return historyModel_; }

    // The kick list again, from the kickEntries hook (also on the table's request).
    void FillKickList();

    // ---- pieces that others build for the table --------------------------------------
    // Puts `content` into one of the menu frames above (SoundAndSkinFrame,
    // SoundFrame, SkinsFrame); the frame takes its size from then on.
    void FillFrame(QFrame* frame, QWidget* content);
    // The chat's writing-direction choice: a row between the chat box and
    // the chat line, in every look.
    void SetChatDirectionRow(QWidget* row);

  signals:
    // A look was laid out (SetLook, or SetNewSizes after a look change); the
    // pieces built by others follow it.
    void LookChanged(int look);

  public:
    // TableObserver
    void TableChanged() override;
    void PlaySound(std::string_view soundName) override;
    void AppendChat(std::string_view line) override;
    void ClearChat() override;
    void HistoryReset() override;
    void HistoryCard(CardIndex card, std::string_view who) override;
    void HistoryStart(int16_t value, std::string_view text) override;
    void ShowTable() override;
    void StartMusic() override;
    void RefillKickList() override;
    void UpdateOnlineGame() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void Build();
    void BuildChart();
    void BuildPile();
    void BuildHand();
    void BuildChat();
    void BuildMenu();
    void BuildKick();
    void PaintLook();
    void PaintColours();
    void PlaceControls();
    void Redraw();
    void DrawChart(const TableView& view);
    void DrawHand(const TableView& view);
    void DrawButtons(const TableView& view);
    void FollowMenus(const MenuState& before);
    void SendChatLine();
    void UpdateKickButton();
    void DrawChatCover(bool muted);
    const QPixmap& CardPixmap(CardIndex card);

    Table& table_;
    Cards& cardPack_;
    Hooks hooks_;
    int look_ = 1;
    const TableLayout* layout_ = nullptr;
    bool chatRightToLeft_ = false;
    bool soundAndSkinReady_ = false;
    bool wasMuted_ = false;

    // Pictures of the card pack, converted once per picture.
    std::array<QPixmap, kCardKinds> cardPixmaps_{};
    std::array<qint64, kCardKinds> cardKeys_{};

    HistoryModel historyModel_;
    History* history_ = nullptr;

    std::array<QLabel*, 8> turnIMG_{}, userNameLBL_{}, cardsLeftLBL_{}, scoreLBL_{};
    std::array<QLabel*, 3> chartHeader_{};
    CardPicture* gameIMG_ = nullptr;
    CardPicture* takeCardIMG_ = nullptr;
    QLabel* takeCardLBL_ = nullptr;
    ImageButton* historyCMD_ = nullptr;
    ImageButton* yourTurnLBL_ = nullptr;
    ImageButton* endTurnCMD_ = nullptr;
    ImageButton* dealCMD_ = nullptr;
    std::array<CardPicture*, 16> cardPic_{};
    QScrollBar* cardsScroll_ = nullptr;
    std::array<ImageButton*, 4> colorChangerCMD_{};
    QLabel* colorChangerLBL_ = nullptr;
    ImageButton* menuCMD_ = nullptr;
    ImageButton* creditsCMD_ = nullptr;
    QLabel* chatPicture_ = nullptr; // RN8WChat
    QLabel* normalPic_ = nullptr;   // hidden holders of its two pictures
    QLabel* mutePic_ = nullptr;
    std::array<QPixmap, 2> mutePictures_{}; // of look 1 and look 2
    QPlainTextEdit* chatTXT_ = nullptr;
    FilteredLineEdit* chatMessageTXT_ = nullptr;

    MenuState menus_;
    MenuPanel* menuFRM_ = nullptr;
    QWidget* menuFrame_ = nullptr; // MenuFrame, look 2's picture around MenuFRM
    ImageButton* soundAndSkinCMD_ = nullptr;
    ImageButton* addBotCMD_ = nullptr;
    ImageButton* serverInfoCMD_ = nullptr;
    ImageButton* optionsCMD_ = nullptr;
    ImageButton* specCMD_ = nullptr;
    ImageButton* unSpecCMD_ = nullptr;
    ImageButton* kickMenuCMD_ = nullptr;
    ImageButton* closeMenuCMD_ = nullptr;

    MenuPanel* kickFRM_ = nullptr;
    QComboBox* kickCoMBo_ = nullptr;
    QCheckBox* banCHK_ = nullptr;
    ImageButton* kickCMD_ = nullptr;
    ImageButton* closeKickCMD_ = nullptr;

    MenuPanel* soundAndSkinFRM_ = nullptr;
    MenuPanel* soundFRM_ = nullptr;
    MenuPanel* skinsFRM_ = nullptr;
    // What FillFrame put into each frame, and the row of SetChatDirectionRow.
    std::vector<std::pair<QFrame*, QPointer<QWidget>>> frameContents_;
    QPointer<QWidget> chatDirectionRow_;
    QSize FrameSize(const QFrame* frame) const;
    void PlaceChatDirection();

    ImageButton* xButton_ = nullptr;
    ImageButton* minButton2_ = nullptr;
};

} // namespace zolu
