// zolu_sim: plays rounds of bots only at a host table, with no window and no
// socket, and prints one summary line. The exit status is 1 when any
// invariant was broken, 2 for a bad command line.
//
//   zolu_sim --rounds 10000 --bots 8 --seed 7 --win-mode 1 --game-mode 1
//            --start-cards 8 --disable-plus-three --disable-cards-changer

#include "bench/sim/Simulation.h"
#include "bots/Policies.h"
#include "common/CommandLine.h"
#include "common/Numbers.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <optional>

namespace {

// Prints the reason and a hint to stderr, then returns 2, the exit status for a bad command line,
// so main can return it directly.
int Refuse(const QString& why) {
    std::fprintf(stderr, "zolu_sim: %s\nTry 'zolu_sim --help' for the options.\n", qPrintable(why));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // A numeric option together with the inclusive range that ParseInteger enforces on it.
    struct Numeric {
        QCommandLineOption option;
        long long lo, hi;
    };
    const auto numeric = [](const char* name, const char* valueName, const char* text, long long lo,
                            long long hi) {
        return Numeric{QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(text),
                                          QString::fromLatin1(valueName)),
                       lo, hi};
    };
    const Numeric rounds =
        numeric("rounds", "N", "Rounds to play, 1 to 1000000000 (default 100).", 1, 1'000'000'000);
    const Numeric bots = numeric(
        "bots", "N", "Bots at the table, 2 to 8; with 8 the host's own seat plays too (default 8).", 2, 8);
    // The value is parsed as a long long and then cast to uint64_t, so the upper bound stays
    // within the signed range.
    const Numeric seed =
        numeric("seed", "S", "The seed of the cards' luck, 0 or more (default 1).", 0, INT64_MAX);
    const Numeric winMode = numeric("win-mode", "M", "0: one winner, 1: one loser (default 0).", 0, 1);
    const Numeric gameMode = numeric("game-mode", "M", "0: normal, 1: special (default 0).", 0, 1);
    const Numeric startCards =
        numeric("start-cards", "N", "Cards dealt to each player, 6 to 12 (default 8).", 6, 12);
    const QCommandLineOption noPlusThree(QStringLiteral("disable-plus-three"),
                                         QStringLiteral("No Plus Three cards."));
    const QCommandLineOption noCardsChanger(QStringLiteral("disable-cards-changer"),
                                            QStringLiteral("No Cards Changer cards."));
    const QCommandLineOption noChecks(
        QStringLiteral("no-checks"),
        QStringLiteral("Do not watch for broken rules (to measure the bare table)."));
    const QCommandLineOption noFairPlay(
        QStringLiteral("no-fair-play"),
        QStringLiteral("Let the bots' rule breaks through, for the checks to find."));
    const QCommandLineOption seat(
        QStringLiteral("seat"),
        QStringLiteral("Bot seat K (1 to 7) plays hard, normal, easy or random; give it once per seat "
                       "(default normal). The kinds move on by one seat every round."),
        QStringLiteral("K=KIND"));
    const zolu::HelpAndVersion standard;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays rounds of bots only at a host table on a stepped clock and prints one summary line;\n"
        "exits 1 when a rule was broken or a card lost, 2 for a bad command line."));
    // One list serves both to register these options and to validate them, so every numeric option
    // is checked the same way.
    const Numeric* const numbers[] = {&rounds, &bots, &seed, &winMode, &gameMode, &startCards};
    for (const Numeric* n : numbers)
        parser.addOption(n->option);
    for (const QCommandLineOption* o :
         {&noPlusThree, &noCardsChanger, &noChecks, &noFairPlay, &seat, &standard.help, &standard.version})
        parser.addOption(*o);

    // QCommandLineParser::parse treats the first entry as the program name, so the real arguments
    // start after it.
    QStringList args{QStringLiteral("zolu_sim")};
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Unknown options and missing values are refused with the parser's own message.
    if (!parser.parse(args)) return Refuse(parser.errorText());
    if (parser.isSet(standard.help)) {
        std::fputs(qPrintable(zolu::HelpTextNaming(parser, QStringLiteral("zolu_sim"))), stdout);
        return 0;
    }
    if (parser.isSet(standard.version)) {
        std::printf("zolu_sim %s\n", ZOLU_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return Refuse(QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first()));

    zolu::sim::SimOptions o;
    o.disablePlusThree = parser.isSet(noPlusThree);
    o.disableCardsChanger = parser.isSet(noCardsChanger);
    o.checks = !parser.isSet(noChecks);
    o.fairPlay = !parser.isSet(noFairPlay);
    // Returns nullopt both when the option is unset and when its text fails the range check. The
    // loop below tells these cases apart by testing isSet first.
    const auto value = [&](const Numeric& n) -> std::optional<long long> {
        if (!parser.isSet(n.option)) return std::nullopt;
        return zolu::ParseInteger(parser.value(n.option).toStdString(), n.lo, n.hi);
    };
    for (const Numeric* n : numbers) {
        if (!parser.isSet(n->option)) continue;
        const QString name = n->option.names().first();
        // The parser would quietly keep the last of repeated values, so repeats are refused
        // instead.
        if (parser.values(n->option).size() > 1)
            return Refuse(QStringLiteral("--%1 given more than once.").arg(name));
        if (!value(*n))
            return Refuse(QStringLiteral("--%1 takes a whole number from %2 to %3, not '%4'.")
                              .arg(name)
                              .arg(n->lo)
                              .arg(n->hi)
                              .arg(parser.value(n->option)));
    }
    // Only options actually given override the SimOptions defaults. Each one here is already known
    // to parse, because the loop above returned otherwise.
    if (const auto v = value(rounds)) o.rounds = *v;
    if (const auto v = value(bots)) o.bots = static_cast<int>(*v);
    if (const auto v = value(seed)) o.seed = static_cast<uint64_t>(*v);
    if (const auto v = value(winMode)) o.winMode = static_cast<int16_t>(*v);
    if (const auto v = value(gameMode)) o.gameMode = static_cast<int16_t>(*v);
    if (const auto v = value(startCards)) o.startCards = static_cast<int16_t>(*v);

    // Indexed by seat number 1 to 7; index 0 is never used.
    std::array<bool, 8> seatGiven{};
    for (const QString& given : parser.values(seat)) {
        // The pattern is anchored and takes lowercase kinds only. As a static, it is compiled
        // once.
        static const QRegularExpression form(QStringLiteral("^([1-7])=(hard|normal|easy|random)$"));
        const auto m = form.match(given);
        if (!m.hasMatch())
            return Refuse(QStringLiteral("--seat takes K=KIND, K from 1 to 7 and KIND hard, normal, easy or random, not '%1'.")
                              .arg(given));
        const int k = m.captured(1).toInt();
        // --bots is parsed before any seat is read, so the order of flags does not matter. With
        // --bots 3, for example, "--seat 5=hard" is refused because only seats 1 to 3 hold bots.
        if (k > std::min(o.bots, 7))
            return Refuse(QStringLiteral("--seat %1: only seats 1 to %2 hold bots.").arg(k).arg(std::min(o.bots, 7)));
        if (seatGiven[static_cast<std::size_t>(k)]) return Refuse(QStringLiteral("--seat %1 given more than once.").arg(k));
        seatGiven[static_cast<std::size_t>(k)] = true;
        const QString kind = m.captured(2);
        // The pattern admits just four kinds, so whatever is not hard, easy or random can only be
        // normal.
        o.kinds[static_cast<std::size_t>(k)] = kind == QLatin1String("hard")     ? zolu::sim::SeatKind::Hard
                                               : kind == QLatin1String("easy")   ? zolu::sim::SeatKind::Easy
                                               : kind == QLatin1String("random") ? zolu::sim::SeatKind::Random
                                                                                 : zolu::sim::SeatKind::Normal;
    }

    // The summary, the first violation if there was one, and the per-kind win lines go to stdout,
    // followed by 0.2 seconds of compact-game speed.
    const zolu::sim::SimResult r = zolu::sim::RunSimulation(o);
    std::printf("%s\n", r.SummaryLine().c_str());
    if (!r.firstFault.empty()) std::printf("first violation: %s\n", r.firstFault.c_str());
    std::printf("%s", r.KindLines().c_str());
    std::printf("compact state: %.2fM turns per second, one thread, random policy\n",
                zolu::search::CompactTurnsPerSecond(o.seed, 0.2) / 1e6);
    // Exits 1 when any check failed, and also when fewer rounds were played than asked, since a
    // stuck round ends the run early.
    return r.Violations() > 0 || r.rounds < o.rounds ? 1 : 0;
}
