/*
 * Turns REST calls into jobs that one worker thread performs with blocking transfers, then hands
 * the results back in the scheduler's update. The job queue, the results and `_stopping` are
 * guarded by one mutex; `_abort` is atomic because the progress callback reads it in mid-transfer
 * without that lock. A caller gets its request object at once, and the continuation it shares with
 * the job is looked at only on delivery. Failed requests are logged and do not reach the
 * continuation.
 */
#include "platform/net/CurlRestClient.h"

#include "platform/net/CurlCommon.h"

#include "engine/kernel/Log.h"

#include <curl/curl.h>

namespace platform {
namespace {

constexpr std::string_view kOwner = "CurlRestClient";

bool IsLoopbackHost(const std::string &host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// libcurl calls this repeatedly during a transfer, and a nonzero result ends it. That lets
// `Dispose` join the worker without waiting out the request's timeout.
int AbortWhenAsked(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool> *>(user)->load() ? 1 : 0;
}

} // namespace

CurlRestClient::CurlRestClient(engine::Scheduler &mainThread, CurlRestOptions options) : _options(std::move(options)) {
    curl::InitOnce();
    _delivery = mainThread.EveryUpdate([this] { Deliver(); });
    // Started last, because `Work` uses the other members from its first step.
    _worker = std::thread([this] { Work(); });
}

CurlRestClient::~CurlRestClient() {
    Dispose();
}

void CurlRestClient::Dispose() {
    _delivery.Cancel();
    {
        std::lock_guard lock(_mutex);
        if (_stopping)
            return;
        // Set under the mutex so that the worker cannot test its wait condition, miss the change
        // and then sleep through the notification, which would leave the join below hanging. It
        // also makes a second call, such as the destructor's, return early.
        _stopping = true;
        _jobs.clear();
    }
    _abort = true;
    _wake.notify_all();
    if (_worker.joinable())
        _worker.join();
    // No lock is needed here: the worker, the only other user of the list, has been joined.
    _done.clear();
}

engine::RestRequest CurlRestClient::Get(const std::string &url) {
    return Enqueue("GET", url, {});
}

engine::RestRequest CurlRestClient::Put(const std::string &url, const std::string &body) {
    return Enqueue("PUT", url, body);
}

engine::RestRequest CurlRestClient::Enqueue(std::string method, const std::string &url, std::string body) {
    auto continuation = std::make_shared<engine::RestContinuation>();
    std::string refused = CheckAddress(url);
    // A refused address still gives the caller a request object, but no job holds its
    // continuation, so that is never called. The same goes for calls made after disposal.
    if (!refused.empty()) {
        engine::Log::ErrorF(kOwner, "{0} {1} not sent: {2}", method, url, refused);
        return engine::RestRequest(continuation);
    }
    {
        std::lock_guard lock(_mutex);
        if (_stopping)
            return engine::RestRequest(continuation);
        _jobs.push_back(Job{std::move(method), url, std::move(body), continuation});
    }
    _wake.notify_one();
    return engine::RestRequest(continuation);
}

std::string CurlRestClient::CheckAddress(const std::string &url) {
    curl::ParsedUrl parsed;
    if (!parsed.Parse(url))
        return "not an address";
    const std::string scheme = parsed.Part(CURLUPART_SCHEME);
    const std::string host = parsed.Part(CURLUPART_HOST);
    if (scheme == "https")
        return {};
    if (scheme == "http" && IsLoopbackHost(host))
        return {};
    return "scheme " + scheme + " to " + host + " refused: https only, plain http to a loopback host only";
}

void CurlRestClient::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping)
                return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Runs without the lock, so a slow server holds up neither `Enqueue` nor `Deliver`.
        Done done = Perform(job);
        std::lock_guard lock(_mutex);
        if (!_stopping)
            _done.push_back(std::move(done));
    }
}

CurlRestClient::Done CurlRestClient::Perform(const Job &job) {
    Done done;
    done.continuation = job.continuation;
    done.what = job.method + " " + job.url;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        done.error = "could not make a request";
        return done;
    }
    CURL *handle = curl.get();
    curl::Body body;
    body.limit = _options.maxBodyBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_options.caFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, _options.caFile.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(_options.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_options.maxBodyBytes));
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "castle-debug");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &curl::Append);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    // Progress reporting is off by default in libcurl, and without this line `AbortWhenAsked`
    // would not be called.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &AbortWhenAsked);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &_abort);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
    // POSTFIELDS alone would send a POST; the custom request changes the verb and keeps the body.
    // libcurl copies neither the header list nor the body, so `headers` and `job` must outlive the
    // transfer.
    if (job.method == "PUT") {
        headers.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, job.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    }

    CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        if (body.overLimit || code == CURLE_FILESIZE_EXCEEDED)
            done.error = "body over " + std::to_string(_options.maxBodyBytes) + " bytes";
        else if (code == CURLE_OPERATION_TIMEDOUT)
            done.error = "no answer within " + std::to_string(_options.timeout.count()) + " ms";
        else
            done.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
        return done;
    }
    // Only 3xx is turned into an error here. A 404 or 500 is a completed request and goes to the
    // continuation with its status.
    if (status >= 300 && status < 400) {
        done.error = "redirect (status " + std::to_string(status) + ") refused";
        return done;
    }
    done.response.status = status;
    done.response.body = std::move(body.bytes);
    return done;
}

void CurlRestClient::Deliver() {
    std::vector<Done> done;
    {
        std::lock_guard lock(_mutex);
        // The results are taken out under the lock and handled after it is released. A
        // continuation may call `Get` or `Put`, which lock the same non-recursive mutex and would
        // otherwise deadlock.
        done.swap(_done);
    }
    for (Done &item : done) {
        if (!item.error.empty()) {
            engine::Log::ErrorF(kOwner, "{0} failed: {1}", item.what, item.error);
            continue;
        }
        // A copy: the continuation may dispose its own request.
        engine::RestContinuation continuation = *item.continuation;
        if (continuation)
            continuation(item.response);
    }
}

} // namespace platform
