#pragma once

#include "net/router/BoundedHttp.h"
#include "net/router/RouterGateway.h"

#include <string>

namespace zolu {

// A UPnP Internet Gateway Device reached through its root description
// address. The description and the SOAP replies are read with our own bounded
// HTTP exchange and parsed by miniupnpc.
class UpnpGateway final : public RouterGateway {
  public:
    UpnpGateway(std::string descriptionUrl, HttpLimits limits);

    RouterAnswer Open(uint16_t port, uint32_t leaseSeconds) override;
    bool Close(uint16_t port) override;

    // The address of this computer's interface that reached the router, once
    // the description was read.
    const std::string& LanAddress() const { return lanAddress_; }

  private:
    struct Soap {
        RouterAnswer::Kind fault = RouterAnswer::Kind::Opened; // Opened: it worked
        int code = 0;
        std::string body;
    };
    RouterAnswer::Kind ReadDescription();
    Soap Call(const std::string& action, const std::string& arguments);
    RouterAnswer AddMapping(uint16_t port, uint32_t leaseSeconds);

    std::string descriptionUrl_;
    HttpLimits limits_;
    bool described_ = false;
    HttpUrl control_;
    std::string serviceType_;
    std::string lanAddress_;
};

} // namespace zolu
