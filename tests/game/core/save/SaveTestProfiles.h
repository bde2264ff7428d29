#pragma once
// Saved games for the store's tests and benchmark.

#include "game/core/save/GameDataVo.h"

#include <memory>

namespace game::testing {

// Every field set to a value other than the new profile's, every nested
// record present, and the main level shared by LevelVo and LevelMainVo.
std::shared_ptr<GameDataVo> FilledProfile();

// A large late-game profile: 300 buildings on the main level (30 with zone
// amounts), 40 currencies, 40 pending credits, 100 missions done.
std::shared_ptr<GameDataVo> LateGameProfile();

} // namespace game::testing
