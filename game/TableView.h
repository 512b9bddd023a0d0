#pragma once

#include "cards/CardIndex.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zolu {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace seat_colors {
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Green{0, 255, 0};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Grey{150, 150, 150};
// Until a window look sets its own.
inline constexpr Rgb DefaultLabel{64, 64, 64};
} // namespace seat_colors

struct LabelLook {
    Rgb back;
    Rgb text;
    friend bool operator==(const LabelLook&, const LabelLook&) = default;
};

// One seat of the seat chart: UserNameLBL, ScoreLBL, CardsLeftLBL and TurnIMG.
struct SeatChartRow {
    std::string name;
    std::string score;
    std::string cardsLeft;
    LabelLook look;      // all three labels
    LabelLook cardsLook; // CardsLeftLBL alone: red when exactly one card is left
    bool turnArrow = false;
};

// Everything a table window draws besides the cards of the hand (which it reads
// through Table::HandPicture). The table keeps it current; windows only draw it.
struct TableView {
    std::array<SeatChartRow, 8> chart;

    CardIndex pileCard = kCardBack;              // GameIMG
    std::string takeCardCaption = "Take 1 Card"; // TakeCardLBL
    bool takeCardEnabled = false;                // TakeCardIMG and TakeCardLBL
    bool endTurnEnabled = false;                 // EndTurnCMD
    bool colorButtonsEnabled = false;            // ColorChangerCMD 0..3 and ColorChangerLBL
    bool yourTurnLit = false;                    // YourTurnLBL

    // Hand view: sixteen pictures in two rows; picture k shows slot 8 * handRow + k.
    std::array<bool, 16> cardPicEnabled{};
    int handRow = 0;    // CardsScroll value
    int handRowMax = 1; // CardsScroll maximum
    bool handScrollEnabled = false;

    bool specShown = true, unSpecShown = false; // SpecCMD / UnSpecCMD
    bool specEnabled = true, unSpecEnabled = true;
    bool dealEnabled = false;                          // DealCMD
    bool addBotEnabled = false;                        // AddBotCMD
    bool kickEnabled = false, kickMenuEnabled = false; // KickCMD, KickMenuCMD
    bool serverInfoShown = false;                      // ServerInfoCMD (clients)
    bool optionsShown = false;                         // OptionsCMD (host)
    bool muted = false;                                // chat input locked
    // The options dialog's choices that the table locks while it is open.
    bool winModeChoicesEnabled = true, gameModeChoicesEnabled = true;
};

// The table's calls to whoever shows it. All have empty defaults, so a headless
// host or a test overrides only what it cares about.
class TableObserver {
  public:
    virtual ~TableObserver() = default;
    virtual void TableChanged() {} // redraw from Table::View()
    virtual void PlaySound(std::string_view /*soundName*/) {}
    virtual void AppendChat(std::string_view /*line*/) {}
    virtual void ClearChat() {}
    // The action history: a laid card under a player's name, or a start entry
    // ("Starting Card", "Game Over" with the value 200).
    virtual void HistoryReset() {}
    virtual void HistoryCard(CardIndex /*card*/, std::string_view /*who*/) {}
    virtual void HistoryStart(int16_t /*value*/, std::string_view /*text*/) {}
    virtual void ShowTable() {}  // the table opens: lobby hidden, table shown
    virtual void StartMusic() {} // make the song order; play if music is on
    virtual void RefillKickList() {}
    virtual void UpdateOnlineGame() {} // seats changed while the game is published
};

} // namespace zolu
