#pragma once
// The remote-config overlay as the level scope runs it, once per
// application run: it applies whatever the SDK holds when the first level
// scope is built, without waiting for remote configuration to arrive.

#include <functional>

namespace game {

class GameConfig;

class RemoteConfigOverlay {
public:
    // Logs the local switch and stops while it is off; logs the remote
    // camera preset; stops when the overlay already ran this run
    // (`isApplyRemoteData`), else calls `markApplied` before anything is
    // applied and applies the eighteen tables. True when they were applied.
    static bool Run(GameConfig &config, bool isApplyRemoteData, const std::function<void()> &markApplied);
    // The same over a plain flag.
    static bool Run(GameConfig &config, bool &isApplyRemoteData);
};

} // namespace game
