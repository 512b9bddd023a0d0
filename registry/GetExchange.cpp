/*
 * Runs one GET at a time. Start resets, arms the deadline and connects. The socket's events then
 * drive the exchange: OnConnected sends the request, OnData collects data up to the cap, and
 * OnClosed extracts the body. Finish resets and then reports. `running_` makes every event that
 * arrives after Cancel or Finish do nothing.
 */
#include "registry/GetExchange.h"

#include "registry/HttpReply.h"

namespace zolu {

GetExchange::GetExchange(RegistryEndpoint endpoint, std::unique_ptr<RegistrySocket> socket, Finished finished)
    : endpoint_(std::move(endpoint)), socket_(std::move(socket)), finished_(std::move(finished)) {
    deadline_.setSingleShot(true);
    QObject::connect(&deadline_, &QTimer::timeout, [this] {
        if (running_) Finish(End::Failed);
    });
    socket_->SetEvents({
        .Connected = [this] { OnConnected(); },
        .DataArrival = [this](std::string_view data) { OnData(data); },
        .Closed = [this] { OnClosed(); },
        .Error =
            [this] {
                if (running_) Finish(End::SocketError);
            },
    });
}

GetExchange::~GetExchange() {
    // Cleared first so that events raised while the socket closes do not report to an owner being
    // destroyed.
    running_ = false;
    socket_->Close();
}

std::string GetExchange::RequestText(std::string_view path, std::string_view host) {
    std::string text = "GET ";
    text += path;
    text += " HTTP/1.1\r\nHost: ";
    text += host;
    text += "\r\nAccept: */*\r\nConnection: Close\r\n\r\n";
    return text;
}

void GetExchange::Start(std::string path) {
    Cancel();
    path_ = std::move(path);
    running_ = true;
    deadline_.start(endpoint_.TimeOut);
    // Connect may already have reported an error through the Error event, which cleared
    // `running_`. The check prevents a second report.
    if (!socket_->Connect(endpoint_.ServerHost, endpoint_.Port) && running_) Finish(End::Failed);
}

void GetExchange::Cancel() {
    running_ = false;
    deadline_.stop();
    socket_->Close();
    buffer_.clear();
}

void GetExchange::OnConnected() {
    if (!running_) return;
    if (!socket_->SendData(RequestText(path_, endpoint_.ServerHost))) Finish(End::Failed);
}

void GetExchange::OnData(std::string_view data) {
    if (!running_) return;
    // For example, with a cap of 1000, 900 bytes held and 200 arriving, the download fails and
    // none of the new data is kept.
    if (buffer_.size() + data.size() > endpoint_.MaxReplyBytes) {
        Finish(End::Failed);
        return;
    }
    buffer_.append(data);
}

void GetExchange::OnClosed() {
    if (!running_) return;
    auto body = ReplyBody(buffer_, endpoint_);
    if (body)
        Finish(End::Body, std::move(*body));
    else
        Finish(End::Failed);
}

void GetExchange::Finish(End end, std::string body) {
    // Reset first: the report may start the next download.
    Cancel();
    if (finished_) finished_(end, std::move(body));
}

} // namespace zolu
