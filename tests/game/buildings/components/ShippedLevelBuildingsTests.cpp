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
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/SceneManager.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"
#include "game/core/signals/LevelSignals.h"
#include "platform/DiskFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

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

    // The program's scopes over the shipped content, with the boot scene loading.
    void Boot() {
        services.dataDir = dataDir.string();
        services.preferences = std::make_unique<engine::MemoryPreferences>();
        services.files = std::make_unique<engine::DiskFileSystem>();
        services.network = std::make_unique<NoNetwork>();
        services.audio = std::make_unique<engine::NullAudioService>(kernel.GetTime());
        engine::AudioSource::SetDefaultService(services.audio.get()); // as the program does
        app::CreateSceneRuntime(services, CASTLE_CONTENT_DIR);
        app::LoadSettingsAssets(services);
        app::BindPlatform(appScope, kernel, services);
        ASSERT_TRUE(app::InstallProjectContext(appScope, services) && appScope.Build());
        ticker = std::make_unique<engine::ScopeTicker>(kernel, appScope);
        engine::SceneManager &scenes = *services.scenes;
        const engine::Time &time = kernel.GetTime();
        phases = {
            kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kSchedulers - 1, "NavSystem",
                                    [this] { services.navigation->PumpCompletions(); }),
            kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kScene, "SceneManager",
                                    [&scenes, &time] { scenes.Update(time.DeltaTime()); }),
            kernel.AddPhaseCallback(engine::FramePhase::LateUpdate, engine::PhaseOrder::kScene, "SceneManager",
                                    [&scenes, &time] { scenes.LateUpdate(time.DeltaTime()); }),
            kernel.AddPhaseCallback(engine::FramePhase::EndOfFrame, engine::PhaseOrder::kScene, "SceneManager",
                                    [&scenes] { scenes.EndOfFrame(); }),
            kernel.AddPhaseCallback(
                engine::FramePhase::Update, engine::PhaseOrder::kTweens, "TweenRunner",
                [&time] { engine::TweenRunner::Main().Update(time.DeltaTime(), time.UnscaledDeltaTime()); }),
            app::DriveSdk(kernel),
        };
        engine::SceneContext::SetParentScope(&appScope);
        scenes.LoadScene("game", engine::LoadSceneMode::Single);
    }
    void Shutdown() {
        for (auto &phase : phases)
            phase.Dispose();
        kernel.RaiseQuit();
        engine::SceneContext::SetParentScope(nullptr);
        appScope.Dispose();
        engine::AudioSource::SetDefaultService(nullptr);
    }
    void ExpectNoError() const {
        for (const engine::LogLine &line : log.Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }

    engine::LogCapture log;
    engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(1.0 / 60.0),
                          std::make_unique<engine::ManualUtcClock>()};
    app::PlatformServices services;
    engine::Scope appScope{"ProjectContext", kernel.RootScheduler()};
    std::unique_ptr<engine::ScopeTicker> ticker;
    std::vector<engine::PhaseHandle> phases;
};

TEST_F(ShippedLevel, BothBuildingsGetTheirEntityRecordAndGuidWithoutAnError) {
    Boot();
    engine::SceneManager &scenes = *services.scenes;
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
        EXPECT_EQ(building->Guid(), mapGuid->Guid());
        ASSERT_NE(building->LevelView(), nullptr);
        EXPECT_EQ(building->LevelView()->LevelsCount(), 2) << "a site and a building";
    }
    EXPECT_EQ(byDefinition.count("Castle"), 1u);
    EXPECT_EQ(byDefinition.count("Sawmill"), 1u);
    ExpectNoError();
    Shutdown();
}

// A new profile: the castle is built at level 1 and the sawmill, which needs
// it, unlocked; the level starts once its mesh is built.
TEST_F(ShippedLevel, MainLevelStartsAfterItsMeshWithTheCastleBuilt) {
    Boot();
    engine::SceneManager &scenes = *services.scenes;
    engine::CompositeDisposable taps;
    std::vector<std::string> journal;
    std::set<engine::SignalBus *> tapped; // each scene scope's bus, once
    // The mesh bakes on a worker thread: wait on the wall clock, not a frame count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::count(journal.begin(), journal.end(), "start") == 0 && std::chrono::steady_clock::now() < deadline) {
        kernel.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (engine::SceneContext *context : scenes.FindObjectsOfType<engine::SceneContext>(true)) {
            engine::Scope *level = context->Container();
            auto *bus = level != nullptr ? level->TryResolve<engine::SignalBus>() : nullptr;
            if (bus == nullptr || !bus->IsDeclared<game::SignalLevelStart>() || !tapped.insert(bus).second)
                continue;
            bus->GetStream<game::SignalLevelStart>()
                .Subscribe([&] {
                    journal.push_back("start");
                    for (engine::NavSurface *surface : scenes.FindObjectsOfType<engine::NavSurface>(true))
                        journal.push_back(surface->HasData() ? "mesh built" : "mesh missing");
                })
                .AddTo(taps);
        }
    }
    ASSERT_FALSE(tapped.empty()) << "no level scope";
    ASSERT_EQ(std::count(journal.begin(), journal.end(), "start"), 1) << "SignalLevelStart within a minute";
    EXPECT_GE(journal.size(), 2u) << "the level has a navigation surface";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "mesh missing"), 0) << "the mesh is built before the start";

    std::map<std::string, game::BuildingView *> byDefinition;
    for (game::BuildingView *building : scenes.FindObjectsOfType<game::BuildingView>(true))
        byDefinition[building->BuildingData()->Id()] = building;
    ASSERT_EQ(byDefinition.size(), 2u);
    EXPECT_EQ(byDefinition["Castle"]->Level(), 1);
    EXPECT_TRUE(byDefinition["Castle"]->IsActive());
    EXPECT_FALSE(byDefinition["Sawmill"]->IsLocked());
    EXPECT_EQ(byDefinition["Sawmill"]->Level(), 0);
    ExpectNoError();
    taps.Dispose();
    Shutdown();
}

} // namespace
