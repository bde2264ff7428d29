#pragma once
// The pieces both libcurl clients share: the one-time global set-up, a body
// buffer that refuses more than its limit, and a parsed address.

#include <curl/curl.h>

#include <cstddef>
#include <string>

namespace platform::curl {

void InitOnce();

struct Body {
    std::string bytes;
    size_t limit = 0;
    bool overLimit = false;
};

// A CURLOPT_WRITEFUNCTION for a `Body`: past the limit it ends the transfer.
size_t Append(char *data, size_t size, size_t count, void *user);

// Owns one parsed address; `Parse` is false when the text is none.
class ParsedUrl {
public:
    ParsedUrl();
    ~ParsedUrl();
    ParsedUrl(const ParsedUrl &) = delete;
    ParsedUrl &operator=(const ParsedUrl &) = delete;

    bool Parse(const std::string &url);
    std::string Part(CURLUPart part) const;

private:
    CURLU *_handle;
};

} // namespace platform::curl
