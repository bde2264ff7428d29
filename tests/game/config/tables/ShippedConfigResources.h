/*
 * Fills two maps from disk in the constructor and afterwards answers path lookups from them;
 * character definitions are the exception and go through the engine's resources on each request.
 * Currencies must be read before the other assets, because amounts in those assets are resolved by
 * finding a currency already stored. Assets from the maps are handed out as plain pointers and
 * stay owned here, so they must not be used after this object is gone. Problems from both routes
 * end up in one public list.
 */
#pragma once
// The configuration part of the shipped content folder as the settings hub
// sees it: currency, building and character definitions, the table assets
// and the JSON texts, read from their files. Every read problem is kept.
// Character definitions are content types, read by the engine's loader.

#include "game/buildings/upgrades/UpgradeSequence.h"
#include "game/characters/CharacterData.h"
#include "game/characters/attack/WeaponTypes.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IConfigResources.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/config/tables/Placeholders.h"
#include "game/config/tables/SettingsJson.h"
#include "game/core/services/SoundFxData.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "platform/DirectoryContentFiles.h"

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
    // Filled by the constructor and again by LoadAll for characters, so check it after the last
    // load.
    std::vector<std::string> errors;

    // A missing folder makes directory_iterator throw, so construction fails instead of leaving an
    // empty set of tables.
    explicit ShippedConfigResources(std::filesystem::path root = CASTLE_CONTENT_DIR) : _root(std::move(root)) {
        engine::AddUiLoaders(_contentResources);    // the stat sequences' icons
        engine::AddAudioLoaders(_contentResources); // the soldiers' spawn sounds
        // First on purpose: ReadAsset looks currencies up in _assets.
        ReadFolder(GameConfig::FolderCurrency, [this](const std::string &text, const std::string &file) {
            auto currency = std::make_unique<CurrencyData>();
            currency->ReadJson(text, file, errors);
            return currency;
        });
        // The game's own reader of configuration assets.
        for (const char *folder : {GameConfig::FolderBuildings, "Game/ConfigsData"}) {
            ReadFolder(folder,
                       [this](const std::string &text, const std::string &file) { return ReadAsset(text, file); });
        }
        // Not recursive. The key drops the extension: Json/MapData.json is found as
        // "Json/MapData".
        for (const auto &entry : std::filesystem::directory_iterator(_root / "Json")) {
            if (entry.path().extension() != ".json")
                continue;
            _texts["Json/" + entry.path().stem().string()] = ReadFile(entry.path());
        }
    }

    // Null when the asset is absent or is of another type.
    GameConfig *Settings() const { return dynamic_cast<GameConfig *>(Find(GameConfig::PathGameData)); }

    engine::Asset *Load(const std::string &path) override { return Find(path); }
    std::vector<engine::Asset *> LoadAll(const std::string &folder) override {
        // Characters are not in _assets, so this folder takes its own route.
        if (folder == GameConfig::FolderCharacters) {
            std::vector<engine::Asset *> characters;
            for (CharacterData *character : _contentResources.LoadAll<CharacterData>(folder))
                characters.push_back(character);
            for (const engine::ContentProblem &problem : _contentResources.Report().Problems())
                errors.push_back(problem.ToString());
            // Cleared once copied, so a second load does not list the same problems twice.
            _contentResources.Report().Clear();
            return characters;
        }
        std::vector<engine::Asset *> assets;
        for (const auto &[path, asset] : _assets) {
            // A starts-with test. The added slash keeps "Game/Config" from matching
            // "Game/ConfigsData/..."; results come in path order because the map is sorted.
            if (path.rfind(folder + "/", 0) == 0)
                assets.push_back(asset.get());
        }
        return assets;
    }
    bool IsAlive(const engine::Asset *) const override { return true; }
    std::optional<std::string> LoadText(const std::string &path) override {
        auto found = _texts.find(path);
        if (found == _texts.end())
            return std::nullopt;
        return found->second;
    }
    std::vector<CharacterTemplateInfo> LoadCharacterTemplates(const std::string &) override { return {}; }
    std::vector<NamedSprite> LoadSprites(const std::string &) override { return {}; }
    engine::SceneObject *Instantiate(const engine::Template *) override { return nullptr; }

private:
    using Reader = std::function<std::unique_ptr<engine::Asset>(const std::string &, const std::string &)>;

    // Binary mode keeps the bytes as stored, without newline translation.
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
        // Directory iteration has no promised order, so paths are gathered and sorted before any
        // is read.
        std::vector<std::filesystem::path> files;
        for (const auto &entry : std::filesystem::directory_iterator(_root / folder)) {
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto &file : files) {
            std::string name = file.stem().string();
            std::string path = folder + "/" + name;
            // For folder "Game/ConfigsData" and file A.json, the key is "Game/ConfigsData/A" and
            // the reader is given "Game/ConfigsData/A.json".
            std::unique_ptr<engine::Asset> asset = read(ReadFile(file), path + ".json");
            // A reader may return null; nothing is stored then, and Find gives null for that path.
            if (asset == nullptr)
                continue;
            asset->SetIdentity(path, name);
            _assets[path] = std::move(asset);
        }
    }

    std::unique_ptr<engine::Asset> ReadAsset(const std::string &text, const std::string &file) {
        // Cuts the five characters of ".json" that ReadFolder added, so the result equals the map
        // key.
        const std::string path = file.substr(0, file.size() - 5);
        return ReadConfigAssetJson(
            text, path,
            [this](const std::string &id, int32_t amount) -> CurrencyAmountPtr {
                // An unknown id gives a null amount, as does an asset there that is no currency.
                auto *currency = dynamic_cast<CurrencyData *>(Find(std::string(GameConfig::FolderCurrency) + "/" + id));
                return currency != nullptr ? std::make_shared<CurrencyAmount>(currency, amount) : nullptr;
            },
            errors);
    }

    // One registry for the whole process: the function-local statics register the types once, on
    // first use, however many instances are made.
    static engine::TypeRegistry &Types() {
        static engine::TypeRegistry types;
        static const bool isRegistered = [] {
            SoundFxData::RegisterType(types);
            UpgradeSequence::RegisterType(types);
            CharacterData::RegisterType(types);
            RegisterWeaponTypes(types);         // the attack settings a definition owns, and the arrow
            engine::RegisterRenderTypes(types); // that the archers fire, with its look
            return true;
        }();
        (void)isRegistered;
        return types;
    }

    // Declared before the two members below, which are initialised from it in declaration order.
    std::filesystem::path _root;
    engine::DirectoryContentFiles _contentFiles{_root};
    engine::Resources _contentResources{_contentFiles, Types()};
    std::map<std::string, std::unique_ptr<engine::Asset>> _assets;
    std::map<std::string, std::string> _texts;
};

} // namespace game::testing
