/*
 * Asks a NAT-PMP gateway at a fixed IPv4 address, through libnatpmp, to map a TCP port to the same
 * public port, and to remove that mapping again. Each Open or Close builds its own Session, so no
 * socket is kept between calls. Exchange sends one request and polls for its answer within
 * timeLimit_, and KindOf turns the library's negative error codes into RouterAnswer kinds. After a
 * successful mapping, Open also asks for the public address. A mapping granted on a different
 * public port is handed back through Close.
 */
#include "net/router/NatPmpGateway.h"

#include <arpa/inet.h>
#include <natpmp.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace zolu {

namespace {

using Clock = std::chrono::steady_clock;

// Sends one request through `send` and waits for its answer until `deadline`.
// Answers the library's result: 0 with `response` filled, or an error.
int Exchange(natpmp_t& n, const std::function<int(natpmp_t&)>& send, Clock::time_point deadline,
             natpmpresp_t& response) {
    // A failed send becomes NATPMP_ERR_SENDERR, which KindOf reports as NoRouter.
    if (send(n) < 0) return NATPMP_ERR_SENDERR;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Running out of time reports NATPMP_TRYAGAIN, which KindOf turns into NoAnswer.
        if (left <= 0) return NATPMP_TRYAGAIN;
        timeval retry{};
        int wait = static_cast<int>(left);
        // The library's retry time caps each poll so that readnatpmpresponseorretry can resend on
        // schedule, and the clamp keeps the wait within the time left. Example: 250 ms to the next
        // retry with 1000 ms left waits 250 ms.
        if (getnatpmprequesttimeout(&n, &retry) == 0) {
            const long retryMs = retry.tv_sec * 1000 + retry.tv_usec / 1000;
            wait = static_cast<int>(std::clamp<long>(retryMs, 0, left));
        }
        pollfd p{n.s, POLLIN, 0};
        // A poll timeout is not an error here; the read below either returns the answer or resends
        // and reports TRYAGAIN.
        if (poll(&p, 1, wait) < 0 && errno != EINTR) return NATPMP_ERR_RECVFROM;
        const int r = readnatpmpresponseorretry(&n, &response);
        if (r != NATPMP_TRYAGAIN) return r;
    }
}

// A timeout becomes NoAnswer, the gateway's explicit refusals become NotAllowed or Refused, local
// socket and gateway problems become NoRouter, and any other code becomes Nonsense.
RouterAnswer::Kind KindOf(int error) {
    switch (error) {
    case NATPMP_TRYAGAIN:
        return RouterAnswer::Kind::NoAnswer;
    case NATPMP_ERR_NOTAUTHORIZED:
        return RouterAnswer::Kind::NotAllowed;
    case NATPMP_ERR_NETWORKFAILURE:
    case NATPMP_ERR_OUTOFRESOURCES:
    case NATPMP_ERR_UNDEFINEDERROR:
        return RouterAnswer::Kind::Refused;
    case NATPMP_ERR_SENDERR:
    case NATPMP_ERR_SOCKETERROR:
    case NATPMP_ERR_CONNECTERR:
    case NATPMP_ERR_CANNOTGETGATEWAY:
        return RouterAnswer::Kind::NoRouter;
    // ICMP "port unreachable" comes back as a failed read: nobody speaks NAT-PMP there.
    case NATPMP_ERR_RECVFROM:
    case NATPMP_ERR_NOGATEWAYSUPPORT:
        return RouterAnswer::Kind::NoRouter;
    default:
        return RouterAnswer::Kind::Nonsense;
    }
}

// Opens libnatpmp's socket with the gateway forced (the 1 argument) and closes it when it goes out
// of scope, only if the open succeeded.
class Session {
  public:
    explicit Session(in_addr_t gateway) { ok_ = initnatpmp(&n_, 1, gateway) == 0; }
    ~Session() {
        if (ok_) closenatpmp(&n_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool ok() const { return ok_; }
    natpmp_t& get() { return n_; }

  private:
    natpmp_t n_{};
    bool ok_ = false;
};

} // namespace

NatPmpGateway::NatPmpGateway(std::string gateway, std::chrono::milliseconds timeLimit)
    : gateway_(std::move(gateway)), timeLimit_(timeLimit) {}

RouterAnswer NatPmpGateway::Open(uint16_t port, uint32_t leaseSeconds) {
    RouterAnswer answer;
    in_addr gateway{};
    // gateway_ is parsed on every call, so a malformed address yields BadAddress here and false
    // from Close.
    if (inet_pton(AF_INET, gateway_.c_str(), &gateway) != 1) {
        answer.kind = RouterAnswer::Kind::BadAddress;
        return answer;
    }
    Session session(gateway.s_addr);
    if (!session.ok()) {
        answer.kind = RouterAnswer::Kind::NoRouter;
        return answer;
    }
    natpmpresp_t response{};
    // Private and public port are the same. A lifetime of 0 would remove the mapping, so 0 is
    // replaced by 3600 seconds.
    int r = Exchange(
        session.get(),
        [&](natpmp_t& n) {
            // A permanent mapping is not something NAT-PMP offers; the lease is
            // what the gateway grants, renewed by the caller.
            return sendnewportmappingrequest(&n, NATPMP_PROTOCOL_TCP, port, port,
                                             leaseSeconds ? leaseSeconds : 3600);
        },
        Clock::now() + timeLimit_, response);
    if (r < 0) {
        answer.kind = KindOf(r);
        // The library's error is kept as a positive number.
        answer.code = -r;
        return answer;
    }
    // The answer must match what was asked; a zero lifetime would leave nothing to renew.
    if (response.type != NATPMP_RESPTYPE_TCPPORTMAPPING || response.pnu.newportmapping.privateport != port ||
        response.pnu.newportmapping.lifetime == 0) {
        answer.kind = RouterAnswer::Kind::Nonsense;
        return answer;
    }
    if (response.pnu.newportmapping.mappedpublicport != port) {
        // Players would have to type another port than the game's: give it back.
        Close(port);
        answer.kind = RouterAnswer::Kind::Conflict;
        return answer;
    }
    answer.kind = RouterAnswer::Kind::Opened;
    answer.leaseSeconds = response.pnu.newportmapping.lifetime;
    // The public address is a second, separately timed request. If it fails, externalAddress stays
    // empty and the answer is still Opened.
    r = Exchange(
        session.get(), [](natpmp_t& n) { return sendpublicaddressrequest(&n); }, Clock::now() + timeLimit_,
        response);
    if (r == 0 && response.type == NATPMP_RESPTYPE_PUBLICADDRESS) {
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &response.pnu.publicaddress.addr, text, sizeof text))
            answer.externalAddress = text;
    }
    return answer;
}

// True only when the gateway answers the removal within the time limit.
bool NatPmpGateway::Close(uint16_t port) {
    in_addr gateway{};
    if (inet_pton(AF_INET, gateway_.c_str(), &gateway) != 1) return false;
    Session session(gateway.s_addr);
    if (!session.ok()) return false;
    natpmpresp_t response{};
    // A lifetime of 0 removes the mapping.
    return Exchange(
               session.get(),
               [port](natpmp_t& n) { return sendnewportmappingrequest(&n, NATPMP_PROTOCOL_TCP, port, 0, 0); },
               Clock::now() + timeLimit_, response) == 0;
}

} // namespace zolu
