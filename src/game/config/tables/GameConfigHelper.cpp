/*
 * Hands out one shared settings object, reloading it when the resource source reports it gone. A
 * load also applies the local table texts before the object is returned. SetResources has to come
 * first for loading; until then callers get whatever Install bound, possibly null.
 */
#include "game/config/tables/GameConfigHelper.h"

#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IConfigResources.h"
#include "game/config/tables/SettingsJson.h"

#include "engine/kernel/Log.h"

namespace game {

game::GameConfig *GameConfigHelper::_gameConfig = nullptr;
IConfigResources *GameConfigHelper::_resources = nullptr;

game::GameConfig *GameConfigHelper::GameConfig() {
    if (_resources == nullptr)
        return _gameConfig;
    if (_gameConfig != nullptr && _resources->IsAlive(_gameConfig))
        return _gameConfig;
    // A null or differently typed load leaves the pointer null, so the next call tries again.
    _gameConfig = dynamic_cast<game::GameConfig *>(_resources->Load(game::GameConfig::PathGameData));
    if (_gameConfig == nullptr)
        return nullptr;
    // ApplyLocalTables reads its texts through these resources, so they must be set first.
    _gameConfig->SetResources(_resources);
    // Loading the settings asset includes its tables' shipped rows.
    _gameConfig->ApplyLocalTables();
    return _gameConfig;
}

void GameConfigHelper::SetResources(IConfigResources *resources) {
    _resources = resources;
}

void GameConfigHelper::Install(game::GameConfig *config) {
    _gameConfig = config;
}

} // namespace game
