/*
 * Holds the shared game config and loads it on demand, with its table rows read from a separate
 * JSON text. Loading needs `SetResources` first; until then the getter returns whatever was
 * installed, which may be null.
 */
#include "game/config/GameConfigHelper.h"

#include "game/config/GameConfig.h"
#include "game/config/IConfigResources.h"
#include "game/config/SettingsJson.h"

#include "engine/kernel/Log.h"

namespace game {

game::GameConfig* GameConfigHelper::_gameConfig = nullptr;
IConfigResources* GameConfigHelper::_resources = nullptr;

game::GameConfig* GameConfigHelper::GameConfig() {
    if (_resources == nullptr) return _gameConfig;
    // A config the resources no longer report as alive is loaded again instead of being returned.
    if (_gameConfig != nullptr && _resources->IsAlive(_gameConfig)) return _gameConfig;
    _gameConfig = dynamic_cast<game::GameConfig*>(_resources->Load(game::GameConfig::PathGameData));
    if (_gameConfig == nullptr) return nullptr;
    _gameConfig->SetResources(_resources);
    if (auto text = _resources->LoadText(game::GameConfig::PathJsonGameData)) {
        std::vector<std::string> errors;
        if (!ReadTableRowsJson(*text, std::string(game::GameConfig::PathJsonGameData) + ".json", *_gameConfig, errors)) {
            // Bad rows are logged but do not withhold the config, so callers may get one with
            // incomplete tables.
            for (const auto& error : errors) engine::Log::Error("GameConfigHelper", error);
        }
    } else {
        engine::Log::Error("GameConfigHelper", std::string("missing table text ") + game::GameConfig::PathJsonGameData);
    }
    return _gameConfig;
}

void GameConfigHelper::SetResources(IConfigResources* resources) { _resources = resources; }

void GameConfigHelper::Install(game::GameConfig* config) { _gameConfig = config; }

} // namespace game
