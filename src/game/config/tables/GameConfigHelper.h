#pragma once
// Static access to the one settings asset for code that is not injected. The
// object handed out here is the same one the application scope binds.

namespace game {

class GameConfig;
class IConfigResources;

class GameConfigHelper {
public:
    // Loads "Game/ConfigsData/GameData" on first use, or when the held asset
    // is gone, and applies the local texts of all eighteen tables to it.
    static game::GameConfig *GameConfig();

    // Where the asset is loaded from; set by the composition root.
    static void SetResources(IConfigResources *resources);
    // Binds an already loaded asset (the composition root, tests).
    static void Install(game::GameConfig *config);

private:
    static game::GameConfig *_gameConfig;
    static IConfigResources *_resources;
};

} // namespace game
