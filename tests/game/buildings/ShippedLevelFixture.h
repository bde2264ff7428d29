#pragma once
// The shipped main level under the real application and level scopes, run
// headless in-process as the program runs it: the kernel's frames with the
// scene, physics, navigation, tween and SDK phases, the services scene
// "game" loaded.

#include "app/AppScope.h"
#include "app/GameApp.h"
#include "app/ProjectContext.h"

#include "game/battle/IBattleController.h"
#include "game/buildings/IBuildingsController.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/core/composition/VexoltApp.h"
#include "game/core/save/DataCompressor.h"
#include "game/core/scenes/ISceneController.h"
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
#include "engine/nav/NavUpdateRunner.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenRunner.h"
#include "platform/DiskFileSystem.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace shipped_test {

// A shipped scene file as JSON; discarded (null) when it does not parse.
inline nlohmann::json SceneJson(const std::string &name) {
    std::ifstream file(std::string(CASTLE_CONTENT_DIR) + "/scenes/" + name + ".json");
    return nlohmann::json::parse(file, nullptr, false);
}

// The guid of each top-level object of the scene that `isWanted` picks, in file order.
inline std::vector<std::string> GuidsOf(const nlohmann::json &scene,
                                        const std::function<bool(const nlohmann::json &)> &isWanted) {
    std::vector<std::string> guids;
    for (const nlohmann::json &object : scene.value("objects", nlohmann::json::array())) {
        if (!isWanted(object))
            continue;
        std::string guid;
        for (const nlohmann::json &component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "MapGuid")
                guid = component["fields"].value("_guid", "");
        guids.push_back(guid);
    }
    return guids;
}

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
        for (auto &phase : phases)
            phase.Dispose();
        if (appScope) {
            kernel.RaiseQuit();
            engine::SceneContext::SetParentScope(nullptr);
            appScope->Dispose();
        }
        engine::AudioSource::SetDefaultService(nullptr);
        sdk::Vexolt::Reset({});
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    }

    // Writes a save whose main level and current level both hold `levelRecord`.
    void WriteLevelSave(const std::string &levelRecord) {
        const std::optional<std::string> file = game::DataCompressor::ZipStr2Str(
            R"({"LevelVo": )" + levelRecord + R"(, "LevelMainVo": )" + levelRecord + "}");
        ASSERT_TRUE(file.has_value());
        std::ofstream(dataDir / "gamedata", std::ios::binary) << *file;
    }
    // Composes the application scope and loads the services scene.
    void LoadGame() {
        services.dataDir = dataDir.string();
        services.preferences = std::make_unique<engine::MemoryPreferences>();
        services.files = std::make_unique<engine::DiskFileSystem>();
        services.network = std::make_unique<NoNetwork>();
        services.audio = std::make_unique<engine::NullAudioService>(kernel.GetTime());
        engine::AudioSource::SetDefaultService(services.audio.get()); // as the program does
        app::CreateSceneRuntime(services, contentDir);
        app::LoadSettingsAssets(services);
        appScope = std::make_unique<engine::Scope>("ProjectContext", kernel.RootScheduler());
        app::BindPlatform(*appScope, kernel, services);
        ASSERT_TRUE(app::InstallProjectContext(*appScope, services) && appScope->Build());
        ticker = std::make_unique<engine::ScopeTicker>(kernel, *appScope);
        engine::SceneManager &scenes = *services.scenes;
        const engine::Time &time = kernel.GetTime();
        auto add = [&](engine::FramePhase phase, int order, const char *name, std::function<void()> call) {
            phases.push_back(kernel.AddPhaseCallback(phase, order, name, std::move(call)));
        };
        add(engine::FramePhase::FixedUpdate, engine::PhaseOrder::kScene, "SceneManager",
            [&scenes, &time] { scenes.FixedUpdate(time.FixedDeltaTime()); });
        add(engine::FramePhase::FixedUpdate, engine::PhaseOrder::kScene + 1, "PhysicsSystem",
            [this] { services.physics->FixedStep(); });
        add(engine::FramePhase::Update, engine::PhaseOrder::kSchedulers - 1, "NavSystem", [this] {
            services.navigationRunner->WaitIdle(); // bakes land on the same frame on any load
            services.navigation->PumpCompletions();
        });
        add(engine::FramePhase::Update, engine::PhaseOrder::kScene, "SceneManager",
            [&scenes, &time] { scenes.Update(time.DeltaTime()); });
        add(engine::FramePhase::Update, engine::PhaseOrder::kScene + 1, "NavSystem",
            [this, &time] { services.navigation->Update(time.DeltaTime()); });
        add(engine::FramePhase::LateUpdate, engine::PhaseOrder::kScene, "SceneManager",
            [&scenes, &time] { scenes.LateUpdate(time.DeltaTime()); });
        add(engine::FramePhase::EndOfFrame, engine::PhaseOrder::kScene, "SceneManager",
            [&scenes] { scenes.EndOfFrame(); });
        add(engine::FramePhase::Update, engine::PhaseOrder::kTweens, "TweenRunner",
            [&time] { engine::TweenRunner::Main().Update(time.DeltaTime(), time.UnscaledDeltaTime()); });
        phases.push_back(app::DriveSdk(kernel));
        engine::SceneContext::SetParentScope(appScope.get());
        scenes.LoadScene("game", engine::LoadSceneMode::Single);
    }
    // Frames until `isReady` holds, at most `limit`; false when it never did.
    bool RunUntil(const std::function<bool()> &isReady, int limit = 120) {
        for (int frame = 0; frame < limit; ++frame) {
            kernel.RunFrame();
            if (isReady())
                return true;
        }
        return false;
    }
    // The level scope once the level's services have started: the scene
    // scope that resolves T; null before.
    template <class T> engine::Scope *LevelScopeWith() {
        for (engine::SceneContext *context : services.scenes->FindObjectsOfType<engine::SceneContext>(true)) {
            engine::Scope *scope = context->Container();
            if (scope != nullptr && scope->TryResolve<T>() != nullptr)
                return scope;
        }
        return nullptr;
    }
    // Loads the game and waits for the level scope that resolves T and for
    // its leader; the mesh bakes on a worker thread, so on the wall clock.
    template <class T> engine::Scope *StartLevelWith() {
        LoadGame();
        engine::Scope *scope = nullptr;
        EXPECT_TRUE(RunUntil([&] { return (scope = LevelScopeWith<T>()) != nullptr; }));
        if (scope == nullptr)
            return nullptr;
        auto &registry = scope->Resolve<game::ICharactersController>();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (registry.PlayerMain() == nullptr && std::chrono::steady_clock::now() < deadline) {
            kernel.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_NE(registry.PlayerMain(), nullptr) << "the level starts within a minute";
        RunFrames(2);
        return scope;
    }
    // The level scope that resolves T once its buildings stand and the level
    // is prepared (the camera introduction over), then `settleFrames` more.
    template <class T> engine::Scope *StartPreparedLevel(int settleFrames) {
        LoadGame();
        engine::Scope *level = nullptr;
        RunUntil([&] {
            level = LevelScopeWith<T>();
            return level != nullptr &&
                   level->Resolve<game::IBuildingsController>().GetBuildingByBuildingDataId("Castle") != nullptr;
        });
        if (level != nullptr) {
            auto &battle = level->Resolve<game::IBattleController>();
            EXPECT_TRUE(RunUntil([&] { return battle.IsLevelPrepareComplete(); }, 600)) << "the level never got ready";
        }
        RunFrames(settleFrames);
        return level;
    }
    void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame)
            kernel.RunFrame();
    }
    // The level scope of a loaded, prepared level with that scene name, or null after the deadline.
    engine::Scope *WaitForPrepared(const std::string &scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < deadline) {
            kernel.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine::Scope *scope = LevelScopeWith<game::IBattleController>();
            if (scope != nullptr && scope->Resolve<game::ISceneController>().GetLastLevelName() == scene &&
                scope->Resolve<game::IBattleController>().IsLevelPrepareComplete())
                return scope;
        }
        return nullptr;
    }
    void ExpectNoError() const {
        for (const engine::LogLine &line : log.Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }

    std::filesystem::path dataDir;
    std::string contentDir = CASTLE_CONTENT_DIR; // a test may run over a copy with levels of its own
    engine::LogCapture log;
    engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(1.0 / 60.0),
                          std::make_unique<engine::ManualUtcClock>()};
    app::PlatformServices services;
    std::unique_ptr<engine::Scope> appScope;
    std::unique_ptr<engine::ScopeTicker> ticker;
    std::vector<engine::PhaseHandle> phases;
};

} // namespace shipped_test
