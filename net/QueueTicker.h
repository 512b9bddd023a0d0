#pragma once

#include <QTimer>

#include <functional>

namespace zolu {

// The beat of the send queue: one frame leaves per tick. The queue starts the
// ticker when something waits and stops it when it runs dry, so an idle
// program is not woken a thousand times a second for nothing.
class QueueTicker {
  public:
    virtual ~QueueTicker() = default;
    void SetOnTick(std::function<void()> onTick) { onTick_ = std::move(onTick); }
    virtual void Start() = 0; // no effect while running
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;

  protected:
    void Tick() {
        if (auto handler = onTick_) handler();
    }

  private:
    std::function<void()> onTick_;
};

// The real beat: a 1-millisecond precise timer. A queue that wakes from idle
// gets its first tick as soon as the event loop is free again, rather than a
// full interval later, as if the timer had been running all along.
class TimerQueueTicker final : public QueueTicker {
  public:
    explicit TimerQueueTicker(int intervalMs = 1);
    void Start() override;
    void Stop() override {
        timer_.stop();
        first_.stop();
    }
    bool IsRunning() const override { return timer_.isActive(); }

  private:
    QTimer timer_;
    QTimer first_;
};

// A beat the caller gives by hand, for tests and tools that need to see each
// tick.
class ManualQueueTicker final : public QueueTicker {
  public:
    void Start() override { running_ = true; }
    void Stop() override { running_ = false; }
    bool IsRunning() const override { return running_; }
    // One tick, if running; false when there was nothing to tick.
    bool Advance() {
        if (!running_) return false;
        Tick();
        return true;
    }

  private:
    bool running_ = false;
};

} // namespace zolu
