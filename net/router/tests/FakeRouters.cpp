/*
 * Test doubles for the router code: FakeIgd serves a UPnP root description and the WANIPConnection
 * SOAP actions over TCP, and FakeNatPmp answers NAT-PMP requests over UDP. Each runs one
 * background thread, started by its constructor, which polls its socket together with a pipe. The
 * destructor writes to the pipe to stop the thread, joins it and only then closes descriptors.
 * Every request the fakes understand is recorded under a mutex so tests can read it back with
 * Calls, while the settings that shape replies are atomics that tests may change between requests.
 */
#include "net/router/tests/FakeRouters.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <regex>
#include <stdexcept>

namespace zolu::testing_router {

namespace {

// Stops silently at the first error or closed peer; MSG_NOSIGNAL keeps a vanished client from
// raising SIGPIPE in the test process.
void SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

// Reads one request: headers, then Content-Length bytes of body.
bool ReadRequest(int fd, std::string& head, std::string& body) {
    std::string raw;
    char buffer[4096];
    for (;;) {
        // Buffered data is checked before each read, so a request that arrived in one piece needs
        // no further poll.
        const auto end = raw.find("\r\n\r\n");
        if (end != std::string::npos) {
            head = raw.substr(0, end);
            std::size_t length = 0;
            std::smatch m;
            static const std::regex lengthHeader("Content-Length: *([0-9]+)", std::regex::icase);
            // Without a Content-Length header the body is taken as empty; the match ignores case
            // and may sit anywhere in the head.
            if (std::regex_search(head, m, lengthHeader)) length = std::stoul(m[1]);
            // For a head ending at offset 100 and a length of 20, the request is complete once 124
            // bytes are buffered.
            if (raw.size() >= end + 4 + length) {
                body = raw.substr(end + 4, length);
                return true;
            }
        }
        pollfd p{fd, POLLIN, 0};
        // Each read waits up to five seconds; a stalled or closed client makes the request fail
        // and Handle closes the connection.
        if (poll(&p, 1, 5000) <= 0) return false;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        raw.append(buffer, static_cast<std::size_t>(n));
    }
}

// Any status other than 200 gets the reason phrase Internal Server Error. Connection: close and an
// exact Content-Length let the client read to the end.
std::string Reply(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Internal Server Error") +
           "\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Envelope(const std::string& inner) {
    return "<?xml version=\"1.0\"?>\r\n<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body>" +
           inner + "</s:Body></s:Envelope>\r\n";
}

// A UPnP fault envelope whose errorCode element UpnpGateway's Call parses as a refusal.
std::string Fault(int code) {
    return Envelope(
        "<s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring><detail>"
        "<UPnPError xmlns=\"urn:schemas-upnp-org:control-1-0\"><errorCode>" +
        std::to_string(code) +
        "</errorCode><errorDescription>refused</errorDescription></UPnPError></detail></s:Fault>");
}

// The service type advertised in the description and echoed in every SOAP response.
constexpr const char* kService = "urn:schemas-upnp-org:service:WANIPConnection:1";

} // namespace

FakeIgd::FakeIgd(const std::string& bindAddress) : address_(bindAddress) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname then reads
    // back for the URLs.
    inet_pton(AF_INET, address_.c_str(), &at.sin_addr);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(listener_, 16) != 0)
        throw std::runtime_error("fake router: cannot listen on " + address_);
    socklen_t len = sizeof at;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &len);
    port_ = ntohs(at.sin_port);
    // The serving thread starts last, after the socket, port and pipe are ready.
    if (pipe(stopPipe_) != 0) throw std::runtime_error("fake router: no pipe");
    thread_ = std::thread([this] { Serve(); });
}

FakeIgd::~FakeIgd() {
    (void)!write(stopPipe_[1], "x", 1);
    // The pipe write wakes Serve's poll and makes it return; joining before closing keeps the
    // thread from using descriptors that are already closed.
    thread_.join();
    // Connections kept open by Silent mode are closed here, after the thread can no longer add to
    // held_.
    for (int fd : held_)
        close(fd);
    close(listener_);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

std::string FakeIgd::DescriptionUrl() const {
    return "http://" + address_ + ":" + std::to_string(port_) + "/rootDesc.xml";
}

std::string FakeIgd::ControlUrl() const {
    return "http://" + address_ + ":" + std::to_string(port_) + "/ctl/IPConn";
}

// Returns a copy taken under the lock, so the caller can read it while the thread keeps recording.
std::vector<FakeIgd::Call> FakeIgd::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<FakeIgd::Call> FakeIgd::CallsOf(const std::string& action) const {
    std::vector<Call> found;
    for (const Call& c : Calls())
        if (c.action == action) found.push_back(c);
    return found;
}

std::string FakeIgd::Description() const {
    std::string control = "/ctl/IPConn";
    {
        std::lock_guard lock(mutex_);
        // Only ForeignControl mode puts the configured address in controlURL; otherwise it is the
        // relative /ctl/IPConn path on this fake.
        if (mode_ == Mode::ForeignControl) control = foreignControl_;
    }
    return "<?xml version=\"1.0\"?>\r\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\">"
           "<specVersion><major>1</major><minor>0</minor></specVersion><device>"
           "<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>"
           "<friendlyName>Fake router</friendlyName><deviceList><device>"
           "<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType><serviceList><service>"
           "<serviceType>urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1</serviceType>"
           "<serviceId>urn:upnp-org:serviceId:WANCommonIFC1</serviceId><controlURL>/ctl/CmnIfCfg</controlURL>"
           "<eventSubURL>/evt/CmnIfCfg</eventSubURL><SCPDURL>/WANCfg.xml</SCPDURL></service></serviceList>"
           "<deviceList><device><deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType>"
           "<serviceList><service><serviceType>" +
           std::string(kService) +
           "</serviceType><serviceId>urn:upnp-org:serviceId:WANIPConn1</serviceId><controlURL>" + control +
           "</controlURL><eventSubURL>/evt/IPConn</eventSubURL><SCPDURL>/WANIPCn.xml</SCPDURL></service>"
           "</serviceList></device></deviceList></device></deviceList></device></root>\r\n";
}

// Serves one connection at a time on this thread: Handle runs to completion before the next
// accept.
void FakeIgd::Serve() {
    for (;;) {
        pollfd p[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        // Poll errors such as an interrupted call just retry; the stop pipe is checked before
        // accepting, so a stop request wins over a waiting client.
        if (poll(p, 2, -1) < 0) continue;
        if (p[1].revents) return;
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Counts every accepted connection, even one whose request is never read in full; tests
        // use it to show a fake was never contacted.
        ++connections_;
        Handle(fd);
    }
}

void FakeIgd::Handle(int fd) {
    std::string head, body;
    if (!ReadRequest(fd, head, body)) {
        close(fd);
        return;
    }
    // The mode is read once so a request is served entirely under one mode, even if a test changes
    // it meanwhile.
    const Mode mode = mode_;
    if (mode == Mode::Silent) {
        std::lock_guard lock(mutex_);
        // The connection stays open without a reply, so the client waits until its own time limit;
        // the destructor closes the descriptor.
        held_.push_back(fd);
        return;
    }
    // Any GET, whatever its path, is answered with the description.
    if (head.rfind("GET ", 0) == 0) {
        if (mode == Mode::Flood) {
            // The flood reply has no Content-Length and opens a root element that never closes, so
            // only the reader's own limits end it.
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n<root>");
            const std::string chunk(64 * 1024, ' ');
            for (int i = 0; i < 160; ++i) // 10 MB, or until the reader gives up
                if (send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) break;
        } else {
            SendAll(fd, Reply(200, Description()));
        }
        close(fd);
        return;
    }
    Call call;
    // Takes the action from the part after '#' in the SOAPAction header; a request without one is
    // recorded with an empty action.
    static const std::regex actionHeader("SOAPAction: *\"[^#]*#([A-Za-z]+)\"", std::regex::icase);
    std::smatch m;
    if (std::regex_search(head, m, actionHeader)) call.action = m[1];
    // Collects every New... element with plain text content; an element written empty, like
    // NewRemoteHost, is stored as an empty string.
    static const std::regex argument("<(New[A-Za-z]+)>([^<]*)</New[A-Za-z]+>");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), argument); it != std::sregex_iterator();
         ++it)
        call.args[(*it)[1]] = (*it)[2];
    {
        std::lock_guard lock(mutex_);
        // Every SOAP request is recorded before the reply is chosen, including those answered with
        // broken XML or a fault.
        calls_.push_back(call);
    }
    std::string reply;
    if (mode == Mode::BrokenSoap) {
        // A 200 body cut off inside the action's opening tag: it carries neither errorCode nor the
        // Response element.
        reply = Reply(200, "<?xml version=\"1.0\"?><s:Envelope><s:Body><u:" + call.action);
    } else if (call.action == "AddPortMapping") {
        // A configured error takes precedence over the permanent-only rule and applies to every
        // AddPortMapping.
        if (addError_ != 0)
            reply = Reply(500, Fault(addError_));
        else if (permanentOnly_ && call.args["NewLeaseDuration"] != "0")
            reply = Reply(500, Fault(725));
        else
            reply =
                Reply(200, Envelope("<u:AddPortMappingResponse xmlns:u=\"" + std::string(kService) + "\"/>"));
    } else if (call.action == "DeletePortMapping") {
        reply =
            Reply(200, Envelope("<u:DeletePortMappingResponse xmlns:u=\"" + std::string(kService) + "\"/>"));
    } else if (call.action == "GetExternalIPAddress") {
        reply = Reply(200, Envelope("<u:GetExternalIPAddressResponse xmlns:u=\"" + std::string(kService) +
                                    "\"><NewExternalIPAddress>" + kFakeExternalAddress +
                                    "</NewExternalIPAddress></u:GetExternalIPAddressResponse>"));
    } else {
        // Any action not handled above gets a fault with code 401.
        reply = Reply(500, Fault(401));
    }
    SendAll(fd, reply);
    close(fd);
}

FakeNatPmp::FakeNatPmp() {
    std::random_device seed;
    std::mt19937 random(seed());
    // Up to 50 random addresses 127.a.b.c are tried, with a and c between 1 and 254 and b between
    // 0 and 255; a bind failure, such as an address another fake already holds, moves on to the
    // next.
    for (int attempt = 0; attempt < 50 && socket_ < 0; ++attempt) {
        // Port 5351 is fixed, so each fake takes a loopback address of its own.
        address_ = "127." + std::to_string(1 + random() % 254) + "." + std::to_string(random() % 256) + "." +
                   std::to_string(1 + random() % 254);
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(5351);
        inet_pton(AF_INET, address_.c_str(), &at.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0)
            socket_ = fd;
        else
            close(fd);
    }
    // Throws when every attempt failed, before the pipe or thread exist.
    if (socket_ < 0) throw std::runtime_error("fake NAT-PMP gateway: no loopback address free");
    if (pipe(stopPipe_) != 0) throw std::runtime_error("fake NAT-PMP gateway: no pipe");
    thread_ = std::thread([this] { Serve(); });
}

FakeNatPmp::~FakeNatPmp() {
    (void)!write(stopPipe_[1], "x", 1);
    thread_.join();
    close(socket_);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

std::vector<FakeNatPmp::Call> FakeNatPmp::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void FakeNatPmp::Serve() {
    for (;;) {
        pollfd p[2] = {{socket_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0) continue;
        if (p[1].revents) return;
        unsigned char in[64];
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = recvfrom(socket_, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        // Datagrams shorter than two bytes or with a version byte other than 0 get no reply.
        if (n < 2 || in[0] != 0) continue;
        // Fields are read and written in network byte order.
        const auto u16 = [](const unsigned char* b) { return static_cast<uint16_t>(b[0] << 8 | b[1]); };
        const auto u32 = [](const unsigned char* b) {
            return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
                   static_cast<uint32_t>(b[2]) << 8 | b[3];
        };
        const auto put16 = [](unsigned char* b, uint16_t v) {
            b[0] = v >> 8;
            b[1] = v & 0xFF;
        };
        const auto put32 = [](unsigned char* b, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                b[i] = (v >> (24 - 8 * i)) & 0xFF;
        };
        unsigned char out[16] = {};
        std::size_t outLen = 0;
        // Opcode 0 asks for the external address; it is recorded as a call with every field 0, and
        // the 12-byte reply carries response opcode 128, result 0, a fixed value in the seconds
        // field and kFakeExternalAddress.
        if (in[1] == 0) {
            {
                std::lock_guard lock(mutex_);
                calls_.push_back({0, 0, 0, 0});
            }
            out[1] = 128;
            put32(out + 4, 1000);
            inet_pton(AF_INET, kFakeExternalAddress, out + 8);
            outLen = 12;
        } else if ((in[1] == 1 || in[1] == 2) && n >= 12) {
            const Call call{in[1], u16(in + 4), u16(in + 6), u32(in + 8)};
            {
                std::lock_guard lock(mutex_);
                calls_.push_back(call);
            }
            out[1] = static_cast<unsigned char>(128 + in[1]);
            put16(out + 2, result_);
            put32(out + 4, 1000);
            // The private port is copied back in its received byte order.
            std::memcpy(out + 8, in + 4, 2);
            put16(out + 10, result_ == 0 ? call.publicPort : 0);
            put32(out + 12, result_ == 0 ? call.lifetime : 0);
            outLen = 16;
        } else {
            // Any other opcode, or a mapping request shorter than 12 bytes, is dropped without a
            // reply.
            continue;
        }
        // Replies go back to the sender's address and port.
        sendto(socket_, out, outLen, 0, reinterpret_cast<sockaddr*>(&from), fromLen);
    }
}

} // namespace zolu::testing_router
