/*
 * Forwards each read to the SDK's accessor and keeps no copy.
 */
#include "game/config/tables/RemoteGameConfigSource.h"

#include "sdk/vexolt/Vexolt.h"

namespace game {

const sdk::VexoltGameConfig &VexoltRemoteGameConfigSource::RemoteGameConfig() const {
    return sdk::Vexolt::gameConfig();
}

} // namespace game
