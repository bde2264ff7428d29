#pragma once
// A buildings service double: the unlock and build streams are the test's,
// and lookups by data id answer from the buildings the test lists.

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"

#include "engine/reactive/Subject.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace buildings_test {

class BuildingsServiceDouble final : public game::IBuildingsController {
public:
    engine::Subject<game::BuildingView *> unlocked;
    engine::Subject<game::BuildingView *> built;
    std::map<std::string, game::BuildingView *, std::less<>> byDataId;

    int32_t LeftEnemyBuildings() const override { return 0; }
    engine::Observable<game::BuildingView *> OnBuildingActivate() const override { return _none.AsObservable(); }
    engine::Observable<game::BuildingView *> OnBuildingUnlock() const override { return unlocked.AsObservable(); }
    engine::Observable<game::BuildingView *> OnBuildingBuild() const override { return built.AsObservable(); }
    engine::Observable<game::BuildingView *> OnBuildingBuildPrepare() const override { return _none.AsObservable(); }
    void BuildAllBuildings() override {}
    game::BuildingView *GetBuildingById(std::string_view) override { return nullptr; }
    void DestroyAllEnemyBuildings() override {}
    void DestroyBuildingFromSave(game::GameEntity &) override {}
    void RestoreState(game::GameEntity &, const game::BuildingVo &) override {}
    bool BlockUnlockBuilding() const override { return false; }
    void SetBlockUnlockBuilding(bool) override {}
    std::vector<game::BuildingView *> &GetBlockedUnlockBuilding() override { return _blocked; }
    void UnlockBlockedBuildings() override {}
    void PrepareBuildings(const std::vector<game::BuildingView *> &) override {}
    void RestoreBuildingProgressData(game::GameEntity &) override {}
    game::BuildingView *GetBuildingByBuildingDataId(std::string_view id) override {
        auto found = byDataId.find(id);
        return found != byDataId.end() ? found->second : nullptr;
    }
    void CheckUnlockBuildings() override {}

private:
    engine::Subject<game::BuildingView *> _none;
    std::vector<game::BuildingView *> _blocked;
};

} // namespace buildings_test
