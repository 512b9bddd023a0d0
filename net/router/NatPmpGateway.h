#pragma once

#include "net/router/RouterGateway.h"

#include <chrono>
#include <string>

namespace zolu {

// A NAT-PMP gateway at a given IPv4 address, through libnatpmp with the
// gateway forced (the library always talks to UDP port 5351 there). Each
// request waits at most `timeLimit`, whatever the library's own retry plan.
class NatPmpGateway final : public RouterGateway {
  public:
    NatPmpGateway(std::string gateway, std::chrono::milliseconds timeLimit);

    RouterAnswer Open(uint16_t port, uint32_t leaseSeconds) override;
    bool Close(uint16_t port) override;

  private:
    std::string gateway_;
    std::chrono::milliseconds timeLimit_;
};

} // namespace zolu
