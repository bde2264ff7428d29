#pragma once
// The settings hub's view of the content folder, over the engine's resource
// cache: the three settings assets the application scope binds, the JSON
// texts of the tables, the table assets and the currency, building and
// character definitions, each with its references bound, and the character
// templates. Icons are not wired yet and answer empty.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/tables/IConfigResources.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Resources;
class SceneManager;
} // namespace engine

namespace game {
class BuildingData;
class CurrencyData;
class GameConfig;
} // namespace game

namespace app {

class ContentConfigResources final : public game::IConfigResources {
public:
    ContentConfigResources(engine::Resources &resources, engine::SceneManager &scenes);
    ~ContentConfigResources() override;

    // An asset loaded elsewhere, answered for its path from now on. The
    // settings asset's references are bound as it comes in.
    void Provide(const std::string &path, engine::Asset *asset);

    // Configuration assets ({"type": "GameConfig"}, currencies, tables,
    // definitions) are read here; any other asset comes from the engine.
    engine::Asset *Load(const std::string &path) override;
    std::vector<engine::Asset *> LoadAll(const std::string &folder) override;
    bool IsAlive(const engine::Asset *asset) const override { return asset != nullptr; }
    std::optional<std::string> LoadText(const std::string &path) override;
    std::vector<game::CharacterTemplateInfo> LoadCharacterTemplates(const std::string &folder) override;
    std::vector<game::NamedSprite> LoadSprites(const std::string &folder) override;
    engine::SceneObject *Instantiate(const engine::Template *prefab) override;

private:
    // The content file that holds the asset at `path`, if any; a .json file first.
    std::optional<std::string> ContentFile(const std::string &path) const;
    // An asset already made or provided for `path`, if any.
    engine::Asset *Cached(const std::string &path) const;
    // Makes the asset at `path` from its content file.
    engine::Asset *LoadFile(const std::string &path, const std::string &file);
    engine::Asset *LoadCurrency(const std::string &path, const std::string &text);
    // Any other configuration asset: tables, buildings, characters.
    engine::Asset *LoadConfigAsset(const std::string &path, const std::string &text);

    // The asset a reference names: a resource path, or an asset name inside
    // `folder`. A reference that does not resolve logs the file and field
    // and gives none.
    template <class T>
    const T *Resolve(const std::string &file, const std::string &field, const std::string &ref,
                     const char *folder = nullptr);
    void BindReferences(game::GameConfig &config);
    void BindReferences(game::CurrencyData &currency, const std::string &file);
    void BindReferences(game::BuildingData &building, const std::string &file);
    // Amounts read with a currency id, as amounts of the currencies named;
    // one whose currency does not resolve is logged and left out.
    std::vector<game::CurrencyAmountPtr> ResolveAmounts(const std::string &file, const std::string &field,
                                                        const std::vector<game::CurrencyAmountPtr> &amounts);

    engine::Resources &_resources;
    engine::SceneManager &_scenes;
    std::map<std::string, engine::Asset *> _provided;
    std::map<std::string, std::unique_ptr<engine::Asset>> _owned;
};

} // namespace app
