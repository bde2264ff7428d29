// The shipped main level under the real application and level scopes, run
// headless in-process as the program runs it: its buildings are injected
// and each gets its entity, its view record and its guid, with no error.

#include "app/AppScope.h"
#include "app/GameApp.h"
#include "app/ProjectContext.h"

#include "game/battle/MapGuid.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/composition/VexoltApp.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/services/INetworkReachability.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioService.h"
#include "engine/di/SceneContext.h"
#include "engine/di/Scope.h"
#include "engine/di/ScopeTicker.h"
#include "engine/files/IFileSystem.h"
#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/TimeSource.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenRunner.h"
#include "platform/DiskFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace {

class NoNetwork final : public game::INetworkReachability {
public:
    bool IsReachable() const override { return false; }
};

class ShippedLevel : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir =
            std::filesystem::temp_directory_path() / ("castle-buildings-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dataDir);
        sdk::OfflineSettings settings = sdk::Vexolt::DefaultSettings(dataDir.string());
        settings.initFrames = 0;
        sdk::Vexolt::Reset(std::move(settings));
        game::VexoltApp::init();
    }
    void TearDown() override {
        sdk::Vexolt::Reset({});
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    }

    std::filesystem::path dataDir;
};

TEST_F(ShippedLevel, BothBuildingsGetTheirEntityRecordAndGuidWithoutAnError) {
    engine::LogCapture log;
    engine::Kernel kernel(std::make_unique<engine::FixedStepTimeSource>(1.0 / 60.0),
                          std::make_unique<engine::ManualUtcClock>());
    app::PlatformServices services;
    services.dataDir = dataDir.string();
    services.preferences = std::make_unique<engine::MemoryPreferences>();
    services.files = std::make_unique<engine::DiskFileSystem>();
    services.network = std::make_unique<NoNetwork>();
    services.audio = std::make_unique<engine::NullAudioService>(kernel.GetTime());
    engine::AudioSource::SetDefaultService(services.audio.get()); // as the program does
    app::CreateSceneRuntime(services, CASTLE_CONTENT_DIR);
    app::LoadSettingsAssets(services);
    engine::Scope appScope("ProjectContext", kernel.RootScheduler());
    app::BindPlatform(appScope, kernel, services);
    ASSERT_TRUE(app::InstallProjectContext(appScope, services) && appScope.Build());
    engine::ScopeTicker ticker(kernel, appScope);
    engine::SceneManager &scenes = *services.scenes;
    const engine::Time &time = kernel.GetTime();
    engine::PhaseHandle phases[] = {
        kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kSchedulers - 1, "NavSystem",
                                [&] { services.navigation->PumpCompletions(); }),
        kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kScene, "SceneManager",
                                [&] { scenes.Update(time.DeltaTime()); }),
        kernel.AddPhaseCallback(engine::FramePhase::LateUpdate, engine::PhaseOrder::kScene, "SceneManager",
                                [&] { scenes.LateUpdate(time.DeltaTime()); }),
        kernel.AddPhaseCallback(engine::FramePhase::EndOfFrame, engine::PhaseOrder::kScene, "SceneManager",
                                [&] { scenes.EndOfFrame(); }),
        kernel.AddPhaseCallback(
            engine::FramePhase::Update, engine::PhaseOrder::kTweens, "TweenRunner",
            [&] { engine::TweenRunner::Main().Update(time.DeltaTime(), time.UnscaledDeltaTime()); }),
        app::DriveSdk(kernel),
    };
    engine::SceneContext::SetParentScope(&appScope);
    scenes.LoadScene("game", engine::LoadSceneMode::Single);

    std::vector<game::BuildingView *> buildings;
    for (int frame = 0; frame < 120; ++frame) {
        kernel.RunFrame();
        buildings = scenes.FindObjectsOfType<game::BuildingView>(true);
        if (buildings.size() == 2 && buildings[0]->Entity() != nullptr && buildings[1]->Entity() != nullptr)
            break;
    }
    for (int frame = 0; frame < 30; ++frame)
        kernel.RunFrame(); // what follows the injection must not log an error either

    ASSERT_EQ(buildings.size(), 2u);
    std::map<std::string, game::BuildingView *> byDefinition;
    for (game::BuildingView *building : buildings) {
        ASSERT_NE(building->BuildingData(), nullptr) << building->Name();
        byDefinition[building->BuildingData()->Id()] = building;
        game::GameEntity *entity = building->Entity();
        ASSERT_NE(entity, nullptr) << building->Name();
        ASSERT_TRUE(entity->hasBuildingView());
        EXPECT_EQ(entity->buildingView().BuildingView.Get(), building);
        const auto *mapGuid = building->GetComponent<game::MapGuid>();
        ASSERT_NE(mapGuid, nullptr);
        EXPECT_FALSE(building->Guid().empty());
        EXPECT_EQ(building->Guid(), mapGuid->Guid);
        ASSERT_NE(building->LevelView(), nullptr);
        EXPECT_EQ(building->LevelView()->LevelsCount(), 2) << "a site and a building";
    }
    EXPECT_EQ(byDefinition.count("Castle"), 1u);
    EXPECT_EQ(byDefinition.count("Sawmill"), 1u);
    for (const engine::LogLine &line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

    for (auto &phase : phases)
        phase.Dispose();
    kernel.RaiseQuit();
    engine::SceneContext::SetParentScope(nullptr);
    appScope.Dispose();
    engine::AudioSource::SetDefaultService(nullptr);
}

} // namespace
