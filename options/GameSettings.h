#pragma once

#include <cstdint>
#include <string>

namespace zolu {

// The program-wide settings record. One object, owned by the program and passed
// by reference to whoever needs it; Configs.ini stores it.
struct GameSettings {
    int16_t CurrentSkin = 1; // card skin on the table
    std::string GameVersion = "1.09a";
    int16_t MaxPlayers = 8; // 2..8
    int16_t TimeOut = 0;    // seconds per turn; 0 = none, else 10..300
    int16_t AutoDeal = 0;   // seconds before the host deals; 0 = off, else 3..600
    int16_t WinMode = 0;    // 0 "One Winner", 1 "One Loser"
    int16_t GameMode = 0;   // 0 "Normal", 1 "Special"
    int16_t StartCards = 8; // 6..12
    int16_t WholeSkin = 1;  // window look 1 or 2
};

} // namespace zolu
