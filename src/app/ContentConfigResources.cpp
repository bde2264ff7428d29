/*
 * Finds game assets by a content path without extension and connects the references between them.
 * Load looks among the assets already provided or built, then finds the file and lets LoadFile
 * choose: JSON of a game config type is built and owned here, while everything else goes to the
 * engine's resources. A built currency, building or game config then has its references bound
 * through Resolve, which may load further assets and so re-enter LoadFile. For that reason an
 * asset is stored before it is bound. A reference that can't be resolved is logged and left empty
 * or dropped, and loading goes on.
 */
#include "app/ContentConfigResources.h"

#include "game/characters/CharacterView.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/LootData.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/GameConfigHelper.h"
#include "game/config/tables/SettingsJson.h"
#include "game/core/services/MusicTrackData.h"
#include "game/core/services/SoundFxData.h"

#include "engine/files/IContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TextAsset.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Sprite.h"

#include <nlohmann/json.hpp>

namespace app {
namespace {
constexpr const char *kOwner = "ContentConfigResources";

// The size test keeps the subtraction from wrapping on short names and turns away a bare ".json".
bool IsJsonFile(const std::string &file) {
    return file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0;
}
} // namespace

// Only references are kept, so the resources and the scene manager must outlive every call that
// loads or instantiates.
ContentConfigResources::ContentConfigResources(engine::Resources &resources, engine::SceneManager &scenes)
    : _resources(resources), _scenes(scenes) {}

ContentConfigResources::~ContentConfigResources() = default;

// The asset stays the caller's and must live as long as it can be looked up here. It is entered
// before binding, so a reference that leads back to `path` finds it. Providing the same path again
// replaces the entry.
void ContentConfigResources::Provide(const std::string &path, engine::Asset *asset) {
    _provided[path] = asset;
    if (auto *config = dynamic_cast<game::GameConfig *>(asset))
        BindReferences(*config);
}

// Finds the file behind an extensionless path. "a/gold" is split into folder "a" and stem "gold",
// and matches "a/gold.png" or "a/gold.json" but not "a/gold.old.json", whose stem is "gold.old".
// An unsafe path is refused before any folder is listed.
std::optional<std::string> ContentConfigResources::ContentFile(const std::string &path) const {
    if (!engine::IsSafeContentPath(path))
        return std::nullopt;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    std::optional<std::string> found;
    for (const std::string &file : _resources.Files().List(folder, false)) {
        const std::string name = folder.empty() ? file : file.substr(folder.size() + 1);
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || name.compare(0, dot, stem) != 0 || dot != stem.size())
            continue;
        // JSON wins wherever it stands in the listing; any other match is only remembered, and the
        // first of those is the fallback.
        if (IsJsonFile(file))
            return file;
        if (!found)
            found = file;
    }
    return found;
}

// Provided assets come before owned ones, so an asset the program hands in hides one built here
// for the same path.
engine::Asset *ContentConfigResources::Cached(const std::string &path) const {
    if (auto provided = _provided.find(path); provided != _provided.end())
        return provided->second;
    if (auto owned = _owned.find(path); owned != _owned.end())
        return owned->second.get();
    return nullptr;
}

// A failure is not remembered: the next call for the path searches, and logs, again. Assets that
// the engine's resources answer don't enter `_owned` either, so they pass through LoadFile each
// time.
engine::Asset *ContentConfigResources::Load(const std::string &path) {
    if (engine::Asset *cached = Cached(path))
        return cached;
    std::optional<std::string> file = ContentFile(path);
    if (!file) {
        engine::Log::Error(kOwner, "no asset at \"" + path + "\"");
        return nullptr;
    }
    return LoadFile(path, *file);
}

// Expects that Cached has already missed for `path`; both callers check it first. Otherwise a
// second object would be built, `emplace` would keep the first, and the returned pointer would
// dangle.
engine::Asset *ContentConfigResources::LoadFile(const std::string &path, const std::string &file) {
    if (!IsJsonFile(file))
        return _resources.LoadAsset(path);
    // Read apart from the engine's cache: a path it has read as text it
    // answers as text from then on.
    std::optional<std::string> text = _resources.Files().Read(file);
    if (!text) {
        engine::Log::Error(kOwner, "could not read " + file);
        return nullptr;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is tested next.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        engine::Log::Error(kOwner, file + " /: not well-formed JSON");
        return nullptr;
    }
    // On an object without "type", the non-const lookup adds a null entry. That is not a string,
    // so the file goes to the engine like one whose root is no object.
    const nlohmann::json *type = root.is_object() ? &root["type"] : nullptr;
    if (type == nullptr || !type->is_string())
        return _resources.LoadAsset(path); // a template or a plain text
    const engine::TypeInfo *registered = _resources.Registry().Find(type->get<std::string>());
    // Types the engine's registry knows as assets are built by the engine; only the remaining type
    // names reach the game's own readers below.
    if (registered != nullptr && registered->kind == engine::TypeKind::Asset)
        return _resources.LoadAsset(path);
    if (*type == "CurrencyData")
        return LoadCurrency(path, *text);
    return LoadConfigAsset(path, *text);
}

std::vector<engine::Asset *> ContentConfigResources::LoadAll(const std::string &folder) {
    std::vector<engine::Asset *> found;
    for (const std::string &file : _resources.Files().List(folder, true)) {
        if (!IsJsonFile(file))
            continue;
        // Load takes paths without extension, so "a/b.json" is asked for as "a/b". Since
        // ContentFile prefers JSON, this comes back to the same file. Assets that fail to load are
        // logged there and left out here.
        if (engine::Asset *asset = Load(file.substr(0, file.size() - 5)))
            found.push_back(asset);
    }
    return found;
}

engine::Asset *ContentConfigResources::LoadCurrency(const std::string &path, const std::string &text) {
    auto currency = std::make_unique<game::CurrencyData>();
    // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole path becomes
    // the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    currency->SetIdentity(path, name);
    std::vector<std::string> errors;
    if (!currency->ReadJson(text, path + ".json", errors)) {
        for (const std::string &error : errors)
            engine::Log::Error(kOwner, error);
        return nullptr;
    }
    game::CurrencyData *loaded = currency.get();
    // Kept before binding, so that currencies converting into each other resolve.
    _owned.emplace(path, std::move(currency));
    // Say gold converts to gems and gems to gold: binding gold loads gems, whose own binding finds
    // gold in `_owned` and stops there. Gems then points at a gold that is still being bound,
    // which is fine as only the pointer is needed.
    BindReferences(*loaded, path + ".json");
    return loaded;
}

engine::Asset *ContentConfigResources::LoadConfigAsset(const std::string &path, const std::string &text) {
    std::vector<std::string> errors;
    // The game config is looked up when an amount is read, not when the lambda is made. With no
    // config in place each amount resolves to null, so the config has to be set up before assets
    // that hold currency amounts are loaded.
    auto resolve = [](const std::string &id, int32_t amount) -> game::CurrencyAmountPtr {
        game::GameConfig *config = game::GameConfigHelper::GameConfig();
        return config != nullptr ? config->DeserializeCurrencyAmount(id, amount) : nullptr;
    };
    std::unique_ptr<engine::Asset> asset = game::ReadConfigAssetJson(text, path, resolve, errors);
    // Errors are logged even when an asset comes back, because the reader can report problems and
    // still return one.
    for (const std::string &error : errors)
        engine::Log::Error(kOwner, error);
    if (asset == nullptr)
        return nullptr;
    engine::Asset *loaded = asset.get();
    // Stored before binding for the same reason as a currency: buildings may require each other.
    // `loaded` was taken first because the move empties `asset`.
    _owned.emplace(path, std::move(asset));
    if (auto *building = dynamic_cast<game::BuildingData *>(loaded))
        BindReferences(*building, path + ".json");
    if (auto *config = dynamic_cast<game::GameConfig *>(loaded))
        BindReferences(*config);
    return loaded;
}

// Turns a reference string into a typed pointer, loading the asset if needed. An empty reference
// means "none" and gives null without a log line; a missing asset or one of another type gives
// null with an error naming the file and field.
template <class T>
const T *ContentConfigResources::Resolve(const std::string &file, const std::string &field, const std::string &ref,
                                         const char *folder) {
    if (ref.empty())
        return nullptr;
    // A bare id is looked up in `folder` when one is given; a reference that contains a slash is
    // already a full path and is used unchanged.
    const std::string path = folder != nullptr && ref.find('/') == std::string::npos ? folder + ("/" + ref) : ref;
    engine::Asset *asset = Cached(path);
    if (asset == nullptr) {
        // ContentFile and LoadFile are called directly rather than through Load, so a missing file
        // is reported once, by the message below that names the field.
        if (std::optional<std::string> content = ContentFile(path))
            asset = LoadFile(path, *content);
    }
    if (asset == nullptr) {
        engine::Log::Error(kOwner, file + " /fields/" + field + ": no asset at \"" + path + "\"; left empty");
        return nullptr;
    }
    const T *typed = dynamic_cast<const T *>(asset);
    if (typed == nullptr) {
        engine::Log::Error(kOwner,
                           file + " /fields/" + field + ": the asset at \"" + path + "\" has another type; left empty");
    }
    return typed;
}

void ContentConfigResources::BindReferences(game::GameConfig &config) {
    const game::GameConfig::References &refs = config.Refs();
    const std::string &file = refs.file;
    config.SetFxRewardCurrencyFlyToResourcePanel(
        Resolve<engine::Template>(file, "fxRewardCurrencyFlyToResourcePanel", refs.fxRewardCurrencyFlyToResourcePanel));
    std::vector<const engine::Template *> formations;
    // Entries that don't resolve are dropped, so the bound list can be shorter than the one in the
    // file: of three formations with the second missing, the third ends up at index 1. The logged
    // field keeps the file's index. The building and pool lists below work the same way.
    for (size_t i = 0; i < refs.leaderSquadFormations.size(); ++i) {
        const std::string field = "leaderSquadFormations/" + std::to_string(i);
        if (const auto *formation = Resolve<engine::Template>(file, field, refs.leaderSquadFormations[i])) {
            formations.push_back(formation);
        }
    }
    config.SetLeaderSquadFormations(std::move(formations));
    config.SetMainTheme(Resolve<game::MusicTrackData>(file, "mainTheme", refs.mainTheme));
    config.SetBuildingBuildIdRateUs(Resolve<game::BuildingData>(
        file, "buildingBuildIdRateUs", refs.buildingBuildIdRateUs, game::GameConfig::FolderBuildings));
    std::vector<const game::BuildingData *> buildings;
    for (size_t i = 0; i < refs.analyticsBuildingsForLevelComplete.size(); ++i) {
        const std::string field = "analyticsBuildingsForLevelComplete/" + std::to_string(i);
        if (const auto *building = Resolve<game::BuildingData>(file, field, refs.analyticsBuildingsForLevelComplete[i],
                                                               game::GameConfig::FolderBuildings)) {
            buildings.push_back(building);
        }
    }
    config.SetAnalyticsBuildingsForLevelComplete(std::move(buildings));
    config.SetVfxPrefabCharacterUpgrade(
        Resolve<engine::Template>(file, "vfxPrefabCharacterUpgrade", refs.vfxPrefabCharacterUpgrade));
    std::vector<game::PoolItem> pools;
    for (size_t i = 0; i < refs.poolItems.size(); ++i) {
        const std::string field = "_poolItems/" + std::to_string(i) + "/PoolItemGameObject";
        if (const auto *prefab = Resolve<engine::Template>(file, field, refs.poolItems[i].prefab)) {
            // The count travels with its prefab, so dropping an unresolved entry can't shift
            // counts onto other prefabs.
            pools.push_back({prefab, refs.poolItems[i].count});
        }
    }
    config.SetOwnedPoolItems(std::move(pools));
}

void ContentConfigResources::BindReferences(game::CurrencyData &currency, const std::string &file) {
    const game::CurrencyData::References &refs = currency.Refs();
    currency.SetIcon(Resolve<engine::Sprite>(file, "icon", refs.icon));
    currency.SetIconBg(Resolve<engine::Sprite>(file, "iconBg", refs.iconBg));
    currency.SetModel3d(Resolve<engine::Template>(file, "model3d", refs.model3d));
    currency.SetLootData(Resolve<game::LootData>(file, "lootData", refs.lootData));
    currency.SetSoundGetCurrency(Resolve<game::SoundFxData>(file, "soundGetCurrency", refs.soundGetCurrency));
    currency.SetSoundSpendCurrency(Resolve<game::SoundFxData>(file, "soundSpendCurrency", refs.soundSpendCurrency));
    // Of the currency's references only this one may be a bare id, looked up in the currency
    // folder; the others have to be full content paths.
    currency.SetConvertToCurrency(Resolve<game::CurrencyData>(file, "convertToCurrency", refs.convertToCurrency,
                                                              game::GameConfig::FolderCurrency));
}

// Makes new amounts that point at loaded currencies in place of amounts that carry just an id. An
// amount whose currency doesn't resolve is dropped: 50 of a known id and 10 of an unknown one
// leave only the 50. Entries of `amounts` must not be null.
std::vector<game::CurrencyAmountPtr>
ContentConfigResources::ResolveAmounts(const std::string &file, const std::string &field,
                                       const std::vector<game::CurrencyAmountPtr> &amounts) {
    std::vector<game::CurrencyAmountPtr> resolved;
    for (size_t i = 0; i < amounts.size(); ++i) {
        const std::string at = field + "/" + std::to_string(i) + "/Id";
        const auto *currency =
            Resolve<game::CurrencyData>(file, at, amounts[i]->Id(), game::GameConfig::FolderCurrency);
        if (currency != nullptr)
            resolved.push_back(std::make_shared<game::CurrencyAmount>(currency, amounts[i]->Amount()));
    }
    return resolved;
}

void ContentConfigResources::BindReferences(game::BuildingData &building, const std::string &file) {
    const game::BuildingData::References &refs = building.Refs();
    building.SetSoundNewBuilding(Resolve<game::SoundFxData>(file, "soundNewBuilding", refs.soundNewBuilding));
    building.SetIcon(Resolve<engine::Sprite>(file, "icon", refs.icon));
    const game::BuildingDataJson &data = refs.data;
    building.SetPriceBuild(ResolveAmounts(file, "pricesBuild", data.PricesBuild));
    building.SetAddCurrencyOnBuild(ResolveAmounts(file, "addCurrencyOnBuild", data.AddCurrencyOnBuild));
    // A requirement whose building does not resolve keeps its place, without a building.
    std::vector<game::RequiredBuildingData> required;
    for (size_t i = 0; i < data.RequiredBuildings.size(); ++i) {
        const game::RequiredBuildingData &item = data.RequiredBuildings[i];
        // Unlike the price lists, nothing is dropped here: three requirements with the second
        // unresolved still give three entries, the second with a null building and its level.
        // Resolving may load the required building and, through it, its own requirements.
        required.emplace_back(Resolve<game::BuildingData>(file,
                                                          "requiredBuildings/" + std::to_string(i) + "/BuildingId",
                                                          item.BuildingId(), game::GameConfig::FolderBuildings),
                              item.Level);
    }
    building.SetRequiredBuildings(std::move(required));
    building.SetMaxLevel(data.MaxLevel);
}

// Goes through the engine's cache, unlike the read in LoadFile, so use it for paths meant as text.
// The caller gets its own copy of the string.
std::optional<std::string> ContentConfigResources::LoadText(const std::string &path) {
    engine::TextAsset *text = _resources.LoadText(path);
    if (text == nullptr)
        return std::nullopt;
    return text->Text();
}

// Reads the template's root directly, without instantiating it. A template with no CharacterView
// on its root is still listed, with null character data; the leader flag comes from the root's tag
// alone.
std::vector<game::CharacterTemplateInfo> ContentConfigResources::LoadCharacterTemplates(const std::string &folder) {
    std::vector<game::CharacterTemplateInfo> found;
    for (engine::Template *prefab : _resources.LoadAll<engine::Template>(folder)) {
        const engine::SceneObject &root = prefab->Root();
        const auto *view = root.GetComponent<game::CharacterView>();
        found.push_back({prefab, prefab->Name(), view != nullptr ? view->characterData : nullptr,
                         root.CompareTag(game::CharacterView::kTagPlayerLeader)});
    }
    return found;
}

// Every picture of the folder, named by its file name without ".png".
std::vector<game::NamedSprite> ContentConfigResources::LoadSprites(const std::string &folder) {
    std::vector<game::NamedSprite> found;
    constexpr std::string_view kPng = ".png";
    for (const std::string &file : _resources.Files().List(folder, false)) {
        if (file.size() <= kPng.size() || file.compare(file.size() - kPng.size(), kPng.size(), kPng) != 0)
            continue;
        const std::string path = file.substr(0, file.size() - kPng.size());
        // "a/sword.png" is loaded as "a/sword" and listed as "sword". A picture that doesn't load
        // as a sprite is left out.
        if (const auto *sprite = _resources.Load<engine::Sprite>(path))
            found.push_back({path.substr(path.find_last_of('/') + 1), sprite});
    }
    return found;
}

// A null template gives null, so an unresolved reference can be passed straight in.
engine::SceneObject *ContentConfigResources::Instantiate(const engine::Template *prefab) {
    return prefab != nullptr ? _scenes.Instantiate(*prefab) : nullptr;
}

} // namespace app
