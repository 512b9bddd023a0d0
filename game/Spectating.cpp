#include "game/Spectating.h"

#include "game/Table.h"
#include "game/protocol/Messages.h"

namespace zolu {

using proto::Tag;

SpectateButtons::SpectateButtons(Table& table, TableLink& link) : table_(table), link_(link) {}

bool SpectateButtons::SpecShown() const {
    return table_.View().specShown;
}

bool SpectateButtons::UnSpecShown() const {
    return table_.View().unSpecShown;
}

// A client's request is open until the host's answer flips the buttons over.
bool SpectateButtons::SpecEnabled() const {
    return table_.View().specEnabled && !(asked_ == Asked::Spec && SpecShown());
}

bool SpectateButtons::UnSpecEnabled() const {
    return table_.View().unSpecEnabled && !(asked_ == Asked::UnSpec && UnSpecShown());
}

void SpectateButtons::EndOwnTurn() {
    if (!table_.MyTurn()) return;
    if (table_.View().endTurnEnabled) {
        table_.EndRun(); // the laid cards take effect and the turn passes
        return;
    }
    // Nothing laid (or a colour still to choose): the turn passes when the
    // host makes the seat a watcher; until then nothing more can be played.
    if (!link_.AmIHosting()) table_.SetMyTurn(false);
}

void SpectateButtons::PressSpec() {
    if (!SpecShown() || !SpecEnabled()) return;
    EndOwnTurn();
    const int16_t me = table_.MySeat();
    if (link_.AmIHosting()) {
        table_.MakeSpectator(me);
        link_.SendToEverybody(proto::WithSeat(Tag::SpecUser, me), 0);
    } else {
        asked_ = Asked::Spec;
        link_.SendData(proto::WithSeat(Tag::SpectMe, me), 0);
    }
}

void SpectateButtons::PressUnSpec() {
    if (!UnSpecShown() || !UnSpecEnabled()) return;
    const int16_t me = table_.MySeat();
    if (link_.AmIHosting()) {
        table_.MakeWaiting(me);
        link_.SendToEverybody(proto::WithSeat(Tag::UnSpcUsr, me), 0);
    } else {
        asked_ = Asked::UnSpec;
        link_.SendData(proto::WithSeat(Tag::UnSpect, me), 0);
    }
}

} // namespace zolu
