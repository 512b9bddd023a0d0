#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

namespace zolu {

// Identifies one start of a file, so that an end report can be matched to the
// start it belongs to. 0 never names a start.
using PlayTicket = std::uint64_t;

enum class PlayOutcome {
    Playing,    // the file is sounding (or will as soon as it is loaded)
    Silent,     // the file is fine but nothing can sound here (no audio device, no instruments)
    Unplayable, // the file is missing or is not something this player can play
};

// A player of one kind of file: the music player and the effects player are
// each one of these. Stop, play a file, and hear when it ends.
class MediaSink {
  public:
    using EndHandler = std::function<void(PlayTicket)>;

    virtual ~MediaSink() = default;

    // Stops whatever this player sounds and starts `file`. When it is Playing,
    // the end of that file is reported once, later, on the thread that owns the
    // player (never from inside Play or Stop), with `ticket`. A file that turns
    // out to be broken while loading counts as ended.
    virtual PlayOutcome Play(const QString& file, PlayTicket ticket) = 0;

    // Silences the player. A file stopped this way reports no end.
    virtual void Stop() = 0;

    void SetEndHandler(EndHandler handler) { ended_ = std::move(handler); }

  protected:
    void ReportEnd(PlayTicket ticket) const {
        if (ended_) ended_(ticket);
    }

  private:
    EndHandler ended_;
};

} // namespace zolu
