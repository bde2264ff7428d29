#pragma once
// The program's one HTTP client: blocking GET requests for authoring and
// developer tools. The game itself never downloads anything.

#include <string>

namespace engine {

// How a request ended.
enum class HttpOutcome {
    Ok,         // a 2xx answer with its whole body
    NotStarted, // no server was reached: bad address, refused scheme or host, no connection
    Failed,     // reached a server, then failed: status, timeout, body too long, dropped connection
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Failed;
    long status = 0;   // the HTTP status of the last answer, 0 when none came
    std::string body;  // the bytes as received, only when Ok
    std::string error; // what went wrong, unless Ok
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;

    // Returns once the body is in, the request failed or its time ran out.
    virtual HttpResponse Get(const std::string &url) = 0;
};

} // namespace engine
