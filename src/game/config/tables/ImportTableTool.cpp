/*
 * Fills one settings container from table pages and writes its asset file back. A static registry
 * maps a container name to its asset path and factory, and Run drives the rest: it reads the
 * present asset for the document id, builds a temporary settings hub over the content folder, lets
 * the import queue fill the rows, and stores the asset only once the queue has succeeded and the
 * import hook has run. The hub, the resources and the queue live only for the length of Run, while
 * the container passes to the caller.
 */
#include "game/config/tables/ImportTableTool.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/quorvel/HttpPageSource.h"
#include "game/config/quorvel/ImportQueue.h"
#include "game/config/quorvel/RowsJson.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/BallistaData.h"
#include "game/config/tables/BuildingsTableData.h"
#include "game/config/tables/CharactersData.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/ConvertersData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/HousesData.h"
#include "game/config/tables/IConfigResources.h"
#include "game/config/tables/IslandsData.h"
#include "game/config/tables/KeepsData.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/config/tables/MapData.h"
#include "game/config/tables/RwChestsData.h"
#include "game/config/tables/RwUiOfferData.h"
#include "game/config/tables/SettingsJson.h"
#include "game/config/tables/ToolFiles.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr const char *kOwner = "ImportTableTool";

// One registry entry. The name is both the key a request is matched against and the "type" written
// into a newly made asset file, so renaming an entry affects both.
struct ContainerKind {
    const char *name;
    const char *assetPath; // resource path of the asset file
    std::function<std::unique_ptr<quorvel::DataContainerBase>()> make;
    // Its row lists have no JSON text: the asset file keeps them.
    bool rowsInAsset = false;
};

// Built once and never changed, which is what lets FindKind hand out pointers into it. A new
// container needs an entry here before Make or Run can reach it.
const std::vector<ContainerKind> &Kinds() {
    static const std::vector<ContainerKind> kinds = {
        {"GameConfig", GameConfig::PathGameData, [] { return std::make_unique<GameConfig>(); }},
        {"AdConfig", GameConfig::PathAdsData, [] { return std::make_unique<AdConfig>(); }},
        {"ConfigIAP", GameConfig::PathIapData, [] { return std::make_unique<ConfigIAP>(); }},
        {"ConfigOffers", GameConfig::PathOffersData, [] { return std::make_unique<ConfigOffers>(); }},
        {"LevelsConfig", GameConfig::PathLevelsData, [] { return std::make_unique<LevelsConfig>(); }},
        {"BuildingsTableData", GameConfig::PathBuildingsData, [] { return std::make_unique<BuildingsTableData>(); },
         true},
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

const ContainerKind *FindKind(const std::string &name) {
    // A linear, case-sensitive search for the exact name.
    for (const auto &kind : Kinds()) {
        if (name == kind.name)
            return &kind;
    }
    return nullptr;
}

// The definitions and texts of a content folder, read from their files, for
// the import hooks that write into definitions (the buildings table).
class ContentFolderResources final : public IConfigResources {
public:
    explicit ContentFolderResources(fs::path root) : _root(std::move(root)) {}

    void Bind(GameConfig &config) { _config = &config; }

    // Returns the cached definition if there is one, otherwise parses "<root>/<path>.json". The
    // pointer belongs to this object and stays valid as long as it lives, because entries are
    // never erased.
    engine::Asset *Load(const std::string &path) override {
        auto held = _assets.find(path);
        if (held != _assets.end())
            return held->second.get();
        std::optional<std::string> text = ToolFiles::Read(_root / (path + ".json"));
        if (!text)
            return nullptr;
        std::vector<std::string> errors;
        std::unique_ptr<engine::Asset> asset;
        // A prefix test: rfind with position 0 can match only at the start. Currency definitions
        // read themselves, and all other paths go through the general asset reader, which gets a
        // callback for turning an id and an amount into a currency amount.
        if (path.rfind(std::string(GameConfig::FolderCurrency) + "/", 0) == 0) {
            auto currency = std::make_unique<CurrencyData>();
            currency->SetIdentity(path, fs::path(path).filename().string());
            if (currency->ReadJson(*text, path + ".json", errors))
                asset = std::move(currency);
        } else {
            asset = ReadConfigAssetJson(
                *text, path,
                [this](const std::string &id, int32_t amount) {
                    // Without a bound hub there is nothing to resolve currencies with, so Bind has
                    // to come before the first Load of an asset that holds amounts.
                    return _config != nullptr ? _config->DeserializeCurrencyAmount(id, amount) : nullptr;
                },
                errors);
        }
        for (const std::string &error : errors)
            engine::Log::Error(kOwner, error);
        // Taken before the move, which leaves the local pointer empty.
        engine::Asset *loaded = asset.get();
        // A file that failed to parse is stored as null too, so later calls return nullptr without
        // reading it or logging its errors again. A missing file returned earlier and is looked up
        // anew each time.
        _assets[path] = std::move(asset);
        return loaded;
    }

    // In file-name order.
    std::vector<engine::Asset *> LoadAll(const std::string &folder) override {
        std::vector<std::string> paths;
        // With an error code the iterator does not throw: a missing folder gives an empty list,
        // and an error midway ends the walk with the paths found so far.
        std::error_code error;
        for (fs::recursive_directory_iterator it(_root / folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() != ".json")
                continue;
            // Back to the form Load expects: "<root>/A/b.json" becomes "A/b", with forward slashes
            // on every platform.
            paths.push_back(fs::relative(it->path(), _root).replace_extension().generic_string());
        }
        // Directory iteration has no specified order, so sorting is what keeps the loading order
        // stable.
        std::sort(paths.begin(), paths.end());
        std::vector<engine::Asset *> assets;
        for (const std::string &path : paths) {
            if (engine::Asset *asset = Load(path))
                assets.push_back(asset);
        }
        return assets;
    }

    // Assets are held until this object is destroyed, so a non-null pointer from Load is alive.
    bool IsAlive(const engine::Asset *asset) const override { return asset != nullptr; }
    std::optional<std::string> LoadText(const std::string &path) override {
        return ToolFiles::Read(_root / (path + ".json"));
    }
    // Templates, sprites and scene objects are not served from the content folder; callers get
    // empty results.
    std::vector<CharacterTemplateInfo> LoadCharacterTemplates(const std::string &) override { return {}; }
    std::vector<NamedSprite> LoadSprites(const std::string &) override { return {}; }
    engine::SceneObject *Instantiate(const engine::Template *) override { return nullptr; }

private:
    fs::path _root;
    // Not owned; set by Bind after construction because the hub itself needs this object first.
    GameConfig *_config = nullptr;
    std::map<std::string, std::unique_ptr<engine::Asset>> _assets;
};

// The document id the asset file names, or "" when it names none.
std::string DocumentIdOf(const nlohmann::ordered_json &asset) {
    // A missing "fields", one that is not an object, or an id that is not a string all count as no
    // id.
    auto fields = asset.find("fields");
    if (fields == asset.end() || !fields->is_object())
        return {};
    auto id = fields->find("documentID");
    return id != fields->end() && id->is_string() ? id->get<std::string>() : std::string();
}

} // namespace

std::vector<std::string> ImportTableTool::ContainerNames() {
    std::vector<std::string> names;
    for (const auto &kind : Kinds())
        names.emplace_back(kind.name);
    return names;
}

std::unique_ptr<quorvel::DataContainerBase> ImportTableTool::Make(const std::string &name) {
    // The container comes without identity or document id; Run sets those itself.
    const ContainerKind *kind = FindKind(name);
    return kind != nullptr ? kind->make() : nullptr;
}

bool ImportTableTool::Run(const ImportTableRequest &request, std::unique_ptr<quorvel::DataContainerBase> &container,
                          const ImportService *service) {
    // The checks up to the creation of the container leave the caller's pointer as it was. After
    // that a failed run can leave a partly filled container in it, so callers must go by the
    // return value.
    const ContainerKind *kind = FindKind(request.container);
    if (kind == nullptr) {
        engine::Log::Error(kOwner, "unknown container " + request.container);
        return false;
    }
    if (service != nullptr && service->http == nullptr) {
        engine::Log::Error(kOwner, "no HTTP client to download from " + service->host);
        return false;
    }
    fs::path assetFile = fs::path(request.contentDir) / (std::string(kind->assetPath) + ".json");
    auto assetText = ToolFiles::Read(assetFile);
    // The starting point when no asset file exists yet: a first import then runs with an empty
    // document id.
    nlohmann::ordered_json asset =
        nlohmann::ordered_json{{"type", kind->name}, {"fields", nlohmann::ordered_json::object()}};
    if (assetText) {
        // Passing false turns off parse exceptions; bad text yields a discarded value, which the
        // next test catches.
        asset = nlohmann::ordered_json::parse(*assetText, nullptr, false);
        if (asset.is_discarded() || !asset.is_object()) {
            // Never overwrite a file that could not be read.
            engine::Log::Error(kOwner, assetFile.string() + " is not a JSON object; nothing imported");
            return false;
        }
    }

    container = kind->make();
    container->SetIdentity(kind->assetPath, fs::path(kind->assetPath).filename().string());
    container->SetDocumentId(DocumentIdOf(asset));
    // The import hooks write their JSON texts beside the asset file.
    ConfigExport::SetContentRoot(request.contentDir);
    // A hook that writes into definitions starts from them as the game loads
    // them: their files with the shipped texts applied.
    ContentFolderResources resources(request.contentDir);
    // Declared after the resources it points to, so it is destroyed before them.
    GameConfig hub;
    hub.SetResources(&resources);
    resources.Bind(hub);
    if (auto *buildings = dynamic_cast<BuildingsTableData *>(container.get())) {
        buildings->BindConfig(hub);
        // Both texts are applied before the queue runs, so the import hook starts from current
        // values. Either may be absent and is then skipped.
        if (auto text = resources.LoadText(GameConfig::PathJsonBuildingsData))
            hub.ApplyBuildingsData(*text);
        if (auto text = resources.LoadText(GameConfig::PathJsonBuildingsUpgradeData)) {
            hub.ApplyBuildingsUpgradeData(*text);
        }
    }
    quorvel::ImportQueue queue(*container, container->RowLists());
    bool completed = false;
    // Runs the import hook while the hub is still bound. The flag records that the hook was
    // reached, and success below requires it as well as the queue's own result.
    queue.onComplete = [&](quorvel::DataContainerBase &filled) {
        filled.ImportDataComplete();
        completed = true;
    };
    queue.onOutputChanged = [&] { engine::Log::Info(kOwner, queue.Output()); };
    std::unique_ptr<quorvel::IPageSource> pages;
    if (service == nullptr)
        pages = std::make_unique<quorvel::FolderPageSource>(request.pagesFolder);
    else
        pages = std::make_unique<quorvel::HttpPageSource>(*service->http, service->host, service->scheme);
    quorvel::ImportResult result = queue.Run(*pages);
    // The container outlives the local hub, so the binding must be released on success and failure
    // alike, before any return below.
    if (auto *buildings = dynamic_cast<BuildingsTableData *>(container.get()))
        buildings->UnbindConfig();
    if (!result.ok || !completed) {
        engine::Log::Error(kOwner, "import of " + request.container + " failed: " + result.error);
        return false;
    }

    // The import hooks write the row lists that have a JSON text; the asset
    // file keeps its own fields and the lists without one.
    if (kind->rowsInAsset) {
        // An existing file may lack a usable "fields"; only that key is replaced, and the other
        // top-level keys stay.
        if (!asset.contains("fields") || !asset["fields"].is_object())
            asset["fields"] = nlohmann::ordered_json::object();
        for (const quorvel::RowListField *list : container->RowLists()) {
            // Overwrites just the keys named after row lists. Other fields, such as "documentID",
            // survive, so the next import still finds its document.
            asset["fields"][list->Name()] = quorvel::WriteRows(*list, *container);
        }
    }
    // Written for every kind, even when no rows were added.
    if (!ToolFiles::Replace(assetFile, asset.dump(4) + "\n")) {
        engine::Log::Error(kOwner, "could not write " + assetFile.string());
        return false;
    }
    return true;
}

} // namespace game
