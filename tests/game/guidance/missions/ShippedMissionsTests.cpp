// The shipped missions table over the shipped main level, in the program's
// own scopes: every kind resolves as a new instance, every row of the chain
// starts on a fresh level without an error, and a build mission's marker
// stands above that building's build zone.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/MissionsData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/guidance/missions/MissionBuildBuildingX.h"
#include "game/guidance/missions/MissionGetLevelX.h"
#include "game/guidance/missions/MissionGetXResOfTypeY.h"
#include "game/guidance/missions/MissionGetXResOfTypeYFromZ.h"
#include "game/guidance/missions/MissionSpendXResOfTypeYInZ.h"
#include "game/guidance/missions/MissionUpgradeBuildingXToLevelY.h"
#include "game/guidance/missions/MissionWinBattleXTimes.h"
#include "game/guidance/missions/TargetIndicatorBase.h"
#include "game/guidance/missions/TargetIndicatorView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <set>

namespace shipped_test {
namespace {

// Loads the shipped level and turns the table's type names into mission objects. A test must call
// StartLevel first and check its result, because everything else is resolved from the scope it
// returns.
class ShippedMissions : public ShippedLevel {
protected:
    // The level scope once every building has its entity.
    engine::Scope *StartLevel() {
        LoadGame();
        engine::Scope *level = nullptr;
        // The scope and the buildings are looked up afresh on each poll, since neither need exist
        // at first. The list is tested for being empty before all_of, which is true for an empty
        // range and would end the wait before a single building stood in the scene.
        RunUntil([&] {
            level = LevelScopeWith<game::MissionBuildBuildingX>();
            auto buildings = services.scenes->FindObjectsOfType<game::BuildingView>(true);
            return level != nullptr && !buildings.empty() &&
                   level->Resolve<game::IBuildingsController>().GetBuildingByBuildingDataId("Castle") != nullptr &&
                   std::all_of(buildings.begin(), buildings.end(),
                               [](game::BuildingView *b) { return b->Entity() != nullptr; });
        });
        RunFrames(30);
        return level;
    }

    // Picks the class by exact, case-sensitive comparison, and each call asks the scope again. A
    // name without a branch gives null, which the tests report as a failed assertion, so a kind
    // added to the table needs a branch here too.
    static game::Mission *Resolve(engine::Scope &level, const std::string &type) {
        if (type == "BuildBuilding_X")
            return level.TryResolve<game::MissionBuildBuildingX>();
        if (type == "GetLevel_X")
            return level.TryResolve<game::MissionGetLevelX>();
        if (type == "Get_X_ResOfType_Y")
            return level.TryResolve<game::MissionGetXResOfTypeY>();
        if (type == "Get_X_ResOfType_Y_From_Z")
            return level.TryResolve<game::MissionGetXResOfTypeYFromZ>();
        if (type == "Spend_X_ResOfType_Y_In_Z")
            return level.TryResolve<game::MissionSpendXResOfTypeYInZ>();
        if (type == "UpgradeBuilding_X_ToLevel_Y")
            return level.TryResolve<game::MissionUpgradeBuildingXToLevelY>();
        if (type == "WinBattle_X_Times")
            return level.TryResolve<game::MissionWinBattleXTimes>();
        return nullptr;
    }
};

TEST_F(ShippedMissions, EveryKindOfTheTableResolvesAsANewInstanceAndEveryRowStarts) {
    engine::Scope *level = StartLevel();
    ASSERT_NE(level, nullptr);
    game::MissionsData *table = level->Resolve<game::GameConfig>().GetMissionsData();
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(table->MissionsDatas.empty());

    std::set<std::string> types;
    for (const game::MissionTypeInfo &info : table->MissionTypeInfos) {
        // The same name is resolved twice in a row: a registration that shared one object would
        // hand back the same pointer and fail the comparison below.
        game::Mission *first = Resolve(*level, info.AllowedMissionTypes);
        game::Mission *second = Resolve(*level, info.AllowedMissionTypes);
        ASSERT_NE(first, nullptr) << info.AllowedMissionTypes;
        EXPECT_NE(first, second) << info.AllowedMissionTypes;
        types.insert(info.AllowedMissionTypes);
    }
    // The set folds repeated names together, so this counts distinct kinds. Seven is also the
    // number of branches in Resolve, and both change together when a kind is added.
    EXPECT_EQ(types.size(), 7u);

    // The level and win kinds point at a start-battle zone of the level; a
    // level without one refuses them with the text the chain logs.
    const bool hasBattleZone = services.scenes->FindObjectOfType<game::StartBattleTriggerZone>(true) != nullptr;
    // Every row gets a mission of its own, which is disposed before the next row starts, so the
    // rows do not run side by side.
    for (const game::MissionData &row : table->MissionsDatas) {
        SCOPED_TRACE(row.ToString());
        const bool needsBattleZone = row.MissionType == "GetLevel_X" || row.MissionType == "WinBattle_X_Times";
        game::Mission *mission = Resolve(*level, row.MissionType);
        ASSERT_NE(mission, nullptr);
        std::string error;
        // Subscribed before Initialize, so that an error raised while the mission starts is
        // caught. The lambda writes to the local string by reference, which is why the
        // subscription is disposed before the loop body ends.
        auto failed = mission->OnCompleteWithError().Subscribe([&](const std::string &text) { error = text; });
        mission->SetMissionData(row);
        mission->SetCaptionTemplate("{0}");
        mission->Initialize();
        // A GetLevel_X row on a level without a battle zone must report exactly this text, the
        // row's own description included. On a level with the zone, the same row must start
        // without an error, as rows of the other kinds must in either case.
        if (needsBattleZone && !hasBattleZone) {
            EXPECT_EQ(error, "Mission " + row.ToString() + " StartBattleTriggerZone component not found on scene");
        } else {
            EXPECT_FALSE(mission->HasError()) << error;
        }
        if (row.ArrowType == "None") {
            EXPECT_EQ(mission->Indicator(), nullptr);
        }
        // The indicator is read before this, while the mission is still running.
        mission->Dispose();
        failed.Dispose();
    }
    // A few frames run after the last mission is disposed, so that an error raised later by
    // something left behind still shows up in the final check.
    RunFrames(5);
    ExpectNoError();
}

TEST_F(ShippedMissions, ABuildMissionPutsItsMarkerAboveTheBuildZoneOfItsBuilding) {
    engine::Scope *level = StartLevel();
    ASSERT_NE(level, nullptr);
    const game::MissionsData *table = level->Resolve<game::GameConfig>().GetMissionsData();
    ASSERT_NE(table, nullptr);
    const auto row = std::find_if(table->MissionsDatas.begin(), table->MissionsDatas.end(),
                                  [](const game::MissionData &r) { return r.MissionType == "BuildBuilding_X"; });
    ASSERT_NE(row, table->MissionsDatas.end());
    game::BuildingView *building =
        level->Resolve<game::IBuildingsController>().GetBuildingByBuildingDataId(row->ParamX);
    ASSERT_NE(building, nullptr) << row->ParamX;
    // The trigger is searched for in the children as well, so the test does not depend on which
    // object of the building carries it.
    const game::OcBuildTrigger *trigger = building->GetComponentInChildren<game::OcBuildTrigger>(true);
    ASSERT_NE(trigger, nullptr);
    // A precondition of the test: the first build row of the table must name a building whose site
    // is already open on a fresh level.
    ASSERT_TRUE(trigger->BuildTriggerZone()->GameObject().ActiveInHierarchy()) << "the first site is open";

    auto &mission = level->Resolve<game::MissionBuildBuildingX>();
    mission.SetMissionData(*row);
    mission.Initialize();
    RunFrames(2);
    const game::TargetIndicatorBase *marker = mission.Indicator();
    ASSERT_NE(marker, nullptr);
    // Two booleans are compared, so the check works both ways: a Tutorial row must give a
    // TargetIndicatorView, and a row with another arrow type must give a marker of another class.
    EXPECT_EQ(row->ArrowType == "Tutorial", dynamic_cast<const game::TargetIndicatorView *>(marker) != nullptr);
    // The marker does not hang on the zone directly. The chain is marker, root, zone, and the root
    // is named after the trigger's object: a trigger on "Site" would give
    // "TargetIndicatorRootFor_Site".
    const engine::Transform *root = marker->GetTransform().Parent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GameObject().Name(), "TargetIndicatorRootFor_" + trigger->GameObject().Name());
    EXPECT_EQ(root->Parent(), &trigger->BuildTriggerZone()->GetTransform());
    EXPECT_GT(marker->GetTransform().Position().y, trigger->BuildTriggerZone()->GetTransform().Position().y);
    ExpectNoError();
    mission.Dispose();
}

} // namespace
} // namespace shipped_test
