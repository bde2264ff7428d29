/*
 * Composes the application scope in steps: SetUp prepares the SDK, the type registry and the
 * loaders; Compose binds the fixture's own members as services and runs the template's installers;
 * ComposeAndBuild also builds the scope. A test can stop after Compose to look at or change
 * bindings before the build. The services are bound by address, so TearDown disposes the scope
 * while they still exist. RunFrame moves SDK, kernel and scenes on together by one step.
 */
#pragma once
// The application scope built from the shipped template over the content
// folder, with in-memory platform services and an SDK that is not ready.

#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/UiSettings.h"
#include "game/core/composition/AppScopeTypes.h"
#include "game/core/composition/PersistentDataPath.h"
#include "game/core/composition/ProjectContextInstaller.h"
#include "game/core/composition/ProjectModalUiInstaller.h"
#include "game/core/services/INetworkReachability.h"
#include "game/ui_framework/UiFrameworkTypes.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioService.h"
#include "engine/di/Scope.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/files/MemoryFileSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"
#include "engine/net/IRestClient.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "platform/DirectoryContentFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace composition_test {

// Test files first, then the shipped content folder.
class OverlayContentFiles final : public engine::IContentFiles {
public:
    explicit OverlayContentFiles(const std::string &root) : _disk(root) {}
    void Add(std::string path, std::string text) {
        _added.insert(path);
        _memory.Add(std::move(path), std::move(text));
    }
    bool Exists(std::string_view path) override { return _memory.Exists(path) || _disk.Exists(path); }
    std::optional<std::string> Read(std::string_view path) override {
        // Tests for presence, not for content, so an added empty text still hides the file on
        // disk.
        if (auto text = _memory.Read(path))
            return text;
        return _disk.Read(path);
    }
    std::vector<std::string> List(std::string_view folder, bool recursive) override {
        // The union of both sources: a path present in both is listed once, and sorting makes the
        // order independent of its source.
        std::vector<std::string> all = _disk.List(folder, recursive);
        for (const std::string &path : _memory.List(folder, recursive)) {
            if (std::find(all.begin(), all.end(), path) == all.end())
                all.push_back(path);
        }
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    engine::MemoryContentFiles _memory;
    engine::DirectoryContentFiles _disk;
    std::set<std::string> _added;
};

class FakeNetwork final : public game::INetworkReachability {
public:
    bool IsReachable() const override { return true; }
};

// Sets the process default for sources made from content, for as long as it lives.
struct DefaultAudio {
    // The destructor sets null instead of the earlier default, so two of these must not overlap.
    explicit DefaultAudio(engine::IAudioService *service) { engine::AudioSource::SetDefaultService(service); }
    ~DefaultAudio() { engine::AudioSource::SetDefaultService(nullptr); }
};

class AppScopeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Composition may change the log filter, which outlives a test; TearDown puts this value
        // back.
        _savedFilter = engine::Log::GetFilter();
        sdk::OfflineSettings sdkSettings = sdk::Vexolt::DefaultSettings();
        // RunFrame gives the SDK one step per call, so it stays uninitialised in tests that run
        // far fewer than 1000 frames.
        sdkSettings.initFrames = 1000;
        sdk::Vexolt::Reset(sdkSettings).init({"abcdefg"});
        // Types and loaders come before Compose, which loads and instantiates a template made of
        // them.
        engine::RegisterUiTypes(types);
        engine::RegisterAnimTypes(types);
        engine::AudioSource::RegisterType(types);
        game::RegisterUiFrameworkTypes(types);
        game::RegisterAppScopeTypes(types);
        engine::AddAudioLoaders(resources);
        engine::AddUiLoaders(resources); // the loading views' sprites
        scenes.LoadBuildList();
    }
    void TearDown() override {
        // Disposed first, while the kernel, the scenes and the bound members are still alive.
        scope.Dispose();
        engine::Log::SetFilter(_savedFilter);
        // The SDK state is static, so it is reset for the next test.
        sdk::Vexolt::Reset({});
    }

    // Binds the platform, instantiates the template and runs both installers.
    void Compose() {
        // Each binding takes the address of a member; the scope does not own these objects.
        scope.Bind<engine::Kernel>().FromInstance(&kernel);
        scope.Bind<engine::Time>().FromInstance(&kernel.GetTime());
        scope.Bind<engine::IPreferences>().FromInstance(&prefs);
        scope.Bind<engine::IInput>().FromInstance(&input);
        scope.Bind<engine::IRestClient>().FromInstance(&rest);
        scope.Bind<engine::IFileSystem>().FromInstance(&files);
        scope.Bind<game::INetworkReachability>().FromInstance(&network);
        scope.Bind<game::PersistentDataPath>().FromInstance(&dataPath);
        scope.Bind<engine::TypeRegistry>().FromInstance(&types);
        scope.Bind<engine::Resources>().FromInstance(&resources);
        scope.Bind<engine::SceneManager>().FromInstance(&scenes);
        scenes.SetActiveScene(scenes.CreateScene("ProjectContext"));
        const auto *prefab = resources.Load<engine::Template>("Prefabs/ProjectContext");
        // A failed ASSERT leaves Compose only, with root or installer possibly still null, so
        // callers must check for fatal failures.
        ASSERT_NE(prefab, nullptr);
        root = scenes.Instantiate(*prefab);
        ASSERT_NE(root, nullptr);
        installer = root->GetComponent<game::ProjectContextInstaller>();
        ASSERT_NE(installer, nullptr);
        // Handed over before Install, so the installer has the fixture's assets when its bindings
        // run.
        installer->SetSettingsAssets(&uiSettings, &gameConfig, &adConfig);
        scope.Install(*installer);
        auto *modal = root->GetComponent<game::ProjectModalUiInstaller>();
        ASSERT_NE(modal, nullptr);
        scope.Install(*modal);
    }
    void ComposeAndBuild() {
        // Passes a fatal failure inside Compose on to this method, so a half-composed scope is
        // never built.
        ASSERT_NO_FATAL_FAILURE(Compose());
        ASSERT_TRUE(scope.Build());
    }
    void RunFrame() {
        // The kernel runs before the scenes, so both scene updates use the delta time of the
        // current frame.
        sdk::Vexolt::Offline().OnFrame();
        kernel.RunFrame();
        scenes.Update(kernel.GetTime().DeltaTime());
        scenes.LateUpdate(kernel.GetTime().DeltaTime());
        scenes.EndOfFrame();
    }
    // Needs a successful Compose: root is null before it.
    engine::SceneObject *Child(const std::string &path) const { return root->FindChild(path); }

    // Each frame is 1/60 s whatever the real time, so 60 calls of RunFrame make one second.
    engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(1.0 / 60.0),
                          std::make_unique<engine::ManualUtcClock>()};
    engine::NullAudioService audio{kernel.GetTime()};
    // Declared after audio and therefore destroyed before it, so the process default never points
    // at a dead service.
    DefaultAudio defaultAudio{&audio};
    // Before the scenes: the installer disposes the settings asset when its object goes.
    game::GameConfig gameConfig;
    game::AdConfig adConfig;
    game::UiSettings uiSettings;
    // These four build on each other: resources refers to content and types, scenes to resources.
    // Keep the order.
    OverlayContentFiles content{CASTLE_CONTENT_DIR};
    engine::TypeRegistry types;
    engine::Resources resources{content, types};
    engine::SceneManager scenes{resources};
    engine::MemoryPreferences prefs;
    engine::ScriptedInput input;
    engine::NullRestClient rest;
    engine::MemoryFileSystem files;
    game::PersistentDataPath dataPath{"/data"};
    FakeNetwork network;
    // Declared after the bound services, so it is also destroyed before them.
    engine::Scope scope{"ProjectContext", kernel.RootScheduler()};
    engine::SceneObject *root = nullptr;
    game::ProjectContextInstaller *installer = nullptr;

private:
    engine::LogFilter _savedFilter = engine::LogFilter::Release;
};

} // namespace composition_test
