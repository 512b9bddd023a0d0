#pragma once

#include "bots/BotLevel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zolu {

class BotPlayers;

// What `ZOLUv2 --dedicated` was asked for.
struct DedicatedOptions {
    uint16_t port = 20000;
    int bots = 0;
    BotLevel botLevel = BotLevel::Normal; // --bot-level
    std::string password;
    std::string name = "Server";
    int16_t autoDeal = 5;  // seconds; the dedicated host always deals by itself
    bool openPort = false; // --open-port: forward the port on the home router while hosting
};

// What the command line asks for: a table to run with `options`, or else an
// answer and an exit code (0 for --help and --version, 2 for a bad command
// line, which `err` names).
struct DedicatedCommandLine {
    std::optional<DedicatedOptions> options;
    int exitCode = 0;
    std::string out; // for standard output
    std::string err; // for standard error
};

// `args` without the program's own name.
DedicatedCommandLine ReadDedicatedCommandLine(const std::vector<std::string>& args);

// Seats bots at a hosted table; answers how many found a seat. The bots'
// side of the table is wired here.
int SeatBots(BotPlayers& bots, int count);

// A host without windows: listens, watches from its own seat, deals by itself
// and prints every event as one line on standard output until SIGINT or
// SIGTERM. Returns the process exit code.
int RunDedicatedHost(int argc, char** argv);

} // namespace zolu
