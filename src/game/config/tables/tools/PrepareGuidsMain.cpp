// prepare-guids [--remove] [--content <folder>] <scene file>...
// Gives every saved object of hand-written level scenes its own guid, or
// with --remove takes those guids away, and writes the files back.

#include "app/AppScope.h"
#include "game/battle/PrepareGuidsTool.h"

#include "engine/kernel/Log.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: prepare-guids [--remove] [--content <folder>] <scene file>...\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    engine::Log::SetFilter(engine::LogFilter::Verbose);
    std::string contentDir = CASTLE_CONTENT_DIR;
    bool remove = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--remove")
            remove = true;
        else if (arg == "--content" && i + 1 < argc)
            contentDir = argv[++i];
        else if (!arg.empty() && arg[0] != '-')
            files.push_back(arg);
        else
            return Usage();
    }
    if (files.empty())
        return Usage();
    // The scenes are read with the game's own registrations and templates.
    app::PlatformServices services;
    app::CreateSceneRuntime(services, contentDir);
    bool isGood = true;
    for (const std::string &file : files)
        isGood = game::PrepareGuidsTool::Run(file, remove, *services.resources) && isGood;
    return isGood ? 0 : 1;
}
