#include "app/ContentConfigResources.h"

#include "game/config/CurrencyData.h"
#include "game/config/GameConfig.h"
#include "game/config/GameConfigHelper.h"
#include "game/config/SettingsJson.h"
#include "game/config/LootData.h"
#include "engine/scene/Template.h"

#include "engine/files/IContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TextAsset.h"

#include <nlohmann/json.hpp>

namespace app {
namespace {
constexpr const char* kOwner = "ContentConfigResources";
}

ContentConfigResources::ContentConfigResources(engine::Resources& resources, engine::SceneManager& scenes)
    : _resources(resources), _scenes(scenes) {}

ContentConfigResources::~ContentConfigResources() = default;

engine::Asset* ContentConfigResources::Load(const std::string& path) {
    auto provided = _provided.find(path);
    if (provided != _provided.end()) return provided->second;
    return LoadDefinition(path);
}

std::vector<engine::Asset*> ContentConfigResources::LoadAll(const std::string& folder) {
    std::vector<engine::Asset*> found;
    for (const std::string& file : _resources.Files().List(folder, true)) {
        if (file.size() <= 5 || file.compare(file.size() - 5, 5, ".json") != 0) continue;
        if (engine::Asset* asset = LoadDefinition(file.substr(0, file.size() - 5))) found.push_back(asset);
    }
    return found;
}

engine::Asset* ContentConfigResources::LoadDefinition(const std::string& path) {
    auto owned = _owned.find(path);
    if (owned != _owned.end()) return owned->second.get();
    engine::TextAsset* text = _resources.LoadText(path);
    if (text == nullptr) return nullptr;
    nlohmann::json root = nlohmann::json::parse(text->Text(), nullptr, false);
    const std::string type = root.is_object() ? root.value("type", std::string()) : std::string();
    if (type != "CurrencyData") return LoadConfigAsset(path, text->Text());
    auto currency = std::make_unique<game::CurrencyData>();
    const std::string name = path.substr(path.find_last_of('/') + 1);
    currency->SetIdentity(path, name);
    std::vector<std::string> errors;
    if (!currency->ReadJson(text->Text(), path + ".json", errors)) {
        for (const std::string& error : errors) engine::Log::Error(kOwner, error);
        return nullptr;
    }
    // The pieces' motion and model are engine resources; link them now.
    const auto& refs = currency->Refs();
    if (!refs.lootData.empty()) currency->SetLootData(_resources.Load<game::LootData>(refs.lootData));
    if (!refs.model3d.empty()) currency->SetModel3d(_resources.Load<engine::Template>(refs.model3d));
    engine::Asset* asset = currency.get();
    _owned.emplace(path, std::move(currency));
    return asset;
}

engine::Asset* ContentConfigResources::LoadConfigAsset(const std::string& path, const std::string& text) {
    std::vector<std::string> errors;
    auto resolve = [](const std::string& id, int32_t amount) -> game::CurrencyAmountPtr {
        game::GameConfig* config = game::GameConfigHelper::GameConfig();
        return config != nullptr ? config->DeserializeCurrencyAmount(id, amount) : nullptr;
    };
    std::unique_ptr<engine::Asset> asset = game::ReadConfigAssetJson(text, path, resolve, errors);
    for (const std::string& error : errors) engine::Log::Error(kOwner, error);
    if (asset == nullptr) return nullptr;
    engine::Asset* loaded = asset.get();
    _owned.emplace(path, std::move(asset));
    return loaded;
}

std::optional<std::string> ContentConfigResources::LoadText(const std::string& path) {
    engine::TextAsset* text = _resources.LoadText(path);
    if (text == nullptr) return std::nullopt;
    return text->Text();
}

std::vector<game::CharacterTemplateInfo> ContentConfigResources::LoadCharacterTemplates(const std::string&) {
    return {};
}

std::vector<game::NamedSprite> ContentConfigResources::LoadSprites(const std::string&) { return {}; }

engine::SceneObject* ContentConfigResources::Instantiate(const engine::Template* prefab) {
    return prefab != nullptr ? _scenes.Instantiate(*prefab) : nullptr;
}

} // namespace app
