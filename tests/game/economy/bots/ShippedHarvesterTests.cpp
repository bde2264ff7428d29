// The shipped main level with the Keep built: its harvester appears, cuts
// the grove's wood into its stack, carries it to the Keep's pile, and shows
// its markers when the pile is full or nothing is left to harvest.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/StockZone.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/signals/LevelSignals.h"
#include "game/economy/bots/CcResourceHarvest.h"
#include "game/economy/bots/OcProductionResourcesBot.h"
#include "game/economy/bots/OcSetBotAllowedResourcesFromBuildingLevel.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/signals/SignalBus.h"

#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace shipped_test {
namespace {

// The Keep, and the sawmill and quarry it requires, built at level 1 (the level file's guids).
constexpr const char *kBuiltLevel1 = R"({"Version": 4, "BuildingVo": {
    "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913": {"Level": 1, "IsDestroy": false, "ShouldTransfer": true},
    "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258": {"Level": 1, "IsDestroy": false, "ShouldTransfer": false},
    "ce154f5f-c30b-387c-4a06-5f024c9e9735": {"Level": 1, "IsDestroy": false, "ShouldTransfer": false},
    "fe1b1434-3b10-6980-550c-aef9618a9261": {"Level": 1, "IsDestroy": false, "ShouldTransfer": false}}})";

class ShippedHarvester : public ShippedLevel {
protected:
    void SetUp() override {
        ShippedLevel::SetUp();
        // The save has to be on disk before LoadGame runs, so it is written here and the level is
        // loaded later, from StartWithHarvester.
        WriteLevelSave(kBuiltLevel1);
    }
    // Loads the level and runs until the Keep's harvester is delivered.
    void StartWithHarvester() {
        // The ASSERT lines below leave only this helper, not the test that calls it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE; without that, a failed start would
        // go on to use null pointers.
        LoadGame();
        // The bots walk and the trees take hits: the program's agent and physics steps too.
        const engine::Time &time = kernel.GetTime();
        // The callbacks capture this and a reference to the kernel's time, so the returned handles
        // are kept in phases for as long as the fixture needs them. Reading DeltaTime inside the
        // lambda gives the value of the running frame, not of the moment of registration.
        phases.push_back(kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kScene + 1,
                                                 "NavSystem",
                                                 [this, &time] { services.navigation->Update(time.DeltaTime()); }));
        phases.push_back(
            kernel.AddPhaseCallback(engine::FramePhase::FixedUpdate, engine::PhaseOrder::kScene, "SceneManager",
                                    [this, &time] { services.scenes->FixedUpdate(time.FixedDeltaTime()); }));
        phases.push_back(kernel.AddPhaseCallback(engine::FramePhase::FixedUpdate, engine::PhaseOrder::kScene + 1,
                                                 "PhysicsSystem", [this] { services.physics->FixedStep(); }));
        // The mesh bakes on a worker thread: wait on the wall clock, not a frame count.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The loop has two exits: the Keep has a bot, or 60 seconds have passed. A timeout is not
        // reported here; it shows up in the assertions after the loop.
        while (std::chrono::steady_clock::now() < deadline) {
            kernel.RunFrame();
            // The search repeats on later frames until the Keep is found, and then stops, so the
            // pointer stays the same while the loop waits for the bot.
            if (keep == nullptr) {
                // The type alone does not single out the Keep, so the object's name decides. A
                // component with another name leaves the pointer as it was.
                for (auto *found : services.scenes->FindObjectsOfType<game::OcProductionResourcesBot>(true))
                    keep = found->ObjectName() == "Building_Keep" ? found : keep;
            }
            if (keep != nullptr && !keep->GetBots().empty())
                break;
            // The short sleep gives the worker thread time to bake; without it this loop would
            // spin through frames at full speed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(keep, nullptr);
        ASSERT_EQ(keep->GetBots().size(), 1u) << "one harvester for the Keep";
        bot = keep->GetBots().front().Get();
        harvest = bot->GetComponent<game::CcResourceHarvest>();
        ASSERT_NE(harvest, nullptr);
        pile = keep->CollectionZone()->StockZone()->stockFormation.Get();
        ASSERT_NE(pile, nullptr);
    }
    // The count is cast to int so that it can be compared with signed amounts without a sign
    // warning.
    int Piled() const { return static_cast<int>(pile->lootAnimations.size()); }

    // None of these four pointers owns its object. They are null until StartWithHarvester has
    // succeeded.
    game::OcProductionResourcesBot *keep = nullptr;
    game::CharacterView *bot = nullptr;
    game::CcResourceHarvest *harvest = nullptr;
    game::StockFormation *pile = nullptr;
};

// The test samples the running game once a frame and judges the samples after the loop. It ends at
// the first frame with the storage marker, so the pile is measured while it is full.
TEST_F(ShippedHarvester, TheKeepsHarvesterFillsItsStackAndUnloadsIntoTheKeepsPile) {
    ASSERT_NO_FATAL_FAILURE(StartWithHarvester());
    EXPECT_EQ(harvest->CollectionZone(), keep->CollectionZone());
    ASSERT_NE(harvest->AllowedResources(), nullptr);
    EXPECT_EQ(*harvest->AllowedResources(), std::vector<std::string>{"Wood"}) << "the keeps table's level 1";

    std::set<std::string> struck;
    size_t mostCarried = 0;
    int firstUnloadFrame = -1;
    int storageShownFrame = -1;
    // 60 * 60 is 3600 frames, one minute at 60 frames a second. The loop stops early once
    // storageShownFrame is no longer -1.
    for (int frame = 0; frame < 60 * 60 && storageShownFrame < 0; ++frame) {
        kernel.RunFrame();
        // The blackboard entry is null while no target is chosen, so such frames add nothing. The
        // set keeps one entry per currency, however often it is struck.
        if (game::CollectedResource *target = bot->Blackboard()->Get<game::CollectedResource *>("ResourceObject"))
            struck.insert(target->CollectedCurrency()->Id());
        // The stack shrinks again on unloading, so the highest size seen is kept rather than the
        // last one.
        mostCarried = std::max(mostCarried, bot->Stack().size());
        if (firstUnloadFrame < 0 && Piled() > 0)
            firstUnloadFrame = frame;
        if (harvest->UiStorageErrorView()->IsShow())
            storageShownFrame = frame;
    }
    EXPECT_EQ(struck, std::set<std::string>{"Wood"}) << "only the allowed currency is a target";
    EXPECT_EQ(static_cast<int32_t>(mostCarried), bot->MaxStack()) << "the stack fills before the walk";
    EXPECT_GE(firstUnloadFrame, 0) << "the harvester unloads into the Keep's pile within a minute";
    EXPECT_LT(firstUnloadFrame, 30 * 60) << "a stack fills and unloads well within 30 s";
    ASSERT_GE(storageShownFrame, 0) << "a full pile shows the storage marker";
    // The marker must coincide with a pile at exactly the level 1 limit, neither short of it nor
    // above it.
    EXPECT_EQ(Piled(), keep->CollectionZone()->MaxResourceAmount(1));
    EXPECT_FALSE(harvest->UiStockErrorView()->IsShow());
    ExpectNoError();
}

TEST_F(ShippedHarvester, NothingToHarvestShowsTheStockMarker) {
    ASSERT_NO_FATAL_FAILURE(StartWithHarvester());
    // No collectable of the grove yields meat: the harvester has nothing to do.
    auto *allowed = keep->GetComponent<game::OcSetBotAllowedResourcesFromBuildingLevel>();
    // The list is overwritten in place through the pointer it hands out, so a missing component
    // has to end the test here.
    ASSERT_NE(allowed, nullptr);
    *allowed->AllowedResources() = {"Meat"};
    bool isShown = false;
    // 180 frames, three seconds at 60 frames a second, are allowed for the marker to appear.
    for (int frame = 0; frame < 3 * 60 && !isShown; ++frame) {
        kernel.RunFrame();
        isShown = harvest->UiStockErrorView()->IsShow();
    }
    EXPECT_TRUE(isShown);
    // Checking the target as well shows that the marker does not appear beside a target that is
    // still being worked on.
    EXPECT_EQ(bot->Blackboard()->Get<game::CollectedResource *>("ResourceObject"), nullptr);
    EXPECT_FALSE(harvest->UiStorageErrorView()->IsShow());
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
