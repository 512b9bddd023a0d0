#include "lobby/ui/StopSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zolu {
namespace {

// The handler may run on any of the program's threads and may do nearly
// nothing: it writes one byte that the event loop reads.
int gWakeFd = -1;

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(gWakeFd, &byte, 1);
    errno = saved;
}

} // namespace

bool CloseOnStopSignals(QObject* context, std::function<void()> stop) {
    if (gWakeFd >= 0) return false;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return false;
    gWakeFd = fds[0];
    const int readFd = fds[1];

    auto* notifier = new QSocketNotifier(readFd, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [readFd, stop = std::move(stop)] {
        char bytes[16];
        while (::read(readFd, bytes, sizeof bytes) > 0) {
        }
        stop();
    });

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    return true;
}

} // namespace zolu
