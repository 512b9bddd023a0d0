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
    if (reply_) {
        QObject::disconnect(reply_, nullptr, nullptr, nullptr);
        reply_->abort();
        reply_->deleteLater();
    }
}

void RegistryRequests::Send(Kind kind, const std::string& resource) {
    std::string url = endpoint_.Url(resource);
    if (kind == Kind::Publish && !waiting_.empty() && waiting_.back().kind == Kind::Publish)
        waiting_.back().url = std::move(url);
    else
        waiting_.push_back({kind, std::move(url)});
    if (!current_) StartNext();
}

bool RegistryRequests::UnpublishDone() const {
    if (current_ == Kind::Withdraw) return false;
    return std::none_of(waiting_.begin(), waiting_.end(),
                        [](const Request& r) { return r.kind == Kind::Withdraw; });
}

void RegistryRequests::StartNext() {
    if (waiting_.empty()) return;
    Request next = std::move(waiting_.front());
    waiting_.pop_front();
    current_ = next.kind;
    received_ = 0;

    QNetworkRequest request(QUrl::fromEncoded(QByteArray::fromStdString(next.url), QUrl::StrictMode));
    request.setTransferTimeout(static_cast<int>(endpoint_.TimeOut.count()));
    reply_ = manager_->get(request);
    QObject::connect(reply_, &QNetworkReply::readyRead, [this] {
        // Nothing is read from the answer; just keep it from piling up.
        received_ += static_cast<std::size_t>(reply_->readAll().size());
        if (received_ > endpoint_.MaxReplyBytes) reply_->abort();
    });
    QObject::connect(reply_, &QNetworkReply::finished, [this] { OnReplyFinished(); });
}

void RegistryRequests::OnReplyFinished() {
    const Kind kind = *current_;
    const bool answered = reply_->error() == QNetworkReply::NoError;
    QObject::disconnect(reply_, nullptr, nullptr, nullptr);
    reply_->deleteLater();
    reply_ = nullptr;
    current_.reset();
    StartNext();
    if (finished_) finished_(kind, answered);
}

} // namespace zolu
