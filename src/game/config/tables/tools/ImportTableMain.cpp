// import-table <Container> (--pages <folder> | --service <host>) [--content <folder>]
// Fills a settings container from its CSV pages and stores it.

#include "game/config/tables/ImportTableTool.h"

#include "platform/net/CurlHttpClient.h"

#include "engine/kernel/Log.h"

#include <cstdio>
#include <string>

namespace {

// Lists the container names from the tool itself, so the help follows what it supports. Exit code
// 2 marks bad arguments, apart from 1 for a failed import.
int Usage() {
    std::string names;
    for (const auto &name : game::ImportTableTool::ContainerNames())
        names += " " + name;
    std::fprintf(stderr,
                 "usage: import-table <container> (--pages <folder> | --service <host>) [--content <folder>]\n"
                 "  --pages    read \"<page id>.csv\" files exported from the spreadsheet\n"
                 "  --service  download the pages of the asset's document over HTTPS from this host\n"
                 "containers:%s\n",
                 names.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    engine::Log::SetFilter(engine::LogFilter::Verbose);
    game::ImportTableRequest request;
    request.contentDir = CASTLE_CONTENT_DIR;
    platform::CurlHttpClient http;
    game::ImportService service;
    service.http = &http;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value matches only if another argument follows. A trailing
        // "--pages" therefore falls through to the usage text, as do unknown options and a second
        // container name.
        if (arg == "--pages" && i + 1 < argc)
            request.pagesFolder = argv[++i];
        else if (arg == "--service" && i + 1 < argc)
            service.host = argv[++i];
        else if (arg == "--content" && i + 1 < argc)
            request.contentDir = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && request.container.empty())
            request.container = arg;
        else
            return Usage();
    }
    // The two emptiness tests are equal when both sources or neither were given, so exactly one
    // must be present.
    if (request.container.empty() || request.pagesFolder.empty() == service.host.empty())
        return Usage();
    std::unique_ptr<quorvel::DataContainerBase> container;
    // A null service tells Run that the pages come from the folder; otherwise it borrows `service`
    // and `http`, which live until main returns.
    return game::ImportTableTool::Run(request, container, service.host.empty() ? nullptr : &service) ? 0 : 1;
}
