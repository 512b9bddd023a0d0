/*
 * Maps song numbers 1 to kSongCount to their shown titles and file names, and gives an empty
 * result for any number outside that range.
 */
#include "game/sound/Songs.h"

#include <array>

namespace zolu {
namespace {

constexpr std::array<std::string_view, kSongCount> kTitles{
    "Blues",
    "Let My People Go",
    "Praise You",
    "Under The Sea",
    "James Bond",
    "Sevivon :)",
    "A Pirate I Was Meant To Be!!!",
    "Monkey Island 1",
    "Monkey Island 2",
    "D00M",
    "Warcraft II - Human",
    "Warcraft II - Orc",
    "Age of Empires - Main",
    "Age of Empires - Another",
};

bool IsSong(int song) {
    return song >= 1 && song <= kSongCount;
}

} // namespace

std::string_view SongTitle(int song) {
    return IsSong(song) ? kTitles[song - 1] : std::string_view{};
}

QString SongFileName(int song) {
    if (!IsSong(song)) return {};
    // The number is padded to two digits with zeros, so song 7 gives Music07.mid and song 14 gives
    // Music14.mid.
    return QStringLiteral("Music%1.mid").arg(song, 2, 10, QLatin1Char('0'));
}

} // namespace zolu
