#pragma once

#include <functional>

class QObject;

namespace zolu {

// Runs `stop` on the program's thread when SIGTERM, SIGINT or SIGHUP arrives
// (the desktop session ending, `kill`, Ctrl-C or a closed terminal), so the
// program can close the way its own close button does and keep the settings.
// Later signals run it again; `stop` must tolerate that. Call once, with the
// application object made; returns false when the signals cannot be watched.
bool CloseOnStopSignals(QObject* context, std::function<void()> stop);

} // namespace zolu
