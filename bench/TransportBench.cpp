// Loopback latency of the transport beside plain TCP of the same size, in one
// run on one event loop:
//   client SendData -> host ProcessServerData, against a raw one-way hop;
//   host SendToEverybody -> each of seven clients, against raw writes to seven.
// Each figure is the one-way time of a message; the next message leaves only
// after the answer came back, so nothing is pipelined.

#include "net/ConnectionManager.h"
#include "net/Framing.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

using namespace zolu;
using Clock = std::chrono::steady_clock;

namespace {

// Every socket in the run binds or connects here, whether it belongs to the host, a client or a
// raw pair, so all traffic stays on the loopback interface of one machine.
const char* const kLoopback = "127.0.0.1";

// Spins the Qt event loop, blocking until more events arrive on each pass, until done() holds.
// Sockets and the transport only make progress while events are processed, so every wait in the
// run goes through here. After ten seconds without success it throws, which aborts the benchmark
// instead of leaving it hanging. The deadline is only checked between passes.
void PumpUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) throw std::runtime_error("loopback stalled");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Records when each message reaches a program. The host side tags it with the sender's seat and a
// client side with 0. The other overrides answer with fixed values, so the transport can run with
// no game behind it.
struct Table : ConnectionTable {
    void ProcessServerData(int16_t Index, const std::string&, const std::string&) override {
        arrivals.push_back({Index, Clock::now()});
    }
    void ProcessClientData(const std::string&, const std::string&) override {
        arrivals.push_back({0, Clock::now()});
    }
    void RemovePlayer(int16_t, bool) override {}
    int16_t NumberOfPlayers() const override { return 1; }
    bool GetBot(int16_t) const override { return false; }
    // The seat is range-checked before it indexes the array. Seats 1 to 7 count as admitted only
    // after Game has marked them, and seat 0 never does.
    bool Admitted(int16_t seat) const override { return seat >= 1 && seat < 8 && admitted[seat]; }
    std::string GetConName(int16_t) const override { return {}; }
    bool ReachesUnadmitted(int16_t, const std::string&) const override { return false; }
    void PlaySound(const std::string&) override {}
    // Callers clear this before each timed message and read its first entry, so only the earliest
    // arrival is measured.
    std::vector<std::pair<int16_t, Clock::time_point>> arrivals;
    std::array<bool, 8> admitted{};
};

struct Lobby : LobbyLink {
    void YouAreConnected() override {}
    void ReturnHere() override {}
    void ShowError(const std::string&) override {}
};

struct Facts : AdmissionFacts {
    // Eight matches the host plus the seven clients that HostToSeven seats.
    int16_t MaxPlayers() const override { return 8; }
    std::string GameVersion() const override { return "1.09a"; }
};

// One participant: its own table, lobby and facts, plus a ConnectionManager built from them and
// bound to loopback. Because con is declared last, it is destroyed before the objects it was built
// from.
struct Program {
    Program() {
        TransportConfig config;
        config.localAddress = QHostAddress(QString::fromLatin1(kLoopback));
        con = std::make_unique<ConnectionManager>(table, lobby, facts, config);
    }
    Table table;
    Lobby lobby;
    Facts facts;
    std::unique_ptr<ConnectionManager> con;
};

// A host with `clients` players admitted in seats 1..clients.
struct Game {
    // Port 0 lets the system choose a free port, which is read back through ListeningPort. Clients
    // join one at a time, each waiting until the host's table has recorded its (i+1)-th arrival.
    // That arrival's seat is then admitted, and the list is cleared so timed runs start empty.
    explicit Game(int clients) {
        host.con->ChangePort(0);
        // Any return other than 1 is treated as failure to host.
        if (host.con->host("Bench4242") != 1) throw std::runtime_error("cannot host");
        for (int i = 0; i < clients; ++i) {
            players.push_back(std::make_unique<Program>());
            players.back()->con->Connect(kLoopback, host.con->ListeningPort());
            // The lambda captures i by reference, so it waits for this client's first message to
            // reach the host's table.
            PumpUntil([&] { return host.table.arrivals.size() == size_t(i + 1); });
            host.table.admitted[host.table.arrivals.back().first] = true;
        }
        host.table.arrivals.clear();
    }
    Program host;
    std::vector<std::unique_ptr<Program>> players;
};

// Raw TCP pairs on the same loop: index i of `near` talks to index i of `far`.
struct RawPairs {
    // Listens on a free port and connects pairs one at a time. The only pending connection is
    // therefore the far end of the socket just opened. Both ends are waited for before the next
    // pair begins.
    explicit RawPairs(int count) {
        server.listen(QHostAddress(QString::fromLatin1(kLoopback)), 0);
        for (int i = 0; i < count; ++i) {
            near.push_back(std::make_unique<QTcpSocket>());
            near.back()->connectToHost(QHostAddress(QString::fromLatin1(kLoopback)), server.serverPort());
            PumpUntil([&] { return server.hasPendingConnections(); });
            far.emplace_back(server.nextPendingConnection());
            PumpUntil([&] { return near.back()->state() == QAbstractSocket::ConnectedState; });
        }
    }
    QTcpServer server;
    std::vector<std::unique_ptr<QTcpSocket>> near;
    std::vector<std::unique_ptr<QTcpSocket>> far;
};

// Waits until the whole frame is buffered, then reads it so the socket is empty for the next
// message.
void Receive(QTcpSocket& socket, qint64 bytes) {
    PumpUntil([&] { return socket.bytesAvailable() >= bytes; });
    socket.read(bytes);
}

// Pads the ten-character prefix with 'm' to exactly size bytes; for example, 64 gives the prefix
// plus 54 'm'.
std::string Message(int64_t size) {
    std::string message = "[CHAT-MSG]";
    message.append(size_t(size) - message.size(), 'm');
    return message;
}

struct Percentiles {
    double p50 = 0, p99 = 0;
};

// Takes a copy, so sorting leaves the caller's samples in arrival order. It uses the nearest rank,
// floor(q·n), clamped to the last element: of 1000 samples p99 is index 990, and of 7 it is index
// 6.
Percentiles Summarise(std::vector<double> us) {
    if (us.empty()) return {};
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    return {at(0.50), at(0.99)};
}

// name -> (p50, p99) in microseconds, for the ratios printed after the run.
std::map<std::string, Percentiles>& Results() {
    // A function-local static outlives each benchmark run, so PrintRatios can read every figure
    // after all runs are over.
    static std::map<std::string, Percentiles> results;
    return results;
}

// Keys take the form name/size, for example "raw one hop/64", matching the keys PrintRatios
// builds. A later report under the same key overwrites the earlier one.
void Report(benchmark::State& state, const std::string& name, std::vector<double> us) {
    const Percentiles p = Summarise(std::move(us));
    state.counters["p50_us"] = p.p50;
    state.counters["p99_us"] = p.p99;
    Results()[name + "/" + std::to_string(state.range(0))] = p;
}

double Micro(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// One client and the host play ping-pong. The clock starts before SendData and stops at the
// timestamp the host's table recorded on arrival, not when the pump noticed it. The host's reply
// is waited for but not timed, so each message leaves only after the previous round trip is
// complete.
void ClientToHost(benchmark::State& state) {
    Game game(1);
    Program& player = *game.players[0];
    const std::string message = Message(state.range(0));
    std::vector<double> samples;
    for (auto _ : state) {
        game.host.table.arrivals.clear();
        player.table.arrivals.clear();
        const auto start = Clock::now();
        player.con->SendData(message, 0);
        PumpUntil([&] { return !game.host.table.arrivals.empty(); });
        const double us = Micro(game.host.table.arrivals[0].second - start);
        game.host.con->SendData(message, 1); // the pong, not timed
        PumpUntil([&] { return !player.table.arrivals.empty(); });
        samples.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    Report(state, "transport client->host", std::move(samples));
}

// The length field is prepended so the raw frame matches the size of a framed transport message.
// The clock stops once the far end has read every byte, and the echo back is untimed.
void RawOneHop(benchmark::State& state) {
    RawPairs pair(1);
    const std::string frame = LengthField(size_t(state.range(0))) + Message(state.range(0));
    const auto size = qint64(frame.size());
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        pair.near[0]->write(frame.data(), size);
        Receive(*pair.far[0], size);
        const double us = Micro(Clock::now() - start);
        pair.far[0]->write(frame.data(), size);
        Receive(*pair.near[0], size);
        samples.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    Report(state, "raw one hop", std::move(samples));
}

// One broadcast per iteration. Each client's own arrival time goes into each, and the slowest of
// the seven goes into last, which also serves as the iteration time.
void HostToSeven(benchmark::State& state) {
    Game game(7);
    const std::string message = Message(state.range(0));
    std::vector<double> each, last;
    for (auto _ : state) {
        for (auto& p : game.players)
            p->table.arrivals.clear();
        const auto start = Clock::now();
        game.host.con->SendToEverybody(message, 0);
        PumpUntil([&] {
            return std::all_of(game.players.begin(), game.players.end(),
                               [](auto& p) { return !p->table.arrivals.empty(); });
        });
        double slowest = 0;
        for (auto& p : game.players) {
            const double us = Micro(p->table.arrivals[0].second - start);
            each.push_back(us);
            slowest = std::max(slowest, us);
        }
        last.push_back(slowest);
        state.SetIterationTime(slowest / 1e6);
    }
    // Passing each by copy keeps it available for the counters below.
    Report(state, "transport host->7 (each)", each);
    Report(state, "transport host->7 (last)", std::move(last));
    state.counters["p50_us"] = Summarise(each).p50; // the row shows each client's time
    state.counters["p99_us"] = Summarise(each).p99;
}

// All seven writes go out before any wait, so the frames are in flight together. Each socket's
// time is taken when the poll first finds its whole frame buffered, and -1 marks a frame still
// missing. Unlike the transport's timestamps, these include the delay of the poll itself. There is
// no echo, so the next iteration starts as soon as all seven have arrived.
void RawToSeven(benchmark::State& state) {
    RawPairs pairs(7);
    const std::string frame = LengthField(size_t(state.range(0))) + Message(state.range(0));
    const auto size = qint64(frame.size());
    std::vector<double> each, last;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (auto& s : pairs.near)
            s->write(frame.data(), size);
        std::vector<double> arrived(pairs.far.size(), -1);
        PumpUntil([&] {
            for (size_t i = 0; i < pairs.far.size(); ++i)
                if (arrived[i] < 0 && pairs.far[i]->bytesAvailable() >= size) {
                    pairs.far[i]->read(size);
                    arrived[i] = Micro(Clock::now() - start);
                }
            return std::all_of(arrived.begin(), arrived.end(), [](double a) { return a >= 0; });
        });
        each.insert(each.end(), arrived.begin(), arrived.end());
        last.push_back(*std::max_element(arrived.begin(), arrived.end()));
        state.SetIterationTime(last.back() / 1e6);
    }
    Report(state, "raw to 7 (each)", each);
    Report(state, "raw to 7 (last)", std::move(last));
    state.counters["p50_us"] = Summarise(each).p50;
    state.counters["p99_us"] = Summarise(each).p99;
}

// Sets each transport row beside the raw row of the same size. A pair is skipped when either key
// is missing, for example when a filter left a benchmark out. A raw figure of 0 prints a ratio of
// 0; otherwise p50 figures of 30 µs and 10 µs print 3.0x.
void PrintRatios() {
    auto& r = Results();
    auto line = [&](const std::string& ours, const std::string& raw) {
        if (!r.count(ours) || !r.count(raw)) return;
        const auto& a = r[ours];
        const auto& b = r[raw];
        std::printf("%-34s p50 %9.1f us  p99 %9.1f us | %-20s p50 %7.1f us  p99 %7.1f us | ratio p50 %6.1fx  "
                    "p99 %6.1fx\n",
                    ours.c_str(), a.p50, a.p99, raw.c_str(), b.p50, b.p99, b.p50 > 0 ? a.p50 / b.p50 : 0.0,
                    b.p99 > 0 ? a.p99 / b.p99 : 0.0);
    };
    std::printf("\nOne-way latency on loopback, transport against raw TCP of the same frame size:\n");
    // These sizes must match the Arg values registered below, or no keys match.
    for (int size : {64, 1024}) {
        std::string s = "/";
        s += std::to_string(size);
        line("transport client->host" + s, "raw one hop" + s);
        line("transport host->7 (each)" + s, "raw to 7 (each)" + s);
        line("transport host->7 (last)" + s, "raw to 7 (last)" + s);
    }
}

} // namespace

// With manual time, the reported time is the sum of SetIterationTime values, so setup and the
// untimed replies are left out. The iteration counts are fixed.
BENCHMARK(ClientToHost)->Arg(64)->Arg(1024)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(RawOneHop)->Arg(64)->Arg(1024)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(HostToSeven)->Arg(64)->Arg(1024)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(RawToSeven)->Arg(64)->Arg(1024)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

// The QCoreApplication must exist before any socket is created. PrintRatios runs after Shutdown,
// once every benchmark has filled the results map.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
