#include "app/GameApp.h"

#include "app/AppScope.h"
#include "app/DataFolder.h"
#include "app/ProjectContext.h"
#include "app/SystemNetworkReachability.h"
#include "app/WindowStateEvents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioService.h"
#include "engine/di/SceneContext.h"
#include "engine/di/Scope.h"
#include "engine/di/ScopeTicker.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/composition/UIDevelopSceneInstaller.h"
#include "game/core/composition/VexoltApp.h"
#include "platform/CanvasPainter.h"
#include "platform/DiskFileSystem.h"
#include "platform/FilePreferences.h"
#include "platform/SceneRenderer.h"
#include "platform/SdlAudioService.h"
#include "platform/SdlInput.h"
#include "platform/SdlWindow.h"
#include "sdk/vexolt/Vexolt.h"
#include "sdk/vexolt/VexoltUI.h"

#include <fstream>
#include <sstream>

#include <imgui.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

namespace app {
namespace {

constexpr const char *kOwner = "GameApp";
constexpr double kHeadlessStep = 1.0 / 60.0;
// The run starts in the boot scene; it loads the main level itself.
constexpr const char *kBootScene = "game";

std::atomic<bool> gSignalled{false};

void OnSignal(int) {
    gSignalled = true;
}

// Sleeps out the rest of the frame when the game asks for a frame rate and
// vsync is off.
class FramePacer {
public:
    void Wait(int targetFrameRate) {
        if (targetFrameRate <= 0)
            return;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / targetFrameRate));
        _next += period;
        const auto now = std::chrono::steady_clock::now();
        if (_next < now - period)
            _next = now; // after a stall, don't rush to catch up
        if (_next > now)
            std::this_thread::sleep_until(_next);
    }

private:
    std::chrono::steady_clock::time_point _next = std::chrono::steady_clock::now();
};

// The SDK starts before anything else, with its state in the data folder.
void StartSdk(const std::string &dataDir) {
    sdk::OfflineSettings settings = sdk::Vexolt::DefaultSettings(dataDir);
    settings.ReadFile(settings.contentFolder + "/vexolt_offline.json");
    sdk::Vexolt::Reset(std::move(settings));
    game::VexoltApp::init();
}

std::unique_ptr<engine::IAudioService> OpenAudio(bool headless, const engine::Time &time) {
    if (!headless) {
        std::string error;
        if (auto audio = platform::SdlAudioService::Open(error))
            return audio;
        engine::Log::Error(kOwner, "no sound device, playing silently: " + error);
    }
    return std::make_unique<engine::NullAudioService>(time);
}

// Sources made from content find the service through this; it must not outlive the run.
class DefaultAudioGuard {
public:
    explicit DefaultAudioGuard(engine::IAudioService *service) { engine::AudioSource::SetDefaultService(service); }
    ~DefaultAudioGuard() { engine::AudioSource::SetDefaultService(nullptr); }
};

// The scripted joystick and taps of --input; a missing or broken file is
// logged and the run goes on without input.
std::unique_ptr<engine::InputScriptPlayer> LoadInputScript(const std::string &path) {
    if (path.empty())
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(kOwner, "cannot read input script " + path);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto script = engine::InputScript::Parse(text.str());
    if (!script) {
        engine::Log::Error(kOwner, "input script " + path + " is not usable; running without it");
        return nullptr;
    }
    return std::make_unique<engine::InputScriptPlayer>(std::move(*script));
}

engine::Joystick *FindJoystick(engine::SceneManager &scenes) {
    return scenes.FindObjectOfType<engine::Joystick>();
}

void DrawFrameCounter(const engine::Kernel &kernel) {
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::Begin("frame", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoBackground);
    ImGui::Text("frame %lld", static_cast<long long>(kernel.GetTime().FrameCount()));
    ImGui::End();
}

} // namespace

engine::PhaseHandle DriveSdk(engine::Kernel &kernel) {
    return kernel.AddPhaseCallback(engine::FramePhase::BeginFrame, 0, "Vexolt",
                                   [] { sdk::Vexolt::Offline().OnFrame(); });
}

GameApp::GameApp(AppOptions options) : _options(std::move(options)) {}

int GameApp::Run() {
    engine::Log::SetFilter(_options.verbose ? engine::LogFilter::Verbose : engine::LogFilter::Release);
    engine::Log::SetVerboseOverride(_options.verbose);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);

    const std::string dataDir = ResolveDataFolder(_options.dataDir);
    if (dataDir.empty()) {
        engine::Log::Error(kOwner, "no data folder: set --data-dir, XDG_DATA_HOME or HOME");
        return 1;
    }
    std::string error;
    if (!EnsureFolder(dataDir, error)) {
        engine::Log::Error(kOwner, error);
        return 1;
    }

    StartSdk(dataDir);

    std::unique_ptr<engine::ITimeSource> timeSource;
    if (_options.headless)
        timeSource = std::make_unique<engine::FixedStepTimeSource>(kHeadlessStep);
    else
        timeSource = std::make_unique<engine::RealTimeSource>();
    engine::Kernel kernel(std::move(timeSource), std::make_unique<engine::SystemUtcClock>());

    // The kernel outlives the scope: the application scope runs on its root scheduler.
    PlatformServices services;
    services.dataDir = dataDir;
    services.preferences = std::make_unique<engine::FilePreferences>(dataDir + "/prefs.json");
    services.files = std::make_unique<engine::DiskFileSystem>();
    services.network = std::make_unique<SystemNetworkReachability>();
    services.audio = OpenAudio(_options.headless, kernel.GetTime());
    DefaultAudioGuard audioGuard(services.audio.get());
    CreateSceneRuntime(services, CASTLE_CONTENT_DIR);
    LoadSettingsAssets(services);
    engine::Scope appScope("ProjectContext", kernel.RootScheduler());
    BindPlatform(appScope, kernel, services);
    if (!InstallProjectContext(appScope, services) || !appScope.Build()) {
        engine::Log::Error(kOwner, "cannot start: the application scope failed to build");
        appScope.Dispose();
        return 1;
    }
    sdk::VexoltUI::Create(*services.scenes);

    // The installer has set the frame settings the window follows.
    std::unique_ptr<platform::SdlWindow> window;
    if (!_options.headless) {
        platform::WindowSettings settings;
        settings.vsync = kernel.Settings().isVSyncOn;
        window = platform::SdlWindow::Open(settings, error);
        if (!window) {
            engine::Log::Error(kOwner, "cannot start: " + error);
            appScope.Dispose();
            return 1;
        }
    }
    std::unique_ptr<WindowStateEvents> windowState;
    std::unique_ptr<platform::SdlInput> sdlInput;
    std::unique_ptr<platform::SceneRenderer> renderer;
    std::unique_ptr<platform::CanvasPainter> painter;
    if (window) {
        windowState = std::make_unique<WindowStateEvents>(kernel);
        sdlInput = std::make_unique<platform::SdlInput>(window->Handle());
        window->SetInput(sdlInput.get());
        renderer = platform::SceneRenderer::Create(error);
        if (!renderer) {
            engine::Log::Error(kOwner, "cannot start: " + error);
            appScope.Dispose();
            return 1;
        }
        painter = std::make_unique<platform::CanvasPainter>(*services.content, *renderer);
        engine::Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
    }
    // Headless runs read the scripted input; windowed runs the player's.
    engine::ScriptedInput scriptedInput;
    std::unique_ptr<engine::InputScriptPlayer> inputScript = LoadInputScript(_options.inputScript);
    const engine::IInput *input = sdlInput ? static_cast<const engine::IInput *>(sdlInput.get()) : &scriptedInput;
    engine::ScopeTicker ticker(kernel, appScope);

    engine::SceneManager &scenes = *services.scenes;
    const engine::Time &time = kernel.GetTime();
    engine::PhaseHandle scenePhases[] = {
        kernel.AddPhaseCallback(engine::FramePhase::FixedUpdate, engine::PhaseOrder::kScene, "SceneManager",
                                [&] { scenes.FixedUpdate(time.FixedDeltaTime()); }),
        kernel.AddPhaseCallback(engine::FramePhase::FixedUpdate, engine::PhaseOrder::kScene + 1, "PhysicsSystem",
                                [&] { services.physics->FixedStep(); }),
        // Finished navigation bakes swap in before anything reads the mesh this frame.
        kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kSchedulers - 1, "NavSystem",
                                [&] { services.navigation->PumpCompletions(); }),
        kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kScene, "SceneManager",
                                [&] { scenes.Update(time.DeltaTime()); }),
        // After the scene's update, so transforms moved by code this frame are seen.
        kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kScene + 1, "NavSystem",
                                [&] { services.navigation->Update(time.DeltaTime()); }),
        kernel.AddPhaseCallback(engine::FramePhase::LateUpdate, engine::PhaseOrder::kScene, "SceneManager",
                                [&] { scenes.LateUpdate(time.DeltaTime()); }),
        kernel.AddPhaseCallback(engine::FramePhase::EndOfFrame, engine::PhaseOrder::kScene, "SceneManager",
                                [&] { scenes.EndOfFrame(); }),
    };

    // Pointer events reach the canvases before the scene's components update.
    engine::UiEventSystem uiEvents(scenes, input);
    auto uiPhase =
        kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kScene - 1, "UiEventSystem", [&] {
            if (inputScript) {
                scriptedInput.NextFrame();
                engine::Joystick *stick = FindJoystick(scenes);
                inputScript->ApplyFrame(static_cast<int>(time.FrameCount()), scriptedInput,
                                        stick ? stick->Geometry() : std::nullopt);
            }
            uiEvents.Update();
        });

    engine::PhaseHandle sdkPhase = DriveSdk(kernel);

    // The UI development entry replaces the boot scene; its scope is built once the scene is in.
    std::unique_ptr<engine::Scope> uiDevelopScope;
    std::shared_ptr<engine::SceneLoadOperation> uiDevelopLoad;
    // Scene containers build their scopes under the application scope.
    engine::SceneContext::SetParentScope(&appScope);
    std::shared_ptr<engine::SceneLoadOperation> bootLoad;
    if (!_options.uiDevelop)
        bootLoad = scenes.LoadScene(kBootScene, engine::LoadSceneMode::Single);
    if (_options.uiDevelop) {
        uiDevelopLoad = scenes.LoadScene(game::UIDevelopSceneInstaller::SceneName, engine::LoadSceneMode::Additive);
        uiDevelopLoad->Completed().Subscribe(
            [&](engine::SceneLoadOperation &) { uiDevelopScope = BuildUiDevelopScope(appScope, services); });
    }

    engine::TweenRunner &tweens = engine::TweenRunner::Main();
    auto tweenPhase = kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kTweens, "TweenRunner",
                                              [&] { tweens.Update(time.DeltaTime(), time.UnscaledDeltaTime()); });

    FramePacer pacer;
    long long frames = 0;
    while (true) {
        if (gSignalled)
            kernel.RequestQuit();
        if (_options.frames && frames >= *_options.frames)
            kernel.RequestQuit();
        if (window && !window->PumpEvents())
            kernel.RequestQuit();
        if (kernel.IsQuitRequested())
            break;

        kernel.RunFrame();
        ++frames;
        if (window) {
            const int width = window->DrawableWidth();
            const int height = window->DrawableHeight();
            if (engine::Screen::Width() != width || engine::Screen::Height() != height)
                engine::Screen::SetSize(width, height);
            auto items = engine::UiDrawList::Build(uiEvents.Canvases());
            painter->PrepareFonts(items); // the font atlas is locked inside the frame
            window->BeginFrame();
            renderer->Render(scenes, width, height, time.DeltaTime());
            painter->Paint(items, scenes, width, height);
            if (_options.verbose)
                DrawFrameCounter(kernel);
            window->EndFrame();
            const bool isLast = _options.frames && frames >= *_options.frames;
            if (isLast && !_options.screenshot.empty())
                window->SaveScreenshot(_options.screenshot);
            window->Present();
            if (!kernel.Settings().isVSyncOn)
                pacer.Wait(kernel.Settings().targetFrameRate);
        }
    }
    kernel.RaiseQuit();
    engine::SceneContext::SetParentScope(nullptr);
    if (uiDevelopScope)
        uiDevelopScope->Dispose();
    appScope.Dispose();
    std::printf("castle: quit after %lld frames\n", frames);
    return 0;
}

} // namespace app
