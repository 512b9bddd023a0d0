/*
 * Runs registry requests through one QNetworkAccessManager, one at a time. Send queues a request
 * and starts it if nothing is under way; StartNext moves the front of the queue into current_ and
 * issues its GET; OnReplyFinished reports the outcome and starts the next. reply_, current_, body_
 * and received_ belong to the one request under way and are reset between requests.
 */
#include "registry/RegistryRequests.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>

namespace zolu {

RegistryRequests::RegistryRequests(RegistryEndpoint endpoint, Finished finished)
    : endpoint_(std::move(endpoint)), finished_(std::move(finished)),
      manager_(std::make_unique<QNetworkAccessManager>()) {
    // The registry is reached directly, whatever proxy the system names.
    manager_->setProxy(QNetworkProxy::NoProxy);
}

RegistryRequests::~RegistryRequests() {
    // Disconnecting first keeps the finished handler, which uses this object, from running while
    // it is destroyed.
    if (reply_) {
        QObject::disconnect(reply_, nullptr, nullptr, nullptr);
        reply_->abort();
        reply_->deleteLater();
    }
}

uint64_t RegistryRequests::Send(Kind kind, const std::string& resource) {
    std::string url = endpoint_.Url(resource);
    const uint64_t id = nextId_++;
    // Only a publish directly at the back is replaced; one queued behind a withdrawal stays behind
    // it. The replaced request's id is never reported in an Outcome.
    if (kind == Kind::Publish && !waiting_.empty() && waiting_.back().kind == Kind::Publish)
        waiting_.back() = {kind, std::move(url), id};
    else
        waiting_.push_back({kind, std::move(url), id});
    // With a request under way, the new one waits for OnReplyFinished to start it.
    if (!current_) StartNext();
    return id;
}

bool RegistryRequests::UnpublishDone() const {
    if (current_ && current_->kind == Kind::Withdraw) return false;
    return std::none_of(waiting_.begin(), waiting_.end(),
                        [](const Request& r) { return r.kind == Kind::Withdraw; });
}

void RegistryRequests::StartNext() {
    if (waiting_.empty()) return;
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    received_ = 0;
    body_.clear();

    QNetworkRequest request(QUrl::fromEncoded(QByteArray::fromStdString(current_->url), QUrl::StrictMode));
    // A reply that reaches the timeout finishes with an error and so counts as not answered.
    request.setTransferTimeout(static_cast<int>(endpoint_.TimeOut.count()));
    reply_ = manager_->get(request);
    QObject::connect(reply_, &QNetworkReply::readyRead, [this] {
        // Only the start is kept; the rest is read to keep it from piling up.
        Keep(reply_->readAll());
        // received_ counts every byte, kept or not; aborting makes the reply finish with an error,
        // so an oversized reply counts as not answered.
        if (received_ > endpoint_.MaxReplyBytes) reply_->abort();
    });
    QObject::connect(reply_, &QNetworkReply::finished, [this] { OnReplyFinished(); });
}

void RegistryRequests::Keep(const QByteArray& data) {
    received_ += static_cast<std::size_t>(data.size());
    // With 4000 bytes kept, a 500-byte read adds only 96; once 4096 are kept, room is 0.
    const std::size_t room = kKeptBodyBytes - std::min(body_.size(), kKeptBodyBytes);
    body_.append(data.constData(), std::min(static_cast<std::size_t>(data.size()), room));
}

void RegistryRequests::OnReplyFinished() {
    // Any error, an HTTP 404 included, makes the request unanswered and its body is dropped.
    const bool answered = reply_->error() == QNetworkReply::NoError;
    if (answered) Keep(reply_->readAll());
    Outcome outcome{current_->kind, answered, current_->id, answered ? std::move(body_) : std::string()};
    QObject::disconnect(reply_, nullptr, nullptr, nullptr);
    reply_->deleteLater();
    reply_ = nullptr;
    current_.reset();
    body_.clear();
    // State is cleared and the next request started before the callback, so the callback sees the
    // finished request gone from Waiting and UnpublishDone, and a Send it makes queues behind the
    // one now under way.
    StartNext();
    if (finished_) finished_(outcome);
}

} // namespace zolu
