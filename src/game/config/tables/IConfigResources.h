#pragma once
// What the settings hub needs of the resource cache and the scene runtime.
// The composition root adapts the engine's loader; tests feed it directly.

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Asset;
class SceneObject;
class Sprite;
class Template;
} // namespace engine

namespace game {

class CharacterData;

// What the hub reads of one character template under "Prefabs/Characters".
struct CharacterTemplateInfo {
    const engine::Template *prefab = nullptr;
    std::string name;
    const CharacterData *characterData = nullptr; // absent on templates that are no unit
    bool isMainPlayer = false;
};

struct NamedSprite {
    std::string name;
    const engine::Sprite *sprite = nullptr;
};

class IConfigResources {
public:
    virtual ~IConfigResources() = default;

    // The asset at a resource path, or nullptr when there is none.
    virtual engine::Asset *Load(const std::string &path) = 0;
    // Every asset under a folder, in a stable loading order.
    virtual std::vector<engine::Asset *> LoadAll(const std::string &folder) = 0;
    // The weak-handle test: false once the asset is missing or destroyed.
    virtual bool IsAlive(const engine::Asset *asset) const = 0;
    // The JSON text asset at a path such as "Json/AdsData", or nothing.
    virtual std::optional<std::string> LoadText(const std::string &path) = 0;

    virtual std::vector<CharacterTemplateInfo> LoadCharacterTemplates(const std::string &folder) = 0;
    virtual std::vector<NamedSprite> LoadSprites(const std::string &folder) = 0;
    // A new scene object made from a template.
    virtual engine::SceneObject *Instantiate(const engine::Template *prefab) = 0;
};

} // namespace game
