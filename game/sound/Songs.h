#pragma once

#include <QString>

#include <string_view>

namespace zolu {

// The background music: songs numbered 1 to kSongCount, each a file
// MusicNN.mid in the sound folder.
inline constexpr int kSongCount = 14;

// The title shown while the song plays; empty for a number out of range.
std::string_view SongTitle(int song);

// "Music01.mid" .. "Music14.mid"; empty for a number out of range.
QString SongFileName(int song);

} // namespace zolu
