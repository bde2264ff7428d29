/*
 * Imports the pages of a folder into a table container chosen by name. A static table maps the
 * name to an asset path and a factory, and `Run` reads the asset file, builds the container, runs
 * the import queue over the pages and writes the asset file back last. The content root has to be
 * set before the queue runs, because the import hooks write their own texts under it. A failure is
 * logged and returns false before the asset file is replaced.
 */
#include "game/config/ImportTableTool.h"

#include "game/config/AdConfig.h"
#include "game/config/BallistaData.h"
#include "game/config/CharactersData.h"
#include "game/config/ConfigExport.h"
#include "game/config/ConvertersData.h"
#include "game/config/HousesData.h"
#include "game/config/IslandsData.h"
#include "game/config/KeepsData.h"
#include "game/config/MapData.h"
#include "game/config/RwChestsData.h"
#include "game/config/RwUiOfferData.h"
#include "game/config/ConfigIAP.h"
#include "game/config/ConfigOffers.h"
#include "game/config/GameConfig.h"
#include "game/config/LevelsConfig.h"
#include "game/config/quorvel/ImportQueue.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOwner = "ImportTableTool";

struct ContainerKind {
    const char* name;
    const char* assetPath; // resource path of the asset file
    std::function<std::unique_ptr<quorvel::DataContainerBase>()> make;
};

const std::vector<ContainerKind>& Kinds() {
    // Built once on first use and never changed afterwards, so the pointers `FindKind` returns
    // into it stay valid. A new container needs just one row here to be listed, made and imported.
    static const std::vector<ContainerKind> kinds = {
        {"GameConfig", GameConfig::PathGameData, [] { return std::make_unique<GameConfig>(); }},
        {"AdConfig", GameConfig::PathAdsData, [] { return std::make_unique<AdConfig>(); }},
        {"ConfigIAP", GameConfig::PathIapData, [] { return std::make_unique<ConfigIAP>(); }},
        {"ConfigOffers", GameConfig::PathOffersData, [] { return std::make_unique<ConfigOffers>(); }},
        {"LevelsConfig", GameConfig::PathLevelsData, [] { return std::make_unique<LevelsConfig>(); }},
        {"RwChestsData", GameConfig::PathRwChestData, [] { return std::make_unique<RwChestsData>(); }},
        {"RwUiOfferData", GameConfig::PathRwUiOfferData, [] { return std::make_unique<RwUiOfferData>(); }},
        {"BallistaData", GameConfig::PathBallistaData, [] { return std::make_unique<BallistaData>(); }},
        {"IslandsData", GameConfig::PathIslandsData, [] { return std::make_unique<IslandsData>(); }},
        {"MapData", GameConfig::PathMapData, [] { return std::make_unique<MapData>(); }},
        {"CharactersData", GameConfig::PathCharactersData, [] { return std::make_unique<CharactersData>(); }},
        {"KeepsData", GameConfig::PathKeepsData, [] { return std::make_unique<KeepsData>(); }},
        {"HousesData", GameConfig::PathHousesData, [] { return std::make_unique<HousesData>(); }},
        {"ConvertersData", GameConfig::PathConvertersData, [] { return std::make_unique<ConvertersData>(); }},
    };
    return kinds;
}

const ContainerKind* FindKind(const std::string& name) {
    for (const auto& kind : Kinds()) {
        // The match is exact and case-sensitive, so "adconfig" does not find "AdConfig".
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // No value means the file could not be opened, which `Run` takes as a new asset. An empty file
    // gives an empty string instead, which `Run` rejects because it does not parse as JSON.
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Through a temporary file and a rename, so a failed write keeps the old file.
bool WriteText(const fs::path& path, const std::string& text) {
    fs::path temporary = path;
    // The suffix goes after the full name, as in `Name.json.tmp`, which keeps the temporary file
    // in the target's folder and the rename within one file system.
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename, since some platforms refuse to
        // rename an open file.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!(file << text) || !file.flush()) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

// The document id the asset file names, or "" when it names none.
std::string DocumentIdOf(const nlohmann::ordered_json& asset) {
    auto fields = asset.find("fields");
    if (fields == asset.end() || !fields->is_object()) return {};
    auto id = fields->find("documentID");
    // An id of another type, such as the number 12, counts as no id and is not converted.
    return id != fields->end() && id->is_string() ? id->get<std::string>() : std::string();
}

} // namespace

std::vector<std::string> ImportTableTool::ContainerNames() {
    std::vector<std::string> names;
    for (const auto& kind : Kinds()) names.emplace_back(kind.name);
    return names;
}

std::unique_ptr<quorvel::DataContainerBase> ImportTableTool::Make(const std::string& name) {
    const ContainerKind* kind = FindKind(name);
    // An unknown name gives null here without a log entry, while `Run` reports it as an error.
    return kind != nullptr ? kind->make() : nullptr;
}

bool ImportTableTool::Run(const ImportTableRequest& request, std::unique_ptr<quorvel::DataContainerBase>& container) {
    const ContainerKind* kind = FindKind(request.container);
    if (kind == nullptr) {
        engine::Log::Error(kOwner, "unknown container " + request.container);
        return false;
    }
    fs::path assetFile = fs::path(request.contentDir) / (std::string(kind->assetPath) + ".json");
    auto assetText = ReadText(assetFile);
    // Used as it stands when there is no asset file yet. The ordered JSON type keeps the keys in
    // the order they were read, so writing the file back does not shuffle its fields.
    nlohmann::ordered_json asset = nlohmann::ordered_json{{"type", kind->name}, {"fields", nlohmann::ordered_json::object()}};
    if (assetText) {
        // With exceptions turned off, a syntax error comes back as a discarded value, which the
        // next test catches.
        asset = nlohmann::ordered_json::parse(*assetText, nullptr, false);
        if (asset.is_discarded() || !asset.is_object()) {
            // Never overwrite a file that could not be read.
            engine::Log::Error(kOwner, assetFile.string() + " is not a JSON object; nothing imported");
            return false;
        }
    }

    // The caller's pointer is replaced only once the asset has been accepted. If the import fails
    // later it holds a container that may be partly filled, so the return value decides whether to
    // use it.
    container = kind->make();
    // The name is the last part of the path: "folder/Name" gives "Name".
    container->SetIdentity(kind->assetPath, fs::path(kind->assetPath).filename().string());
    container->SetDocumentId(DocumentIdOf(asset));
    // The import hooks write their JSON texts beside the asset file.
    ConfigExport::SetContentRoot(request.contentDir);
    quorvel::ImportQueue queue(*container, container->RowLists());
    bool completed = false;
    // The callbacks capture locals by reference, which works because the queue is itself local and
    // ends with this call.
    queue.onComplete = [&](quorvel::DataContainerBase& filled) {
        filled.ImportDataComplete();
        completed = true;
    };
    queue.onOutputChanged = [&] { engine::Log::Info(kOwner, queue.Output()); };
    quorvel::FolderPageSource pages(request.pagesFolder);
    quorvel::ImportResult result = queue.Run(pages);
    // Both signs are required: a result marked ok still fails when the completion callback did not
    // run, as `ImportDataComplete` was then not called.
    if (!result.ok || !completed) {
        engine::Log::Error(kOwner, "import of " + request.container + " failed: " + result.error);
        return false;
    }

    // Every row list of these containers has a JSON text of its own, which
    // their import hooks write; the asset file keeps its own fields.
    if (!WriteText(assetFile, asset.dump(4) + "\n")) {
        engine::Log::Error(kOwner, "could not write " + assetFile.string());
        return false;
    }
    return true;
}

} // namespace game
