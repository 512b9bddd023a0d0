#pragma once

#include "game/RejoinView.h"

#include <QPointer>

#include <string>

class QLabel;
class QWidget;

namespace zolu {

// The line over the table while the client tries to come back after a
// dropped link: no box, the table stays as it was underneath.
class ReconnectBanner final : public RejoinView {
  public:
    // The banner lies over `window`, which owns it.
    explicit ReconnectBanner(QWidget& window);
    void ShowReconnecting(int secondsLeft) override;

    static std::string Text(int secondsLeft);
    bool Shown() const;
    std::string ShownText() const;

  private:
    QPointer<QLabel> label_;
};

} // namespace zolu
