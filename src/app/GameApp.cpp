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
#include "engine/nav/NavUpdateRunner.h"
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
#include "platform/net/CurlRestClient.h"
#include "sdk/store/Store.h"
#include "sdk/vexolt/Vexolt.h"
#include "sdk/vexolt/VexoltUI.h"

#include <fstream>
#include <sstream>

#include <imgui.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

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

// The SDK starts before anything else, with its state in the data folder;
// so does the store, which the data folder's script may set up for a test.
void StartSdk(const std::string &dataDir) {
    sdk::OfflineSettings settings = sdk::Vexolt::DefaultSettings(dataDir);
    settings.ReadFile(settings.contentFolder + "/vexolt_offline.json");
    sdk::Vexolt::Reset(std::move(settings));
    sdk::LocalStoreSettings store = sdk::Store::DefaultSettings(dataDir);
    store.script.ReadFile(dataDir + "/" + sdk::StoreScript::kFileName);
    sdk::Store::Reset(std::move(store));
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

// One run of the program, from the data folder to the last frame. Members are
// declared in the order they are made, so they go in reverse: the painter and
// renderer before the window's GL context, the scene runtime before the kernel.
class Session {
public:
    Session(const AppOptions &options, const FrameObserver &afterFrame) : _options(options), _afterFrame(afterFrame) {}

    int Run();

private:
    // Start-up steps, in order; each says why it failed in `error`.
    bool Start(std::string &error);
    bool PrepareDataFolder(std::string &error);
    void StartKernel();
    bool BuildApplicationScope(std::string &error);
    bool OpenWindow(std::string &error);
    void AddFramePhases();
    void AddScenePhases();
    void LoadFirstScene();

    // The frame loop; returns the frames run.
    long long RunFrames();
    bool ShouldQuit(long long frames);
    bool IsLastFrame(long long frames) const { return _options.frames && frames >= *_options.frames; }
    // Headless runs and replays step a fixed time per frame.
    bool IsFixedStep() const { return _options.headless || _inputScript != nullptr; }
    void ApplyScriptedInput();
    void DrawFrame(bool isLast);

    void Stop();

    const AppOptions &_options;
    const FrameObserver &_afterFrame;
    std::string _dataDir;
    std::unique_ptr<engine::InputScriptPlayer> _inputScript;
    // The kernel outlives the scope: the application scope runs on its root scheduler.
    std::unique_ptr<engine::Kernel> _kernel;
    PlatformServices _services;
    std::optional<DefaultAudioGuard> _audioGuard;
    std::unique_ptr<engine::Scope> _appScope;
    std::unique_ptr<platform::SdlWindow> _window;
    std::unique_ptr<WindowStateEvents> _windowState;
    std::unique_ptr<platform::SdlInput> _sdlInput;
    std::unique_ptr<platform::SceneRenderer> _renderer;
    std::unique_ptr<platform::CanvasPainter> _painter;
    engine::ScriptedInput _scriptedInput;
    std::unique_ptr<engine::ScopeTicker> _ticker;
    std::unique_ptr<engine::UiEventSystem> _uiEvents;
    std::vector<engine::PhaseHandle> _phases;
    // The UI development entry replaces the boot scene; its scope is built once the scene is in.
    std::unique_ptr<engine::Scope> _uiDevelopScope;
    std::shared_ptr<engine::SceneLoadOperation> _firstLoad;
    FramePacer _pacer;
};

int Session::Run() {
    engine::Log::SetFilter(_options.verbose ? engine::LogFilter::Verbose : engine::LogFilter::Release);
    engine::Log::SetVerboseOverride(_options.verbose);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A closed terminal quits like SIGTERM, so a pending save is still written.
    std::signal(SIGHUP, OnSignal);

    std::string error;
    if (!Start(error)) {
        engine::Log::Error(kOwner, "cannot start: " + error);
        if (_appScope)
            _appScope->Dispose();
        return 1;
    }
    const long long frames = RunFrames();
    Stop();
    std::printf("castle: quit after %lld frames\n", frames);
    return 0;
}

bool Session::Start(std::string &error) {
    if (!PrepareDataFolder(error))
        return false;
    StartSdk(_dataDir);
    StartKernel();
    if (!BuildApplicationScope(error))
        return false;
    if (!_options.headless && !OpenWindow(error))
        return false;
    AddFramePhases();
    LoadFirstScene();
    return true;
}

bool Session::PrepareDataFolder(std::string &error) {
    _dataDir = ResolveDataFolder(_options.dataDir);
    if (_dataDir.empty()) {
        error = "no data folder: set --data-dir, XDG_DATA_HOME or HOME";
        return false;
    }
    return EnsureFolder(_dataDir, error);
}

void Session::StartKernel() {
    // A replay runs at the headless step in a window too, so frame N sees the
    // same input and the same game time however long the frames take to draw.
    _inputScript = LoadInputScript(_options.inputScript);
    std::unique_ptr<engine::ITimeSource> timeSource;
    if (IsFixedStep())
        timeSource = std::make_unique<engine::FixedStepTimeSource>(kHeadlessStep);
    else
        timeSource = std::make_unique<engine::RealTimeSource>();
    _kernel = std::make_unique<engine::Kernel>(std::move(timeSource), std::make_unique<engine::SystemUtcClock>());
}

bool Session::BuildApplicationScope(std::string &error) {
    _services.dataDir = _dataDir;
    _services.preferences = std::make_unique<engine::FilePreferences>(_dataDir + "/prefs.json");
    _services.files = std::make_unique<engine::DiskFileSystem>();
    _services.network = std::make_unique<SystemNetworkReachability>();
    _services.isDebugVersion = _options.debug;
    // The debug-save store is the only thing that speaks to a server, and only in a debug run.
    if (_options.debug)
        _services.restClient = std::make_unique<platform::CurlRestClient>(_kernel->RootScheduler());
    _services.audio = OpenAudio(_options.headless, _kernel->GetTime());
    _audioGuard.emplace(_services.audio.get());
    CreateSceneRuntime(_services, CASTLE_CONTENT_DIR);
    LoadSettingsAssets(_services);
    _appScope = std::make_unique<engine::Scope>("ProjectContext", _kernel->RootScheduler());
    BindPlatform(*_appScope, *_kernel, _services);
    if (!InstallProjectContext(*_appScope, _services) || !_appScope->Build()) {
        error = "the application scope failed to build";
        return false;
    }
    sdk::VexoltUI::Create(*_services.scenes);
    return true;
}

// Follows the frame settings the application scope's installer has set.
bool Session::OpenWindow(std::string &error) {
    platform::WindowSettings settings;
    settings.vsync = _kernel->Settings().isVSyncOn;
    _window = platform::SdlWindow::Open(settings, error);
    if (!_window)
        return false;
    _windowState = std::make_unique<WindowStateEvents>(*_kernel);
    // During a replay the player's touches and keys stay out of the game.
    if (!_inputScript) {
        _sdlInput = std::make_unique<platform::SdlInput>(_window->Handle());
        _window->SetInput(_sdlInput.get());
    }
    _renderer = platform::SceneRenderer::Create(error);
    if (!_renderer)
        return false;
    _painter = std::make_unique<platform::CanvasPainter>(*_services.content, *_renderer);
    engine::Screen::SetSize(_window->DrawableWidth(), _window->DrawableHeight());
    return true;
}

void Session::AddFramePhases() {
    _ticker = std::make_unique<engine::ScopeTicker>(*_kernel, *_appScope);
    AddScenePhases();

    // The player's input in a window; the script's, or none, otherwise.
    const engine::IInput *input = _sdlInput ? static_cast<const engine::IInput *>(_sdlInput.get()) : &_scriptedInput;
    _services.input.SetTarget(input);
    _uiEvents = std::make_unique<engine::UiEventSystem>(*_services.scenes, input);
    // Pointer events reach the canvases before the scene's components update.
    _phases.push_back(
        _kernel->AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kScene - 1, "UiEventSystem", [this] {
            ApplyScriptedInput();
            _uiEvents->Update();
        }));
    _phases.push_back(DriveSdk(*_kernel));
}

void Session::AddScenePhases() {
    engine::Kernel &kernel = *_kernel;
    auto add = [&](engine::FramePhase phase, int order, const char *owner, std::function<void()> callback) {
        _phases.push_back(kernel.AddPhaseCallback(phase, order, owner, std::move(callback)));
    };
    engine::SceneManager &scenes = *_services.scenes;
    engine::NavSystem &navigation = *_services.navigation;
    const engine::Time &time = kernel.GetTime();
    add(engine::FramePhase::FixedUpdate, engine::PhaseOrder::kScene, "SceneManager",
        [&scenes, &time] { scenes.FixedUpdate(time.FixedDeltaTime()); });
    add(engine::FramePhase::FixedUpdate, engine::PhaseOrder::kScene + 1, "PhysicsSystem",
        [&physics = *_services.physics] { physics.FixedStep(); });
    // Finished navigation bakes swap in before anything reads the mesh this
    // frame. At the fixed step (headless, replays) a bake asked for in one
    // frame always lands in the next, so a script plays the same on any load.
    engine::ThreadedNavUpdateRunner *runner = IsFixedStep() ? _services.navigationRunner : nullptr;
    add(engine::FramePhase::Update, engine::PhaseOrder::kSchedulers - 1, "NavSystem", [&navigation, runner] {
        if (runner != nullptr)
            runner->WaitIdle();
        navigation.PumpCompletions();
    });
    add(engine::FramePhase::Update, engine::PhaseOrder::kScene, "SceneManager",
        [&scenes, &time] { scenes.Update(time.DeltaTime()); });
    // After the scene's update, so transforms moved by code this frame are seen.
    add(engine::FramePhase::Update, engine::PhaseOrder::kScene + 1, "NavSystem",
        [&navigation, &time] { navigation.Update(time.DeltaTime()); });
    add(engine::FramePhase::LateUpdate, engine::PhaseOrder::kScene, "SceneManager",
        [&scenes, &time] { scenes.LateUpdate(time.DeltaTime()); });
    add(engine::FramePhase::EndOfFrame, engine::PhaseOrder::kScene, "SceneManager", [&scenes] { scenes.EndOfFrame(); });
}

void Session::LoadFirstScene() {
    // Scene containers build their scopes under the application scope.
    engine::SceneContext::SetParentScope(_appScope.get());
    engine::SceneManager &scenes = *_services.scenes;
    if (_options.uiDevelop) {
        _firstLoad = scenes.LoadScene(game::UIDevelopSceneInstaller::SceneName, engine::LoadSceneMode::Additive);
        _firstLoad->Completed().Subscribe(
            [this](engine::SceneLoadOperation &) { _uiDevelopScope = BuildUiDevelopScope(*_appScope, _services); });
    } else {
        _firstLoad = scenes.LoadScene(kBootScene, engine::LoadSceneMode::Single);
    }

    _phases.push_back(_kernel->AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kTweens, "TweenRunner",
                                                [&tweens = engine::TweenRunner::Main(), &time = _kernel->GetTime()] {
                                                    tweens.Update(time.DeltaTime(), time.UnscaledDeltaTime());
                                                }));
}

long long Session::RunFrames() {
    long long frames = 0;
    auto start = std::chrono::steady_clock::now();
    while (!ShouldQuit(frames)) {
        _kernel->RunFrame();
        ++frames;
        if (_window)
            DrawFrame(IsLastFrame(frames));
        if (_afterFrame) {
            const auto end = std::chrono::steady_clock::now();
            _afterFrame(frames, std::chrono::duration<double>(end - start).count());
        }
        if (_window && !_kernel->Settings().isVSyncOn)
            _pacer.Wait(_kernel->Settings().targetFrameRate);
        start = std::chrono::steady_clock::now();
    }
    return frames;
}

bool Session::ShouldQuit(long long frames) {
    if (gSignalled)
        _kernel->RequestQuit();
    if (IsLastFrame(frames))
        _kernel->RequestQuit();
    if (_window && !_window->PumpEvents())
        _kernel->RequestQuit();
    return _kernel->IsQuitRequested();
}

void Session::ApplyScriptedInput() {
    if (!_inputScript)
        return;
    _scriptedInput.NextFrame();
    engine::Joystick *stick = FindJoystick(*_services.scenes);
    _inputScript->ApplyFrame(static_cast<int>(_kernel->GetTime().FrameCount()), _scriptedInput,
                             stick ? stick->Geometry() : std::nullopt);
}

void Session::DrawFrame(bool isLast) {
    const int width = _window->DrawableWidth();
    const int height = _window->DrawableHeight();
    if (engine::Screen::Width() != width || engine::Screen::Height() != height)
        engine::Screen::SetSize(width, height);
    auto items = engine::UiDrawList::Build(_uiEvents->Canvases());
    _painter->PrepareFonts(items); // the font atlas is locked inside the frame
    _window->BeginFrame();
    _renderer->Render(*_services.scenes, width, height, _kernel->GetTime().DeltaTime());
    _painter->Paint(items, *_services.scenes, width, height);
    if (_options.verbose)
        DrawFrameCounter(*_kernel);
    _window->EndFrame();
    if (isLast && !_options.screenshot.empty())
        _window->SaveScreenshot(_options.screenshot);
    _window->Present();
}

void Session::Stop() {
    _kernel->RaiseQuit();
    engine::SceneContext::SetParentScope(nullptr);
    if (_uiDevelopScope)
        _uiDevelopScope->Dispose();
    _appScope->Dispose();
}

} // namespace

engine::PhaseHandle DriveSdk(engine::Kernel &kernel) {
    return kernel.AddPhaseCallback(engine::FramePhase::BeginFrame, 0, "Vexolt", [] {
        sdk::Vexolt::Offline().OnFrame();
        sdk::Store::Local().OnFrame();
    });
}

GameApp::GameApp(AppOptions options, FrameObserver afterFrame)
    : _options(std::move(options)), _afterFrame(std::move(afterFrame)) {}

int GameApp::Run() {
    return Session(_options, _afterFrame).Run();
}

} // namespace app
