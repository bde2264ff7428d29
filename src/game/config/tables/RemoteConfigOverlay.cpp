/*
 * Puts two gates before the remote tables reach the config: the local switch, then the
 * already-applied flag. Both overloads run through the callback version, so the checks and their
 * order exist once.
 */
#include "game/config/tables/RemoteConfigOverlay.h"

#include "game/config/tables/GameConfig.h"

#include "sdk/vexolt/VexoltGameConfig.h"

#include "engine/kernel/Log.h"

namespace game {

bool RemoteConfigOverlay::Run(GameConfig &config, bool isApplyRemoteData, const std::function<void()> &markApplied) {
    constexpr const char *kOwner = "GameSceneInstallers";
    engine::Log::Info(kOwner, engine::Log::Format("UseRemoteConfig = {0}", config.UseRemoteConfig()));
    if (!config.UseRemoteConfig())
        return false;
    // One read: the record the tables are taken from is the one logged.
    const sdk::VexoltGameConfig &remote = config.RemoteGameConfig();
    engine::Log::Info(kOwner, engine::Log::Format("Vexolt gameConfig camera_preset = {0}", remote.camera_preset));
    if (isApplyRemoteData)
        return false;
    // Marking comes first, so a later call counts the overlay as run even if applying the tables
    // throws.
    if (markApplied)
        markApplied();
    config.ApplyRemoteTables(remote);
    return true;
}

bool RemoteConfigOverlay::Run(GameConfig &config, bool &isApplyRemoteData) {
    // The flag is passed by value before the lambda can set it, so the check sees its state from
    // before this call.
    return Run(config, isApplyRemoteData, [&isApplyRemoteData] { isApplyRemoteData = true; });
}

} // namespace game
