#pragma once

#include "cards/CardIndex.h"

#include <string_view>

namespace zolu {

// The fixed table of card kinds. Every rule in the game compares these texts
// letter for letter, so they are part of the wire contract, typos included.
namespace card_text {
inline constexpr std::string_view Blue = "Blue";
inline constexpr std::string_view Green = "Green";
inline constexpr std::string_view Red = "Red";
inline constexpr std::string_view Yellow = "Yellow";
inline constexpr std::string_view Ulti = "Ulti";
inline constexpr std::string_view UnAvailiable = "UnAvailiable";

inline constexpr std::string_view Main = "Main";
inline constexpr std::string_view CardsChanger = "CardsChanger";
inline constexpr std::string_view ColorChanger = "ColorChanger";
inline constexpr std::string_view CourseChanger = "CourseChanger";
inline constexpr std::string_view SuperMerv = "SuperMerv";
inline constexpr std::string_view Plus = "Plus";
inline constexpr std::string_view Stop = "Stop";
inline constexpr std::string_view Merv = "Merv";
inline constexpr std::string_view PlusThree = "PlusThree";
inline constexpr std::string_view Blank = "Blank";
} // namespace card_text

// Stateless lookups; `Cards` wraps them in its register interface. Out-of-range
// indices give empty views.
std::string_view CardNameOf(int index);
std::string_view CardColorOf(int index);
CardIndex CardIndexOf(std::string_view name, std::string_view color);

// 1 Blue, 2 Green, 3 Red, 4 Yellow; 0 for anything else.
int ColorOffset(std::string_view color);

} // namespace zolu
