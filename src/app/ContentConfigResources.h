#pragma once
// The settings hub's view of the content folder, over the engine's resource
// cache: the three settings assets the application scope binds, the JSON
// texts of the tables, the table assets and the currency, building and
// character definitions. What the hub asks beyond that (character
// templates, icons) is not wired yet and answers empty.

#include "game/config/IConfigResources.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Resources;
class SceneManager;
} // namespace engine

namespace app {

class ContentConfigResources final : public game::IConfigResources {
public:
    ContentConfigResources(engine::Resources& resources, engine::SceneManager& scenes);
    ~ContentConfigResources() override;

    // An asset loaded elsewhere, answered for its path from now on.
    void Provide(const std::string& path, engine::Asset* asset) { _provided[path] = asset; }

    engine::Asset* Load(const std::string& path) override;
    std::vector<engine::Asset*> LoadAll(const std::string& folder) override;
    bool IsAlive(const engine::Asset* asset) const override { return asset != nullptr; }
    std::optional<std::string> LoadText(const std::string& path) override;
    std::vector<game::CharacterTemplateInfo> LoadCharacterTemplates(const std::string& folder) override;
    std::vector<game::NamedSprite> LoadSprites(const std::string& folder) override;
    engine::SceneObject* Instantiate(const engine::Template* prefab) override;

private:
    // A definition the hub reads itself ({"type": "CurrencyData", ...}), made once per path.
    engine::Asset* LoadDefinition(const std::string& path);
    // Any other configuration asset: tables, buildings, characters.
    engine::Asset* LoadConfigAsset(const std::string& path, const std::string& text);

    engine::Resources& _resources;
    engine::SceneManager& _scenes;
    std::map<std::string, engine::Asset*> _provided;
    std::map<std::string, std::unique_ptr<engine::Asset>> _owned;
};

} // namespace app
