/*
 * Fetches one page of a document as text over HTTP. Fetch checks the scheme, the host and both
 * identifiers before Address puts them into the URL template, because Address itself neither
 * checks nor escapes. A check returns an empty string when the value passes and a message
 * otherwise; the first message ends the call as NotStarted, without a request.
 */
#include "game/config/quorvel/HttpPageSource.h"

#include <string_view>

namespace quorvel {
namespace {

bool IsWordCharacter(char c) {
    // Fixed ASCII ranges, so neither the locale nor an accented letter widens the set.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Identifiers of the service are letters, digits, '-' and '_'; anything else
// could end the path segment or start a query.
std::string CheckIdentifier(const char *what, const std::string &value) {
    if (value.empty())
        return std::string("the ") + what + " identifier is empty";
    for (char c : value) {
        if (!IsWordCharacter(c)) {
            return std::string("the ") + what + " identifier '" + value +
                   "' holds a character other than A-Z, a-z, 0-9, '-' and '_'";
        }
    }
    return {};
}

std::string CheckHost(const std::string &host) {
    // Without a colon, find gives npos and substr takes the whole text as the name.
    size_t colon = host.find(':');
    std::string_view name = std::string_view(host).substr(0, colon);
    bool ok = !name.empty() && name.front() != '-' && name.front() != '.';
    // The underscore is allowed in identifiers but not in a host name, so it is taken out again
    // here.
    for (char c : name)
        ok = ok && (IsWordCharacter(c) || c == '.') && c != '_';
    if (colon != std::string::npos) {
        // One to five digits: "host:8080" passes, while "host:" fails as empty and "host:80:90"
        // fails because the second colon is no digit.
        std::string_view port = std::string_view(host).substr(colon + 1);
        ok = ok && !port.empty() && port.size() <= 5;
        for (char c : port)
            ok = ok && c >= '0' && c <= '9';
    }
    return ok ? std::string() : "the service host '" + host + "' is not a host name with an optional port";
}

void ReplaceAll(std::string &text, std::string_view from, const std::string &to) {
    // The search resumes behind the inserted text, so a value that holds the placeholder itself is
    // not replaced again and the loop ends.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

HttpPageSource::HttpPageSource(engine::IHttpClient &client, std::string host, std::string scheme)
    : _client(client), _host(std::move(host)), _scheme(std::move(scheme)) {}

std::string HttpPageSource::Address(const std::string &documentId, const std::string &pageId) const {
    std::string address = URLFormat;
    ReplaceAll(address, "{scheme}", _scheme);
    ReplaceAll(address, "{host}", _host);
    ReplaceAll(address, "{0}", documentId);
    ReplaceAll(address, "{1}", pageId);
    return address;
}

PageText HttpPageSource::Fetch(const std::string &documentId, const std::string &pageId) {
    std::string refused = _scheme == "https" || _scheme == "http" ? CheckHost(_host) : "scheme " + _scheme + " refused";
    if (refused.empty())
        refused = CheckIdentifier("document", documentId);
    if (refused.empty())
        refused = CheckIdentifier("page", pageId);
    if (!refused.empty())
        return {PageText::Status::NotStarted, {}, refused};

    engine::HttpResponse response = _client.Get(Address(documentId, pageId));
    switch (response.outcome) {
    case engine::HttpOutcome::Ok:
        return {PageText::Status::Ok, std::move(response.body), {}};
    case engine::HttpOutcome::NotStarted:
        return {PageText::Status::NotStarted, {}, response.error};
    case engine::HttpOutcome::Failed:
        break;
    }
    // Failed leaves the switch to get the page identifier put before its error, while NotStarted
    // passes the client's text on unchanged.
    return {PageText::Status::Failed, {}, "page '" + pageId + "': " + response.error};
}

} // namespace quorvel
