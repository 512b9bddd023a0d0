#pragma once

// A Harness with the chat on top, and a recorder of what the chat asks of its window.

#include "Harness.h"
#include "game/Chat.h"

#include <string>
#include <vector>

namespace zolu::testing_support {

class RecordingChatEvents : public ChatEvents {
  public:
    int beeps = 0, vuzars = 0, clears = 0, changes = 0;
    std::vector<std::string> notices;

    void Beep() override { ++beeps; }
    void ShowNotice(std::string_view text) override { notices.emplace_back(text); }
    void ShowVuzar() override { ++vuzars; }
    void ClearInput() override { ++clears; }
    void ChatChanged() override { ++changes; }
};

struct ChatHarness : Harness {
    RecordingChatEvents events;
    Chat chat;

    explicit ChatHarness(bool hosting = true, uint64_t seed = 1)
        : Harness(seed, hosting), chat(table, link, observer, clock, events) {}

    // A client's view of a host table with `names` in seats 0.., itself in `mySeat`.
    void OpenAsClient(const std::vector<std::string>& names, int mySeat) {
        proto::NamesList list;
        for (std::size_t s = 0; s < names.size() && s < list.size(); ++s)
            list[s] = names[s];
        table.SetMySeat(mySeat);
        table.ApplyNamesList(proto::NamesListText(list));
        table.StartGame();
    }
};

// The single message text `link` recorded, or "" when there is not exactly one.
inline std::string OnlyText(const FakeLink& link) {
    return link.sent.size() == 1 ? link.sent[0].text : std::string();
}

} // namespace zolu::testing_support
