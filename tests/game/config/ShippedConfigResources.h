/*
 * Loads everything in the constructor and afterwards only answers lookups from two maps, one for
 * assets and one for JSON texts. Each asset folder is read in file-name order, every file goes
 * through the reader for its folder, and the result is stored under its path without extension.
 * Currencies must come first, because the ad configuration looks up their definitions while it is
 * read. Read problems pile up in one list that a test can check after construction.
 */
#pragma once
// The configuration part of the shipped content folder as the settings hub
// sees it: currency, building and character definitions, the table assets
// and the JSON texts, read from their files. Every read problem is kept.

#include "game/config/AdConfig.h"
#include "game/config/ConfigIAP.h"
#include "game/config/ConfigOffers.h"
#include "game/config/CurrencyData.h"
#include "game/config/GameConfig.h"
#include "game/config/IConfigResources.h"
#include "game/config/LevelsConfig.h"
#include "game/config/Placeholders.h"
#include "game/config/SettingsJson.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace game::testing {

class ShippedConfigResources final : public IConfigResources {
public:
    // The readers append here and loading goes on, so one construction reports the problems of all
    // files.
    std::vector<std::string> errors;

    explicit ShippedConfigResources(std::filesystem::path root = CASTLE_CONTENT_DIR) : _root(std::move(root)) {
        // First on purpose: the AdConfig reader finds its currencies among the assets already
        // stored.
        ReadFolder(GameConfig::FolderCurrency, [this](const std::string &text, const std::string &file) {
            auto currency = std::make_unique<CurrencyData>();
            currency->ReadJson(text, file, errors);
            return currency;
        });
        ReadFolder(GameConfig::FolderBuildings,
                   [this](const std::string &text, const std::string &file) { return ReadDefinition(text, file); });
        ReadFolder(GameConfig::FolderCharacters, [this](const std::string &text, const std::string &file) {
            auto character = std::make_unique<CharacterData>();
            ReadSettingsJson(text, file, quorvel::FieldTable<CharacterData>("CharacterData"), character.get(), errors);
            return character;
        });
        ReadFolder("Game/ConfigsData",
                   [this](const std::string &text, const std::string &file) { return ReadTableAsset(text, file); });
        // Looks at this folder alone, not at subfolders, and throws if it is missing. The file
        // Json/Name.json is stored under the key "Json/Name".
        for (const auto &entry : std::filesystem::directory_iterator(_root / "Json")) {
            if (entry.path().extension() != ".json")
                continue;
            _texts["Json/" + entry.path().stem().string()] = ReadFile(entry.path());
        }
    }

    // Null when no asset has that path or when it is of another type.
    GameConfig *Settings() const { return dynamic_cast<GameConfig *>(Find(GameConfig::PathGameData)); }

    // The pointer stays owned by this object and is valid as long as it lives; an unknown path
    // gives null.
    engine::Asset *Load(const std::string &path) override { return Find(path); }
    std::vector<engine::Asset *> LoadAll(const std::string &folder) override {
        std::vector<engine::Asset *> assets;
        for (const auto &[path, asset] : _assets) {
            // A starts-with test. The added slash keeps folder "A/B" from matching "A/Bc/X", while
            // assets in deeper folders do match. The map is sorted, so results come in path order.
            if (path.rfind(folder + "/", 0) == 0)
                assets.push_back(asset.get());
        }
        return assets;
    }
    // Holds for the assets handed out here, as they stay in the map until this object is
    // destroyed.
    bool IsAlive(const engine::Asset *) const override { return true; }
    std::optional<std::string> LoadText(const std::string &path) override {
        auto found = _texts.find(path);
        // No value means an unknown path, which the caller can tell apart from a text that is
        // empty.
        if (found == _texts.end())
            return std::nullopt;
        return found->second;
    }
    std::vector<CharacterTemplateInfo> LoadCharacterTemplates(const std::string &) override { return {}; }
    std::vector<NamedSprite> LoadSprites(const std::string &) override { return {}; }
    // Templates and sprites are not part of the configuration, so these three answer with nothing.
    engine::SceneObject *Instantiate(const engine::Template *) override { return nullptr; }

private:
    using Reader = std::function<std::unique_ptr<engine::Asset>(const std::string &, const std::string &)>;

    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string here, and it is left to the reader to report it.
    static std::string ReadFile(const std::filesystem::path &path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    engine::Asset *Find(const std::string &path) const {
        auto found = _assets.find(path);
        return found != _assets.end() ? found->second.get() : nullptr;
    }

    // In file-name order, which is the loading order here.
    void ReadFolder(const std::string &folder, const Reader &read) {
        std::vector<std::filesystem::path> files;
        for (const auto &entry : std::filesystem::directory_iterator(_root / folder)) {
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
        }
        // The directory iterator has no defined order; sorting makes the loading and the order of
        // the errors the same on every platform.
        std::sort(files.begin(), files.end());
        for (const auto &file : files) {
            // For Game/ConfigsData/LevelsData.json the name is "LevelsData" and the path
            // "Game/ConfigsData/LevelsData"; the reader gets the path with ".json" back on, for
            // its error messages.
            std::string name = file.stem().string();
            std::string path = folder + "/" + name;
            std::unique_ptr<engine::Asset> asset = read(ReadFile(file), path + ".json");
            // A reader returns null for a file it leaves out, and nothing is stored under that
            // path.
            if (asset == nullptr)
                continue;
            asset->SetIdentity(path, name);
            _assets[path] = std::move(asset);
        }
    }

    // Picks the type by plain text search, before any parsing, and takes the first "type" key in
    // the text, so the asset's own type must come before any nested one. In {"type": "AdConfig"}
    // the quotes around the value are at 9 and 18, so 8 characters from 10 on are cut out. Without
    // the key the result is empty.
    static std::string TypeOf(const std::string &text) {
        auto at = text.find("\"type\"");
        if (at == std::string::npos)
            return {};
        auto open = text.find('"', text.find(':', at));
        auto close = text.find('"', open + 1);
        return text.substr(open + 1, close - open - 1);
    }

    // Both kinds share one folder, so the type decides; whatever is not an upgrade is read as a
    // building.
    std::unique_ptr<engine::Asset> ReadDefinition(const std::string &text, const std::string &file) {
        if (TypeOf(text) == "UpgradeBuildingData") {
            auto upgrade = std::make_unique<UpgradeBuildingData>();
            ReadSettingsJson(text, file, quorvel::FieldTable<UpgradeBuildingData>("UpgradeBuildingData"), upgrade.get(),
                             errors);
            return upgrade;
        }
        auto building = std::make_unique<BuildingData>();
        building->ReadJson(text, file, errors);
        return building;
    }

    // Serves the types whose content is read by the shared table reader. The table is returned
    // even when errors were added.
    template <class T>
    std::unique_ptr<engine::Asset> Table(const std::string &text, const std::string &file, const char *type) {
        auto table = std::make_unique<T>();
        ReadTableAssetJson(text, file, type, *table, errors);
        return table;
    }

    // Chooses the reader by the type in the text, not by the file name. Null comes back in two
    // cases: UiSettings, passed over silently, and an unknown type, which adds an error.
    std::unique_ptr<engine::Asset> ReadTableAsset(const std::string &text, const std::string &file) {
        const std::string type = TypeOf(text);
        if (type == "GameConfig") {
            auto config = std::make_unique<GameConfig>();
            config->ReadJson(text, file, errors);
            return config;
        }
        if (type == "AdConfig") {
            auto ads = std::make_unique<AdConfig>();
            ads->ReadJson(
                text, file,
                [this](const std::string &id, int32_t amount) -> CurrencyAmountPtr {
                    // The id is the file name of a currency, so folder, slash and id give the path
                    // it was stored under.
                    auto *currency =
                        dynamic_cast<CurrencyData *>(Find(std::string(GameConfig::FolderCurrency) + "/" + id));
                    // An id without a definition gives a null amount; what to make of it is left
                    // to the ad configuration.
                    return currency != nullptr ? std::make_shared<CurrencyAmount>(currency, amount) : nullptr;
                },
                errors);
            return ads;
        }
        if (type == "ConfigIAP") {
            auto iap = std::make_unique<ConfigIAP>();
            ReadSettingsJson(text, file, ConfigIAP::Settings(), iap.get(), errors);
            return iap;
        }
        if (type == "UiSettings")
            return nullptr; // not reached through the hub
        if (type == "ConfigOffers")
            return Table<ConfigOffers>(text, file, "ConfigOffers");
        if (type == "LevelsConfig")
            return Table<LevelsConfig>(text, file, "LevelsConfig");
        if (type == "BuildingsTableData")
            return Table<BuildingsTableData>(text, file, "BuildingsTableData");
        if (type == "MissionsData")
            return Table<MissionsData>(text, file, "MissionsData");
        if (type == "MarketsData")
            return Table<MarketsData>(text, file, "MarketsData");
        if (type == "RwChestsData")
            return Table<RwChestsData>(text, file, "RwChestsData");
        if (type == "RwUiOfferData")
            return Table<RwUiOfferData>(text, file, "RwUiOfferData");
        if (type == "BallistaData")
            return Table<BallistaData>(text, file, "BallistaData");
        if (type == "IslandsData")
            return Table<IslandsData>(text, file, "IslandsData");
        if (type == "MapData")
            return Table<MapData>(text, file, "MapData");
        if (type == "CharactersData")
            return Table<CharactersData>(text, file, "CharactersData");
        if (type == "KeepsData")
            return Table<KeepsData>(text, file, "KeepsData");
        if (type == "HousesData")
            return Table<HousesData>(text, file, "HousesData");
        if (type == "ConvertersData")
            return Table<ConvertersData>(text, file, "ConvertersData");
        // A file with no type key also ends here, with an empty name at the end of the message.
        errors.push_back(file + " /type: no table asset type " + type);
        return nullptr;
    }

    std::filesystem::path _root;
    // Owns the assets; all pointers given out point into it.
    std::map<std::string, std::unique_ptr<engine::Asset>> _assets;
    std::map<std::string, std::string> _texts;
};

} // namespace game::testing
