#pragma once
// Asynchronous REST requests with promise-style continuations. A request runs
// off the main thread; its continuation runs later on the main thread, and
// only when the client got an answer from the server (any status). A request
// the client itself fails (refused address, no connection, timeout, body too
// long, redirect) runs no continuation; the client logs why.

#include "engine/kernel/Disposable.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct RestResponse {
    long status = 0;
    std::string body;
};

using RestContinuation = std::function<void(const RestResponse &)>;

// One request in flight. Disposing it drops the continuation (the request may
// still reach the server); copies refer to the same request.
class RestRequest final : public IDisposable {
public:
    RestRequest() = default;
    explicit RestRequest(std::shared_ptr<RestContinuation> continuation) : _continuation(std::move(continuation)) {}

    // Sets what runs on the answer; replaces an earlier one.
    RestRequest &Then(RestContinuation continuation) {
        if (_continuation)
            *_continuation = std::move(continuation);
        return *this;
    }
    void Dispose() override {
        if (_continuation)
            *_continuation = nullptr;
    }

private:
    std::shared_ptr<RestContinuation> _continuation;
};

class IRestClient {
public:
    virtual ~IRestClient() = default;

    virtual RestRequest Get(const std::string &url) = 0;
    // `body` is sent as JSON.
    virtual RestRequest Put(const std::string &url, const std::string &body) = 0;
};

// Sends nothing and never answers.
class NullRestClient final : public IRestClient {
public:
    RestRequest Get(const std::string &) override { return RestRequest(std::make_shared<RestContinuation>()); }
    RestRequest Put(const std::string &, const std::string &) override {
        return RestRequest(std::make_shared<RestContinuation>());
    }
};

} // namespace engine
