#pragma once
// The table import: fills a named settings container from its CSV pages,
// read from a folder of exports (one "<page id>.csv" per row list) or
// downloaded from the spreadsheet service, runs its import hook and stores
// the asset file again.

#include "game/config/quorvel/DataContainerBase.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class IHttpClient;
}

namespace game {

struct ImportTableRequest {
    std::string container;   // class name, e.g. "LevelsConfig"
    std::string pagesFolder; // where the exported pages lie, when not downloaded
    std::string contentDir;  // the content root holding Game/ConfigsData/
};

// The spreadsheet service the pages of the asset's document are downloaded
// from, in place of the pages folder.
struct ImportService {
    engine::IHttpClient *http = nullptr;
    std::string host; // name or address, with an optional port
    // Always https, except in tests serving pages on the loopback.
    std::string scheme = "https";
};

class ImportTableTool {
public:
    // Names of the containers the tool can fill.
    static std::vector<std::string> ContainerNames();
    // A fresh container of that class; nullptr for an unknown name.
    static std::unique_ptr<quorvel::DataContainerBase> Make(const std::string &name);

    // Runs the import, downloading the pages when a service is given. On
    // success `container` holds the filled asset; a failure logs and leaves
    // the asset file untouched.
    static bool Run(const ImportTableRequest &request, std::unique_ptr<quorvel::DataContainerBase> &container,
                    const ImportService *service = nullptr);
};

} // namespace game
