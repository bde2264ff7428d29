#pragma once
// The REST client over libcurl: one worker thread runs the requests in turn,
// and their answers are handed to the continuations on the main thread, in
// the scheduler's update. HTTPS is verified against the system's CA store
// (or the authority given); plain HTTP goes to a loopback host only; there
// are no redirects, and every request is bounded in time and body size.
// Disposal aborts the running request and joins the worker.

#include "engine/kernel/Disposable.h"
#include "engine/kernel/Scheduler.h"
#include "engine/net/IRestClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct CurlRestOptions {
    static constexpr size_t kMaxBodyBytes = size_t{8} << 20;

    std::chrono::milliseconds timeout{10000};
    size_t maxBodyBytes = kMaxBodyBytes;
    // A PEM file of trusted authorities in place of the system's store.
    std::string caFile;
};

class CurlRestClient final : public engine::IRestClient, public engine::IDisposable {
public:
    CurlRestClient(engine::Scheduler &mainThread, CurlRestOptions options = {});
    ~CurlRestClient() override;
    CurlRestClient(const CurlRestClient &) = delete;
    CurlRestClient &operator=(const CurlRestClient &) = delete;

    engine::RestRequest Get(const std::string &url) override;
    engine::RestRequest Put(const std::string &url, const std::string &body) override;

    // Runs the continuations of the answers in so far and logs the failures;
    // the scheduler calls it every update.
    void Deliver();

    void Dispose() override;

private:
    struct Job {
        std::string method;
        std::string url;
        std::string body;
        std::shared_ptr<engine::RestContinuation> continuation;
    };
    struct Done {
        std::shared_ptr<engine::RestContinuation> continuation;
        engine::RestResponse response;
        std::string error; // set when the client failed the request
        std::string what;  // "GET <url>"
    };

    engine::RestRequest Enqueue(std::string method, const std::string &url, std::string body);
    void Work();
    Done Perform(const Job &job);
    // Empty when the address may be requested.
    static std::string CheckAddress(const std::string &url);

    CurlRestOptions _options;
    engine::CallHandle _delivery;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::vector<Done> _done;
    std::atomic<bool> _abort{false};
    bool _stopping = false;
    std::thread _worker;
};

} // namespace platform
