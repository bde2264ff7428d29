/*
 * Answers IConfigResources calls from containers that a test fills beforehand, so config code can
 * run without real assets. Path lookups report an unknown path as null, empty or nullopt, and load
 * calls for assets and folders are counted even when nothing is found. Assets are held as raw
 * pointers that the test owns and must keep alive.
 */
#pragma once
// An in-memory stand-in for the resource cache, counting what the hub asks.

#include "game/config/tables/IConfigResources.h"

#include "engine/scene/Asset.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace game::testing {

// Distinct addresses for types the tests never look inside.
template <class T> const T *Token(const int &anchor) {
    // The result is good only for comparing addresses and must not be dereferenced. Two tokens
    // differ only if their anchors are different objects.
    return reinterpret_cast<const T *>(&anchor);
}

class FakeConfigResources final : public IConfigResources {
public:
    std::map<std::string, engine::Asset *> assets;
    std::map<std::string, std::vector<engine::Asset *>> folders;
    std::map<std::string, std::string> texts;
    // Load still returns an asset listed here; only IsAlive reports it as gone.
    std::set<const engine::Asset *> destroyed;
    std::vector<CharacterTemplateInfo> characterTemplates;
    std::vector<NamedSprite> sprites;
    std::map<std::string, int> loads;
    std::map<std::string, int> folderLoads;
    std::vector<const engine::Template *> instantiated;

    engine::Asset *Load(const std::string &path) override {
        ++loads[path];
        auto found = assets.find(path);
        return found != assets.end() ? found->second : nullptr;
    }
    std::vector<engine::Asset *> LoadAll(const std::string &folder) override {
        ++folderLoads[folder];
        auto found = folders.find(folder);
        return found != folders.end() ? found->second : std::vector<engine::Asset *>{};
    }
    bool IsAlive(const engine::Asset *asset) const override { return destroyed.count(asset) == 0; }
    std::optional<std::string> LoadText(const std::string &path) override {
        auto found = texts.find(path);
        // A missing text differs from a stored empty one, which is returned as a value.
        if (found == texts.end())
            return std::nullopt;
        return found->second;
    }
    std::vector<CharacterTemplateInfo> LoadCharacterTemplates(const std::string &folder) override {
        ++folderLoads[folder];
        // The folder is only counted: the same list is returned whichever folder is asked for.
        return characterTemplates;
    }
    std::vector<NamedSprite> LoadSprites(const std::string &folder) override {
        ++folderLoads[folder];
        return sprites;
    }
    engine::SceneObject *Instantiate(const engine::Template *prefab) override {
        instantiated.push_back(prefab);
        // Each call returns the same non-null address, which stands for no real scene object, so
        // callers may compare it but not use it.
        return reinterpret_cast<engine::SceneObject *>(&_sceneObjectAnchor);
    }

private:
    int _sceneObjectAnchor = 0;
};

} // namespace game::testing
