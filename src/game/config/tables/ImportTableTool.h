#pragma once
// The offline table import: fills a named settings container from exported
// CSV pages (one "<page id>.csv" per row list), runs its import hook and
// stores the asset file again.

#include "game/config/quorvel/DataContainerBase.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

struct ImportTableRequest {
    std::string container;   // class name, e.g. "LevelsConfig"
    std::string pagesFolder; // where the exported pages lie
    std::string contentDir;  // the content root holding Game/ConfigsData/
};

class ImportTableTool {
public:
    // Names of the containers the tool can fill.
    static std::vector<std::string> ContainerNames();
    // A fresh container of that class; nullptr for an unknown name.
    static std::unique_ptr<quorvel::DataContainerBase> Make(const std::string &name);

    // Runs the import. On success `container` holds the filled asset; a
    // failure logs and leaves the asset file untouched.
    static bool Run(const ImportTableRequest &request, std::unique_ptr<quorvel::DataContainerBase> &container);
};

} // namespace game
