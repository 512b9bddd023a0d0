#pragma once

#include "game/sound/MediaSink.h"

#include <QString>
#include <QStringList>

#include <map>

namespace zolu::test {

// A player that remembers what it was asked to do. Outcomes are chosen per
// file; ends come only when the test says so, except that `endOnStop` makes it
// report the end of whatever it stops, straight from inside Play or Stop, as
// some media players do.
class FakeMediaSink final : public MediaSink {
  public:
    PlayOutcome Play(const QString& file, PlayTicket ticket) override {
        Silence();
        played << file;
        const auto found = outcomes.find(file);
        const PlayOutcome outcome = found == outcomes.end() ? PlayOutcome::Playing : found->second;
        if (outcome == PlayOutcome::Playing) current = ticket;
        return outcome;
    }

    void Stop() override {
        ++stops;
        Silence();
    }

    // The file playing now reaches its end.
    void Finish() {
        const PlayTicket ticket = current;
        current = 0;
        if (ticket) ReportEnd(ticket);
    }

    // An end report that arrives late, for any start.
    void Report(PlayTicket ticket) { ReportEnd(ticket); }

    std::map<QString, PlayOutcome> outcomes;
    bool endOnStop = false;
    QStringList played;
    int stops = 0;
    PlayTicket current = 0;

  private:
    void Silence() {
        const PlayTicket ticket = current;
        current = 0;
        if (endOnStop && ticket) ReportEnd(ticket);
    }
};

} // namespace zolu::test
