/*
 * Talks to one UPnP gateway through the bounded HTTP exchange. ReadDescription fetches the root
 * description once, checks it and caches the control address, service type and local interface
 * address. Call wraps an action in a SOAP envelope and sorts the reply into success, a numbered
 * refusal or a fault kind. AddMapping and Open build on both to forward the port, retrying with a
 * permanent lease when the router asks for one, and Close deletes the mapping.
 * RouterAnswer::Kind::Opened serves throughout as the "no fault" value, so each step can hand its
 * failure straight up.
 */
#include "net/router/UpnpGateway.h"

#include <miniupnpc/igd_desc_parse.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpreplyparse.h>

#include <arpa/inet.h>
#include <cstring>
#include <memory>

namespace zolu {

namespace {

// UPnP error codes that AddMapping and Open treat specially; any other code stays a plain refusal.
constexpr int kConflictInMappingEntry = 718;
constexpr int kOnlyPermanentLeasesSupported = 725;
constexpr int kNotAuthorized = 606;

// Maps a transport outcome to an answer kind; Answered yields Opened, which here means only that
// the HTTP exchange finished, not that a port was mapped.
RouterAnswer::Kind KindOf(const HttpResult& http) {
    switch (http.outcome) {
    case HttpResult::Outcome::Answered:
        return RouterAnswer::Kind::Opened;
    case HttpResult::Outcome::NoConnection:
        return RouterAnswer::Kind::NoRouter;
    case HttpResult::Outcome::TimedOut:
        return RouterAnswer::Kind::NoAnswer;
    case HttpResult::Outcome::TooLong:
    case HttpResult::Outcome::Broken:
        return RouterAnswer::Kind::Nonsense;
    }
    return RouterAnswer::Kind::Nonsense;
}

// Inserts the value unchanged; callers pass numbers, fixed words and the LAN address.
std::string Element(const std::string& name, const std::string& value) {
    return "<" + name + ">" + value + "</" + name + ">";
}

// The values of a SOAP reply, by element name.
class ReplyValues {
  public:
    // Parses the whole body with miniupnpc into a name/value list owned by this object.
    explicit ReplyValues(const std::string& body) {
        ParseNameValue(body.data(), static_cast<int>(body.size()), &data_);
    }
    ~ReplyValues() { ClearNameValueList(&data_); }
    // Copying is deleted because the destructor frees the parsed list, and two copies would free
    // it twice.
    ReplyValues(const ReplyValues&) = delete;
    ReplyValues& operator=(const ReplyValues&) = delete;
    // A missing element and an empty one both come back as an empty string.
    std::string Get(const char* name) {
        const char* v = GetValueFromNameValueList(&data_, name);
        return v ? std::string(v) : std::string();
    }

  private:
    NameValueParserData data_{};
};

// Accepts one to four decimal digits, so std::stoi in Call cannot overflow; an empty string is
// rejected.
bool AllDigits(const std::string& s) {
    return !s.empty() && s.size() <= 4 && s.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

UpnpGateway::UpnpGateway(std::string descriptionUrl, HttpLimits limits)
    : descriptionUrl_(std::move(descriptionUrl)), limits_(limits) {}

RouterAnswer::Kind UpnpGateway::ReadDescription() {
    // Once a description was accepted, later calls reuse the cached control address without
    // touching the network.
    if (described_) return RouterAnswer::Kind::Opened;
    HttpUrl where;
    if (!ParseHttpUrl(descriptionUrl_, where)) return RouterAnswer::Kind::BadAddress;
    const HttpResult http = HttpExchange(where, "GET", {}, {}, limits_);
    if (const auto kind = KindOf(http); kind != RouterAnswer::Kind::Opened) return kind;
    // Any status other than 200 counts as nonsense even though the exchange itself succeeded.
    if (http.status != 200) return RouterAnswer::Kind::Nonsense;

    IGDdatas data{};
    // Only the first service miniupnpc finds is used; a description without its service type or
    // control address is rejected.
    parserootdesc(http.body.data(), static_cast<int>(http.body.size()), &data);
    if (data.first.servicetype[0] == '\0' || data.first.controlurl[0] == '\0')
        return RouterAnswer::Kind::Nonsense;
    UPNPUrls urls{};
    // GetUPNPUrls resolves the control address against the description URL; it is copied out
    // before FreeUPNPUrls releases the library's strings.
    GetUPNPUrls(&urls, &data, descriptionUrl_.c_str(), 0);
    const std::string controlUrl = urls.controlURL ? urls.controlURL : "";
    FreeUPNPUrls(&urls);
    HttpUrl control;
    // The router answers for itself only: a description that sends us to
    // another machine is not followed.
    if (!ParseHttpUrl(controlUrl, control) || control.host != where.host) return RouterAnswer::Kind::Nonsense;
    // State is stored only after every check passed, so a failed read leaves described_ false and
    // the next Open or Close fetches the description again.
    control_ = control;
    serviceType_ = data.first.servicetype;
    // The local end of the description exchange becomes NewInternalClient, so the mapping points
    // at the interface that actually reached the router.
    lanAddress_ = http.localAddress;
    described_ = true;
    return RouterAnswer::Kind::Opened;
}

UpnpGateway::Soap UpnpGateway::Call(const std::string& action, const std::string& arguments) {
    Soap soap;
    const std::string envelope = "<?xml version=\"1.0\"?>\r\n"
                                 "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                 "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:" +
                                 action + " xmlns:u=\"" + serviceType_ + "\">" + arguments + "</u:" + action +
                                 "></s:Body></s:Envelope>\r\n";
    // The SOAPAction header carries "serviceType#action", with the same service type the envelope
    // names.
    const HttpResult http = HttpExchange(control_, "POST",
                                         {{"Content-Type", "text/xml; charset=\"utf-8\""},
                                          {"SOAPAction", "\"" + serviceType_ + "#" + action + "\""}},
                                         envelope, limits_);
    soap.fault = KindOf(http);
    if (soap.fault != RouterAnswer::Kind::Opened) return soap;
    ReplyValues values(http.body);
    // A UPnP fault is recognised by its errorCode element before the status is looked at, since
    // refusals arrive with a non-200 status. For errorCode 718 the result is Refused with code
    // 718; for a non-numeric code it is Nonsense with code 0.
    if (const std::string code = values.Get("errorCode"); !code.empty()) {
        soap.fault = AllDigits(code) ? RouterAnswer::Kind::Refused : RouterAnswer::Kind::Nonsense;
        soap.code = AllDigits(code) ? std::stoi(code) : 0;
        return soap;
    }
    // Success is a 200 that carries the action's response element.
    if (http.status != 200 || http.body.find(action + "Response") == std::string::npos) {
        soap.fault = RouterAnswer::Kind::Nonsense;
        return soap;
    }
    // Only a successful reply keeps its body, for the caller to read values from.
    soap.body = http.body;
    return soap;
}

// Maps the same port number on both sides, for any remote host, to the LAN address learned from
// the description.
RouterAnswer UpnpGateway::AddMapping(uint16_t port, uint32_t leaseSeconds) {
    RouterAnswer answer;
    const std::string p = std::to_string(port);
    const Soap soap =
        Call("AddPortMapping", Element("NewRemoteHost", "") + Element("NewExternalPort", p) +
                                   Element("NewProtocol", "TCP") + Element("NewInternalPort", p) +
                                   Element("NewInternalClient", lanAddress_) + Element("NewEnabled", "1") +
                                   Element("NewPortMappingDescription", "ZOLU") +
                                   Element("NewLeaseDuration", std::to_string(leaseSeconds)));
    answer.kind = soap.fault;
    answer.code = soap.code;
    // Only Refused codes are refined: 718 becomes Conflict, 606 NotAllowed, and any other code,
    // 725 included, stays Refused with the code kept for the caller.
    if (soap.fault == RouterAnswer::Kind::Refused) {
        if (soap.code == kConflictInMappingEntry) answer.kind = RouterAnswer::Kind::Conflict;
        if (soap.code == kNotAuthorized) answer.kind = RouterAnswer::Kind::NotAllowed;
    }
    // Set on every outcome, so a retry with 0 reports the permanent lease it asked for.
    answer.leaseSeconds = leaseSeconds;
    return answer;
}

RouterAnswer UpnpGateway::Open(uint16_t port, uint32_t leaseSeconds) {
    RouterAnswer answer;
    answer.kind = ReadDescription();
    if (answer.kind != RouterAnswer::Kind::Opened) return answer;
    answer = AddMapping(port, leaseSeconds);
    // The permanent retry runs only when the first request used a nonzero lease, so Open sends at
    // most two AddPortMapping requests; the retry's result is returned as it is.
    if (answer.kind == RouterAnswer::Kind::Refused && answer.code == kOnlyPermanentLeasesSupported &&
        leaseSeconds != 0)
        answer = AddMapping(port, 0);
    if (answer.kind != RouterAnswer::Kind::Opened) return answer;
    // The internet address is a courtesy: a router that keeps it to itself
    // has still opened the port.
    const Soap external = Call("GetExternalIPAddress", "");
    if (external.fault == RouterAnswer::Kind::Opened) {
        ReplyValues values(external.body);
        answer.externalAddress = values.Get("NewExternalIPAddress");
        in_addr parsed{};
        // A reply that is not a dotted IPv4 address leaves externalAddress empty.
        if (inet_pton(AF_INET, answer.externalAddress.c_str(), &parsed) != 1) answer.externalAddress.clear();
    }
    return answer;
}

bool UpnpGateway::Close(uint16_t port) {
    // Close also fetches the description if Open never got that far, and reports false when that
    // fails.
    if (ReadDescription() != RouterAnswer::Kind::Opened) return false;
    const Soap soap = Call("DeletePortMapping", Element("NewRemoteHost", "") +
                                                    Element("NewExternalPort", std::to_string(port)) +
                                                    Element("NewProtocol", "TCP"));
    // True only when the router sent a 200 carrying DeletePortMappingResponse and no errorCode.
    return soap.fault == RouterAnswer::Kind::Opened;
}

} // namespace zolu
