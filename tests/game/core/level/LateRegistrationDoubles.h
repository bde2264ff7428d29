/*
 * Records what late registration asks of its neighbours, so a test can compare the calls and their
 * order with the expected text. The buildings and mesh doubles write into one journal, which
 * interleaves their calls in the order they happened. The data loading double hands back the
 * caller's own scene data, and the two scene-side types count calls instead of writing lines.
 */
#pragma once
// Recording doubles of the services a late scene registration talks to: the
// buildings service, the navigation mesh and the scene inventory's owner, and
// a scene component that carries a view for the scene's queries.

#include "LevelFixture.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/save/SavedRecords.h"
#include "game/core/scenes/IDataLoadController.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/core/scenes/SceneLoadedDto.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace level_test {

class FakeBuildings final : public game::IBuildingsController {
public:
    // The journal is held by reference and must outlive this object.
    explicit FakeBuildings(Journal &journal) : _journal(journal) {}

    // One line for the whole batch, with the guids in the order given: two buildings a and b give
    // "prepare a b", and an empty batch gives just "prepare".
    void PrepareBuildings(const std::vector<game::BuildingView *> &buildings) override {
        std::string names;
        for (auto *building : buildings)
            names += " " + building->guid;
        _journal.push_back("prepare" + names);
    }
    // Guid and saved level go into one line, for example "restore a level 3"; the entity itself is
    // not changed.
    void RestoreState(game::GameEntity &building, const game::BuildingVo &saved) override {
        _journal.push_back("restore " + GuidOf(building) + " level " + std::to_string(saved.Level));
    }
    void RestoreBuildingProgressData(game::GameEntity &building) override {
        _journal.push_back("progress " + GuidOf(building));
    }
    void DestroyBuildingFromSave(game::GameEntity &building) override {
        _journal.push_back("destroy from save " + GuidOf(building));
    }
    // Not reached by late registration.
    int32_t LeftEnemyBuildings() const override { return 0; }
    // The four streams share one subject that nothing here feeds, so subscribers get no values.
    engine::Observable<game::BuildingView *> OnBuildingActivate() const override { return _views.AsObservable(); }
    engine::Observable<game::BuildingView *> OnBuildingUnlock() const override { return _views.AsObservable(); }
    engine::Observable<game::BuildingView *> OnBuildingBuild() const override { return _views.AsObservable(); }
    engine::Observable<game::BuildingView *> OnBuildingBuildPrepare() const override { return _views.AsObservable(); }
    void BuildAllBuildings() override {}
    game::BuildingView *GetBuildingById(std::string_view) override { return nullptr; }
    void DestroyAllEnemyBuildings() override {}
    bool BlockUnlockBuilding() const override { return false; }
    void SetBlockUnlockBuilding(bool) override {}
    // Hands out the double's own list, so what a caller adds stays there for later calls.
    std::vector<game::BuildingView *> &GetBlockedUnlockBuilding() override { return _blocked; }
    void UnlockBlockedBuildings() override {}
    game::BuildingView *GetBuildingByBuildingDataId(std::string_view) override { return nullptr; }
    void CheckUnlockBuildings() override {}

private:
    engine::Subject<game::BuildingView *> _views;
    std::vector<game::BuildingView *> _blocked;
    // Reads the guid through the entity's view, so the entity must carry the building view
    // component with a live view behind it.
    static std::string GuidOf(game::GameEntity &entity) { return entity.buildingView().BuildingView->Guid(); }
    Journal &_journal;
};

class FakeNavMesh final : public game::INavMeshController {
public:
    explicit FakeNavMesh(Journal &journal) : _journal(journal) {}
    // The callback is dropped without a call, so code that waits for it does not go on.
    void BuildNavMesh(std::function<void()>, bool) override { _journal.push_back("build mesh"); }
    // Notes whether a completion was passed but does not run it. A call with both gives "update
    // mesh with signal with completion".
    void UpdateNavMeshNow(bool fireSignal, std::function<void()> complete) override {
        _journal.push_back(std::string("update mesh") + (fireSignal ? " with signal" : "") +
                           (complete ? " with completion" : ""));
    }

private:
    Journal &_journal;
};

class FakeDataLoad final : public game::IDataLoadController {
public:
    // Keeps a reference, so changes a test makes to its scene data afterwards are seen by the code
    // under test.
    explicit FakeDataLoad(game::SceneLoadedDto &sceneData) : _sceneData(sceneData) {}
    engine::Observable<game::SceneLoadedDto *> OnSceneLoad() const override { return _onSceneLoad.AsObservable(); }
    game::SceneLoadedDto &SceneLoadedData() override { return _sceneData; }
    // Completes at once, before returning. An empty function is skipped because calling one
    // throws.
    void CompleteSceneLoad(std::function<void()> complete) override {
        if (complete)
            complete();
    }

private:
    game::SceneLoadedDto &_sceneData;
    engine::Subject<game::SceneLoadedDto *> _onSceneLoad;
};

// A building class that finishes its set-up after injection.
class HookedBuilding final : public game::BuildingView, public engine::IInitAfterInject {
public:
    using BuildingView::BuildingView;
    // Tells a test whether the hook ran and whether it ran more than once.
    int initCalls = 0;
    void InitAfterInject() override { ++initCalls; }
};

// The scene component that carries a view; it counts the scene's queries.
template <class T> class ViewCarrier final : public engine::Component, public game::ISceneSide<T> {
public:
    // Not owned; while it is null the component answers the scene's query with nothing.
    T *view = nullptr;
    // Points to a counter in the test, so several carriers can share one, and the const query
    // below can still raise it. Null means no counting.
    int *queries = nullptr;
    T *SceneSideOf() const override {
        if (queries != nullptr)
            ++*queries;
        return view;
    }
};

} // namespace level_test
