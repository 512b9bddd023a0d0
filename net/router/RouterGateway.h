#pragma once

#include "net/router/RouterAnswer.h"

#include <cstdint>
#include <string>

namespace zolu {

// One router that can forward the host's TCP port to this computer. Calls
// block the calling thread (the router worker), each exchange within the
// gateway's time limit.
class RouterGateway {
  public:
    virtual ~RouterGateway() = default;
    // Forwards TCP `port` on the router to this computer's `port` for
    // `leaseSeconds`; a router that only keeps permanent mappings gets one.
    virtual RouterAnswer Open(uint16_t port, uint32_t leaseSeconds) = 0;
    // Takes the forwarding back; false when the router did not confirm it.
    virtual bool Close(uint16_t port) = 0;
};

} // namespace zolu
