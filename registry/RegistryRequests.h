#pragma once

#include "registry/RegistryEndpoint.h"

#include <QNetworkAccessManager>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkReply;

namespace zolu {

// Publish and withdraw requests to the registry, sent one at a time in the
// order they were made, so a withdrawal can never be overtaken by an earlier
// publish. A publish still waiting its turn is replaced by a newer one: only
// the latest values matter. Replies are not read.
class RegistryRequests {
  public:
    enum class Kind { Publish, Withdraw };
    // A request has finished (answered, failed or timed out).
    using Finished = std::function<void(Kind kind, bool answered)>;

    explicit RegistryRequests(RegistryEndpoint endpoint, Finished finished = {});
    ~RegistryRequests();
    RegistryRequests(const RegistryRequests&) = delete;
    RegistryRequests& operator=(const RegistryRequests&) = delete;

    // `resource` is relative to the registry folder, e.g. "clear.php?id=...".
    void Send(Kind kind, const std::string& resource);

    // True when no withdrawal is waiting or under way.
    bool UnpublishDone() const;
    // Requests not finished yet, the one under way included.
    std::size_t Waiting() const { return waiting_.size() + (current_ ? 1 : 0); }
    const RegistryEndpoint& Endpoint() const { return endpoint_; }

  private:
    struct Request {
        Kind kind;
        std::string url;
    };
    void StartNext();
    void OnReplyFinished();

    RegistryEndpoint endpoint_;
    Finished finished_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::deque<Request> waiting_;
    std::optional<Kind> current_;
    QNetworkReply* reply_ = nullptr; // owned by manager_ until it finishes
    std::size_t received_ = 0;
};

} // namespace zolu
