/*
 * Performs a GET as a loop of single requests, following redirects by hand so that each new
 * address passes the address check before anything is sent to it. One deadline, fixed at the
 * start, spans all the hops, while each hop gets its own handle and body buffer. The scheme found
 * on one hop is carried to the next, which must match it. Only a 2xx answer returns its body;
 * other endings become a failure with an error text.
 */
#include "platform/net/CurlHttpClient.h"

#include "platform/net/CurlCommon.h"

#include <string>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// These codes arise before a connection to the server exists. `Get` maps them to NotStarted on the
// first hop only, because on a later hop some server has already answered.
bool NeverReachedServer(CURLcode code) {
    return code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT || code == CURLE_COULDNT_RESOLVE_PROXY ||
           code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT;
}

engine::HttpResponse Failure(engine::HttpOutcome outcome, std::string error, long status = 0) {
    engine::HttpResponse response;
    response.outcome = outcome;
    response.status = status;
    response.error = std::move(error);
    return response;
}

} // namespace

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : _options(options) {
    curl::InitOnce();
}

std::unique_ptr<CurlHttpClient> CurlHttpClient::ForLoopbackTests(CurlHttpOptions options) {
    auto client = std::make_unique<CurlHttpClient>(options);
    // The flag is set nowhere else, so a client made through the public constructor refuses plain
    // http even to 127.0.0.1.
    client->_loopbackHttp = true;
    return client;
}

std::string CurlHttpClient::CheckAddress(const std::string &url, const std::string &scheme,
                                         std::string &schemeOut) const {
    curl::ParsedUrl parsed;
    if (!parsed.Parse(url))
        return "'" + url + "' is not an address";
    schemeOut = parsed.Part(CURLUPART_SCHEME);
    std::string host = parsed.Part(CURLUPART_HOST);
    if (!scheme.empty() && schemeOut != scheme)
        return "redirect from " + scheme + " to " + schemeOut + " refused";
    if (schemeOut == "https")
        return {};
    if (schemeOut == "http" && _loopbackHttp && host == "127.0.0.1")
        return {};
    return "scheme " + schemeOut + " to " + host + " refused: only https is allowed";
}

engine::HttpResponse CurlHttpClient::Get(const std::string &url) {
    const Clock::time_point deadline = Clock::now() + _options.timeout;
    std::string address = url;
    std::string scheme;
    for (int redirects = 0;; ++redirects) {
        const bool first = redirects == 0;
        // The conditional expression yields a temporary copy of `scheme`, so `CheckAddress` can
        // write the new scheme to its out parameter and still compare it with the old one. Binding
        // both parameters to the same string would make every redirect look like the same scheme.
        std::string refused = CheckAddress(address, first ? std::string() : scheme, scheme);
        if (!refused.empty())
            return Failure(first ? engine::HttpOutcome::NotStarted : engine::HttpOutcome::Failed, refused);
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // With a timeout of 30000 ms and 12000 ms spent on earlier hops, this hop gets 18000. Zero
        // must stop here, since libcurl takes a timeout of 0 to mean no limit.
        if (left.count() <= 0)
            return Failure(engine::HttpOutcome::Failed,
                           "no answer within " + std::to_string(_options.timeout.count()) + " ms");

        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
        if (!curl)
            return Failure(engine::HttpOutcome::NotStarted, "could not make an HTTP request");
        curl::Body body;
        body.limit = _options.maxBodyBytes;
        char errorText[CURL_ERROR_SIZE] = {};
        CURL *handle = curl.get();
        curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
        // Redirects are followed here, one checked hop at a time.
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, scheme.c_str());
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_options.connectTimeout.count()));
        // This refuses a body whose size is known to be too large up front; `Append` catches one
        // whose size was not announced.
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_options.maxBodyBytes));
        curl_easy_setopt(handle, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_easy_setopt(handle, CURLOPT_USERAGENT, "castle-tools");
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &curl::Append);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);

        // Errors name the address only once a redirect led elsewhere.
        const std::string where = first ? std::string() : address + ": ";
        CURLcode code = curl_easy_perform(handle);
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK) {
            std::string reason = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
            // A refusal by `Append` reaches this point as a plain write error, so the flag is what
            // tells an oversized body from other write failures.
            if (body.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
                return Failure(engine::HttpOutcome::Failed,
                               where + "body over " + std::to_string(_options.maxBodyBytes) + " bytes", status);
            }
            if (code == CURLE_OPERATION_TIMEDOUT) {
                return Failure(engine::HttpOutcome::Failed,
                               where + "no answer within " + std::to_string(_options.timeout.count()) + " ms", status);
            }
            auto outcome =
                first && NeverReachedServer(code) ? engine::HttpOutcome::NotStarted : engine::HttpOutcome::Failed;
            return Failure(outcome, where + reason, status);
        }
        if (status >= 300 && status < 400) {
            char *location = nullptr;
            // libcurl gives the target as an absolute address, even for a relative Location
            // header, and null when the answer names no target.
            curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location);
            if (location == nullptr)
                return Failure(engine::HttpOutcome::Failed, where + "HTTP status " + std::to_string(status), status);
            // With a maximum of 5, the sixth redirect answer fails, so at most six requests are
            // made.
            if (redirects >= _options.maxRedirects)
                return Failure(engine::HttpOutcome::Failed, where + "too many redirects", status);
            // The text belongs to the handle, which is freed when this pass ends, so it has to be
            // copied now.
            address = location;
            continue;
        }
        if (status < 200 || status >= 300)
            return Failure(engine::HttpOutcome::Failed, where + "HTTP status " + std::to_string(status), status);
        engine::HttpResponse response;
        response.outcome = engine::HttpOutcome::Ok;
        response.status = status;
        response.body = std::move(body.bytes);
        return response;
    }
}

} // namespace platform
