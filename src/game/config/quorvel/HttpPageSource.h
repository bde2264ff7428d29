#pragma once
// Downloads table pages as CSV from the spreadsheet service's export
// endpoint. The host is the tool's setting; the identifiers come from the
// table asset and are refused unless they are plain words, so an asset can
// never steer the request elsewhere on the host or into the query.

#include "game/config/quorvel/ImportQueue.h"

#include "engine/net/IHttpClient.h"

#include <string>

namespace quorvel {

class HttpPageSource final : public IPageSource {
public:
    // {scheme} and {host} are the tool's; {0} the document identifier, {1} the page identifier.
    static constexpr const char *URLFormat = "{scheme}://{host}/spreadsheets/d/{0}/export?format=csv&id={0}&gid={1}";

    // `host` is a name or address with an optional port. Only tests serving
    // pages on the loopback pass a `scheme` other than https.
    HttpPageSource(engine::IHttpClient &client, std::string host, std::string scheme = "https");

    std::string Address(const std::string &documentId, const std::string &pageId) const override;
    PageText Fetch(const std::string &documentId, const std::string &pageId) override;

private:
    engine::IHttpClient &_client;
    std::string _host;
    std::string _scheme;
};

} // namespace quorvel
