// import-table <Container> --pages <folder> [--content <folder>]
// Fills a settings container from exported CSV pages and stores it.

#include "game/config/tables/ImportTableTool.h"

#include "engine/kernel/Log.h"

#include <cstdio>
#include <string>

namespace {

int Usage() {
    std::string names;
    for (const auto &name : game::ImportTableTool::ContainerNames())
        names += " " + name;
    std::fprintf(stderr, "usage: import-table <container> --pages <folder> [--content <folder>]\ncontainers:%s\n",
                 names.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    engine::Log::SetFilter(engine::LogFilter::Verbose);
    game::ImportTableRequest request;
    request.contentDir = CASTLE_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--pages" && i + 1 < argc)
            request.pagesFolder = argv[++i];
        else if (arg == "--content" && i + 1 < argc)
            request.contentDir = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && request.container.empty())
            request.container = arg;
        else
            return Usage();
    }
    if (request.container.empty() || request.pagesFolder.empty())
        return Usage();
    std::unique_ptr<quorvel::DataContainerBase> container;
    return game::ImportTableTool::Run(request, container) ? 0 : 1;
}
