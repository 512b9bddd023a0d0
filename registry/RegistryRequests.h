#pragma once

#include "registry/RegistryEndpoint.h"

#include <QNetworkAccessManager>

#include <cstddef>
#include <cstdint>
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
// the latest values matter. Of a reply only the start of its body is kept,
// for whoever wants to read it.
class RegistryRequests {
  public:
    enum class Kind { Publish, Withdraw };
    static constexpr std::size_t kKeptBodyBytes = 4096;
    // A request has finished (answered, failed or timed out).
    struct Outcome {
        Kind kind;
        bool answered;    // a 2xx reply came in whole
        uint64_t id;      // as Send returned it
        std::string body; // the reply's first kKeptBodyBytes bytes, when answered
    };
    using Finished = std::function<void(const Outcome& outcome)>;

    explicit RegistryRequests(RegistryEndpoint endpoint, Finished finished = {});
    ~RegistryRequests();
    RegistryRequests(const RegistryRequests&) = delete;
    RegistryRequests& operator=(const RegistryRequests&) = delete;

    // `resource` is relative to the registry folder, e.g. "clear.php?id=...".
    // Answers the request's id, which rises with every call; a publish that
    // replaces one still waiting goes out under the new id.
    uint64_t Send(Kind kind, const std::string& resource);
    // The id the next Send will answer.
    uint64_t NextId() const { return nextId_; }

    // True when no withdrawal is waiting or under way.
    bool UnpublishDone() const;
    // Requests not finished yet, the one under way included.
    std::size_t Waiting() const { return waiting_.size() + (current_ ? 1 : 0); }
    const RegistryEndpoint& Endpoint() const { return endpoint_; }

  private:
    struct Request {
        Kind kind;
        std::string url;
        uint64_t id;
    };
    void StartNext();
    void OnReplyFinished();
    void Keep(const QByteArray& data);

    RegistryEndpoint endpoint_;
    Finished finished_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::deque<Request> waiting_;
    std::optional<Request> current_;
    uint64_t nextId_ = 1;
    std::string body_;
    QNetworkReply* reply_ = nullptr; // owned by manager_ until it finishes
    std::size_t received_ = 0;
};

} // namespace zolu
