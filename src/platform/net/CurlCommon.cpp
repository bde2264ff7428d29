/*
 * Supplies both HTTP clients with one-time library set-up, a write callback that caps what is
 * collected in memory, and an owner for a parsed address.
 */
#include "platform/net/CurlCommon.h"

#include <mutex>

namespace platform::curl {

void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Append(char *data, size_t size, size_t count, void *user) {
    auto *body = static_cast<Body *>(user);
    size_t length = size * count;
    // The sum is tested before anything is appended: with a limit of 10 and 8 bytes held, a chunk
    // of 2 fits and one of 3 is refused whole.
    if (body->bytes.size() + length > body->limit) {
        body->overLimit = true;
        return 0; // ends the transfer with a write error
    }
    body->bytes.append(data, length);
    return length;
}

ParsedUrl::ParsedUrl() : _handle(curl_url()) {}

ParsedUrl::~ParsedUrl() {
    curl_url_cleanup(_handle);
}

bool ParsedUrl::Parse(const std::string &url) {
    return _handle != nullptr && curl_url_set(_handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
}

std::string ParsedUrl::Part(CURLUPart part) const {
    char *text = nullptr;
    if (curl_url_get(_handle, part, &text, 0) != CURLUE_OK)
        return {};
    std::string result = text;
    curl_free(text);
    return result;
}

} // namespace platform::curl
