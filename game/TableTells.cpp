// What the peers are told of what happened at the table: every message the
// table itself sends. A client tells its host what its player did; the host
// tells the seats what the rules did.
#include "game/Table.h"

#include "game/protocol/Messages.h"

namespace zolu {

using proto::Tag;

void Table::Tell(const Event& e) {
    using K = Event::Kind;
    switch (e.kind) {
    case K::Laid:
        if (!Hosting())
            link_.SendData(proto::GotCardToHost(e.card, static_cast<int16_t>(e.number)), 0);
        else // every other seat sees the card; the seat that laid it knows
            link_.SendToEverybody(proto::GotCardRelay(e.card), e.seat == mySeat_ ? int16_t{0} : e.seat);
        break;
    case K::DrawAsked:
        link_.SendData(proto::Bare(e.number == 1 ? Tag::GiveCard : Tag::CardsReq), 0);
        break;
    case K::TurnEnded:
        link_.SendData(proto::EndTurn(static_cast<int16_t>(e.number)), 0);
        break;
    case K::Owing:
        link_.SendToEverybody(proto::PlusTwo(static_cast<int16_t>(e.number)));
        break;
    case K::ChainOver:
        link_.SendToEverybody(proto::Bare(Tag::NorMode));
        break;
    case K::Skipped:
        if (e.seat != mySeat_) link_.SendData(proto::Bare(Tag::StopHomo), e.seat);
        break;
    case K::Counts:
        link_.SendToEverybody(proto::CardLeft(*e.counts));
        break;
    case K::TurnTo:
        link_.SendToEverybody(proto::WithSeat(Tag::YourTurn, e.seat));
        break;
    case K::HandTo:
        if (e.seat != mySeat_) link_.SendData(proto::WithCards(Tag::NewCards, e.cards), e.seat);
        break;
    case K::Drawn:
        link_.SendData(proto::WithCards(e.number == 1 ? Tag::GiveCard : Tag::CardsReq, e.cards), e.seat);
        break;
    case K::Dealt:
        link_.SendData(proto::CardDeal(e.card, e.cards), e.seat);
        break;
    case K::SitsOut:
        link_.SendData(proto::Bare(Tag::NewGame), e.seat);
        break;
    case K::Refilled:
        if (e.seat != mySeat_) link_.SendData(proto::WithCards(Tag::AddCards, e.cards), e.seat);
        break;
    case K::Won:
        link_.SendToEverybody(proto::WithSeat(Tag::PlayrWon, e.seat));
        break;
    case K::GameOver:
        link_.SendToEverybody(proto::Bare(Tag::GameOver));
        break;
    case K::TimedOut:
        if (e.seat > 0) link_.SendData(proto::TimeOutNotice(), e.seat);
        link_.SendToEverybody(proto::WithSeat(Tag::SpecUser, e.seat));
        break;
    case K::Emptied:
        link_.SendToEverybody(proto::WithText(Tag::UserDisc, e.text));
        break;
    case K::Said:
        link_.SendToEverybody(proto::WithText(Tag::UGotMail, e.text), e.seat);
        break;
    default:
        break; // shown only
    }
}

} // namespace zolu
