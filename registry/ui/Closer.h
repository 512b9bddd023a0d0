#pragma once

#include "ui/FramelessWindow.h"

#include <QTimer>

#include <chrono>
#include <functional>

class QLabel;

namespace zolu {

class ImageButton;

// How the program comes down, window by window. Unloading the connection
// manager closes every socket, so the registry client and everything that
// still sends go first; the shutdown window itself goes last. A step left
// empty is skipped.
struct WindowUnloads {
    std::function<void()> History, FindGames, Options, ConnectionManager, MainGame, PreGame, Closer;
};
void UnloadAllWindows(const WindowUnloads& unloads);

struct CloserIntervals {
    std::chrono::milliseconds Timer1{5};    // how often the withdrawal is looked at
    std::chrono::milliseconds Timer2{4000}; // the longest wait
};

// The shutdown window, shown by the lobby's close button once the settings are
// written. It sends nothing itself: it waits for a withdrawal from the registry
// sent earlier, so that no stale game is left listed, but never longer than
// four seconds, and the player may end the wait at once with "CLOSE ZOLU".
// Then `unloadAll` runs, exactly once. The callback may get rid of this window
// (deleteLater, or a close with WA_DeleteOnClose); nothing here touches it after.
class Closer : public FramelessWindow {
    Q_OBJECT

  public:
    using Intervals = CloserIntervals;
    static constexpr QSize kSize{360, 170};

    Closer(std::function<bool()> unpublishDone, std::function<void()> unloadAll, QWidget* parent = nullptr,
           Intervals intervals = {}, int look = 1);

    bool Unloaded() const { return unloaded_; }
    // The longest wait ran out before the withdrawal was seen.
    bool TimedOut() const { return timedOut_; }

    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    ImageButton* Command1() const { return command1_; }
    QTimer& Timer1() { return timer1_; }
    QTimer& Timer2() { return timer2_; }

  private:
    void Timer1Tick();
    void Timer2Tick();
    void Command1Click();
    void HideExplanation();
    void UnloadAll();

    std::function<bool()> unpublishDone_;
    std::function<void()> unloadAll_;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    ImageButton* command1_ = nullptr;
    QTimer timer1_;
    QTimer timer2_;
    bool unloaded_ = false;
    bool timedOut_ = false;
};

} // namespace zolu
