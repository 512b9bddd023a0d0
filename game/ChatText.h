#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zolu {

// The most a chat text may hold, as typed or pasted; the chat input field
// takes no more either, and the host cuts what a peer says to it as well.
inline constexpr std::size_t kMaxChatText = 1000;

// The most a whole chat line may hold, the speaker's name in front included.
// The message that carries it adds a ten-character tag and must fit a frame's
// four-digit length (9999); a name is short, so the line stays far below that.
inline constexpr std::size_t kMaxChatLine = kMaxChatText + 200;

// The characters of `text` that the chat line's key filter admits, cut to
// kMaxChatText. Control characters go, so a text can never start a line of its
// own that would look like another speaker's.
std::string CleanChatText(std::string_view text);

// name, ": ", text: filtered as a whole and cut to kMaxChatLine.
std::string MakeChatLine(std::string_view name, std::string_view text);

// A whole line that arrives from elsewhere, filtered and cut the same way.
std::string CleanChatLine(std::string_view line);

} // namespace zolu
