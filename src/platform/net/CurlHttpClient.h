#pragma once
// The HTTP client over libcurl: HTTPS only, certificates always verified,
// redirects followed only to the same scheme, every request bounded in time
// and in body size so a broken or hostile server cannot hang or flood a tool.

#include "engine/net/IHttpClient.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace platform {

struct CurlHttpOptions {
    static constexpr size_t kMaxBodyBytes = size_t{8} << 20;

    // The whole request, redirects included.
    std::chrono::milliseconds timeout{30000};
    std::chrono::milliseconds connectTimeout{10000};
    size_t maxBodyBytes = kMaxBodyBytes;
    int maxRedirects = 5;
};

class CurlHttpClient final : public engine::IHttpClient {
public:
    explicit CurlHttpClient(CurlHttpOptions options = {});

    // Also allows plain HTTP, to 127.0.0.1 and nowhere else: for tests that
    // serve pages from a loopback server.
    static std::unique_ptr<CurlHttpClient> ForLoopbackTests(CurlHttpOptions options = {});

    engine::HttpResponse Get(const std::string &url) override;

private:
    // Empty when `url` may be requested; `scheme` is the one a redirect must keep.
    std::string CheckAddress(const std::string &url, const std::string &scheme, std::string &schemeOut) const;

    CurlHttpOptions _options;
    bool _loopbackHttp = false;
};

} // namespace platform
