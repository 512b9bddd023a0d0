/*
 * A do-nothing OptionsTarget that lets the options dialog run without a game. Each setter, timer
 * and message call is ignored, and each query returns a fixed answer.
 */
#pragma once

#include "options/OptionsTarget.h"

#include <cstdint>
#include <string>

namespace zolu::testing_support {

// The options dialog's game: nothing hosted, nothing sent.
class QuietGame final : public OptionsTarget {
  public:
    // The fixed answers are port 20000, an open game, hosting, no round in progress and empty
    // server info.
    int16_t GetPort() const override { return 20000; }
    void ChangePort(int16_t) override {}
    bool GetGameClosed() const override { return false; }
    void SetGameClosed(bool) override {}
    bool AmIHosting() const override { return true; }
    void SendToEverybody(const std::string&) override {}
    bool RoundInProgress() const override { return false; }
    void StopTurnTimer() override {}
    void StartTurnTimer(int32_t) override {}
    void StopAutoDealTimer() override {}
    void StartAutoDealTimer(int32_t) override {}
    std::string MakeServerInfoText() const override { return {}; }
    void OptionsClosed() override {}
    void UpdateOnlineGame() override {}
    void UnPostMe() override {}
};

} // namespace zolu::testing_support
