/*
 * Builds chat text and chat lines by filtering each through the key filter and then cutting it to
 * its limit.
 */
#include "game/ChatText.h"

#include "game/protocol/Messages.h"
#include "options/KeyFilters.h"

namespace zolu {

namespace {
std::string FilteredAndCut(std::string_view text, std::size_t limit) {
    std::string kept = KeepAccepted(text, FilterTextKey);
    if (kept.size() > limit) kept.resize(limit);
    return kept;
}
} // namespace

std::string CleanChatText(std::string_view text) {
    return FilteredAndCut(text, kMaxChatText);
}

std::string MakeChatLine(std::string_view name, std::string_view text) {
    // The text is cut before it is joined and the whole line is cut again, so even a long name
    // cannot push it past kMaxChatLine.
    return FilteredAndCut(proto::ChatLine(name, CleanChatText(text)), kMaxChatLine);
}

std::string CleanChatLine(std::string_view line) {
    return FilteredAndCut(line, kMaxChatLine);
}

} // namespace zolu
