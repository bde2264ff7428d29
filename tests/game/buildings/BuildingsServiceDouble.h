#pragma once
// A buildings service double: the unlock and build streams are the test's,
// and lookups by data id answer from the buildings the test lists.

#include "game/buildings/NullBuildingsController.h"
#include "game/buildings/components/BuildingView.h"

#include "engine/reactive/Subject.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace buildings_test {

class BuildingsServiceDouble final : public game::NullBuildingsController {
public:
    engine::Subject<game::BuildingView *> unlocked;
    engine::Subject<game::BuildingView *> built;
    std::map<std::string, game::BuildingView *, std::less<>> byDataId;

    engine::Observable<game::BuildingView *> OnBuildingUnlock() const override { return unlocked.AsObservable(); }
    engine::Observable<game::BuildingView *> OnBuildingBuild() const override { return built.AsObservable(); }
    game::BuildingView *GetBuildingByBuildingDataId(std::string_view id) override {
        auto found = byDataId.find(id);
        return found != byDataId.end() ? found->second : nullptr;
    }
};

} // namespace buildings_test
