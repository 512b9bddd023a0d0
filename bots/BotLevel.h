#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zolu {

// How well a bot plays. Normal is the bot mind's move choice; Easy lays any
// card that fits; Hard imagines the rest of the round (bots/HardMind.h).
enum class BotLevel : uint8_t { Easy = 0, Normal = 1, Hard = 2 };

constexpr std::string_view BotLevelName(BotLevel level) {
    switch (level) {
    case BotLevel::Easy:
        return "Easy";
    case BotLevel::Hard:
        return "Hard";
    case BotLevel::Normal:
        break;
    }
    return "Normal";
}

// 0, 1, 2 as stored; anything else is Normal.
constexpr BotLevel BotLevelFromNumber(int n) {
    return n == 0 ? BotLevel::Easy : n == 2 ? BotLevel::Hard : BotLevel::Normal;
}

// "easy", "normal" or "hard" in any letter case; nothing for other words.
std::optional<BotLevel> ReadBotLevel(std::string_view word);

} // namespace zolu
