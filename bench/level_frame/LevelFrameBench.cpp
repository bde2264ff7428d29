// A frame of the shipped main level, headless, composed as `castle --headless`
// composes it, with extra objects under the game's UI canvas: panels with a
// column layout, each holding rows (a row layout over an image and a text).
// A frame should cost about the same whatever the count: 2,000 objects
// against 500 should stay below 1.5 times the time.

#include "app/AppScope.h"
#include "app/GameApp.h"
#include "app/ProjectContext.h"
#include "app/SystemNetworkReachability.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioService.h"
#include "engine/di/SceneContext.h"
#include "engine/di/Scope.h"
#include "engine/di/ScopeTicker.h"
#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/composition/VexoltApp.h"
#include "platform/DiskFileSystem.h"
#include "platform/FilePreferences.h"
#include "sdk/vexolt/Vexolt.h"
#include "sdk/vexolt/VexoltUI.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Each frame advances the game by the same sixtieth of a second, however long it really takes.
constexpr double kStep = 1.0 / 60.0;
// Boot, the main level's load and its opening; the level is idle after it.
constexpr int kSettleFrames = 600;
constexpr int kRowsPerPanel = 8;
// The panel itself plus three objects for each row (the row, its icon and its label) gives 25. It
// must follow AddPanel, or the counts asked for no longer match those made.
constexpr int kObjectsPerPanel = 1 + kRowsPerPanel * 3;
constexpr const char *kLevelScene = "game_level";

// The whole game over the shipped content, one frame per call.
class LevelSession {
public:
    // The process id in the folder name keeps two runs at the same time from sharing saved data.
    LevelSession()
        : _dataDir((fs::temp_directory_path() / ("castle-level-frame-" + std::to_string(::getpid()))).string()) {
        Log::SetFilter(LogFilter::Release);
        // A folder left by an earlier process with the same id is removed, so the game starts
        // without a save.
        fs::remove_all(_dataDir);
        fs::create_directories(_dataDir);
        // The settings are complete before Reset takes them, and Reset comes before the game's own
        // init.
        sdk::OfflineSettings settings = sdk::Vexolt::DefaultSettings(_dataDir);
        settings.ReadFile(settings.contentFolder + "/vexolt_offline.json");
        sdk::Vexolt::Reset(std::move(settings));
        game::VexoltApp::init();
        Compose();
        // Compose has to come first: it creates the scene manager and subscribes to the load event
        // that finds the canvas. The load then goes on while the frames below run.
        _boot = _services.scenes->LoadScene("game", LoadSceneMode::Single);
        for (int i = 0; i < kSettleFrames; ++i)
            _kernel.RunFrame();
    }

    // Takes things down from the users to what they use. The panels go while the scene manager
    // still works, the phase callbacks go before the ticker and the scope, and the data folder
    // goes last.
    ~LevelSession() {
        SetExtraObjects(0);
        _services.scenes->SceneLoaded().Unsubscribe(_loaded);
        _kernel.RaiseQuit();
        // The static parent must not point at the application scope once that is disposed.
        SceneContext::SetParentScope(nullptr);
        _phases.clear();
        _ticker.reset();
        _appScope.Dispose();
        // The default is a raw pointer to the service that `_services` owns, so it is cleared
        // before that member is destroyed.
        AudioSource::SetDefaultService(nullptr);
        fs::remove_all(_dataDir);
    }

    // The scene alone is not enough: without the UI canvas there is nowhere to put the extra
    // objects.
    bool IsInLevel() const { return _services.scenes->GetSceneByName(kLevelScene) != nullptr && _canvas != nullptr; }

    void Frame() { _kernel.RunFrame(); }
    std::string ActiveScene() const {
        Scene *scene = _services.scenes->ActiveScene();
        return scene != nullptr ? scene->Name() : "none";
    }

    // Replaces the extra panels with enough for `count` objects.
    void SetExtraObjects(int count) {
        // A panel may already be gone with its scene; its reference then gives null and is
        // skipped.
        for (ObjectRef<SceneObject> &panel : _panels) {
            if (SceneObject *object = panel.Get())
                _services.scenes->DestroyImmediate(*object);
        }
        _panels.clear();
        Canvas *canvas = _canvas.Get();
        if (canvas == nullptr)
            return;
        // Rounds down to whole panels: 500 objects make 20 panels, 2,000 make 80, and a count
        // below 25 makes none.
        for (int i = 0; i < count / kObjectsPerPanel; ++i)
            _panels.emplace_back(&AddPanel(canvas->GameObject(), i));
    }

private:
    // Fills the services first, then binds and builds the application scope from them, and last
    // hooks the systems into the kernel's phases.
    void Compose() {
        _services.dataDir = _dataDir;
        _services.preferences = std::make_unique<FilePreferences>(_dataDir + "/prefs.json");
        _services.files = std::make_unique<DiskFileSystem>();
        _services.network = std::make_unique<app::SystemNetworkReachability>();
        _services.audio = std::make_unique<NullAudioService>(_kernel.GetTime());
        // In place before the scene runtime is created below.
        AudioSource::SetDefaultService(_services.audio.get());
        app::CreateSceneRuntime(_services, CASTLE_CONTENT_DIR);
        app::LoadSettingsAssets(_services);
        app::BindPlatform(_appScope, _kernel, _services);
        // Build runs only if the install succeeded. A failure is logged and not thrown, so the
        // benchmark relies on IsInLevel to notice that there is no level.
        if (!app::InstallProjectContext(_appScope, _services) || !_appScope.Build())
            Log::Error("LevelFrameBench", "the application scope failed to build");
        sdk::VexoltUI::Create(*_services.scenes);
        _ticker = std::make_unique<ScopeTicker>(_kernel, _appScope);
        _ui = std::make_unique<UiEventSystem>(*_services.scenes);
        // Both references name objects that the session owns, so callbacks that capture them stay
        // valid after Compose returns.
        SceneManager &scenes = *_services.scenes;
        const Time &time = _kernel.GetTime();
        // The handles are held in `_phases` until the destructor clears them.
        auto add = [&](FramePhase phase, int order, const char *owner, std::function<void()> call) {
            _phases.push_back(_kernel.AddPhaseCallback(phase, order, owner, std::move(call)));
        };
        add(FramePhase::BeginFrame, 0, "Vexolt", [] { sdk::Vexolt::Offline().OnFrame(); });
        add(FramePhase::FixedUpdate, PhaseOrder::kScene, "scenes", [&] { scenes.FixedUpdate(time.FixedDeltaTime()); });
        // One order after the scenes, so physics steps on what the objects' fixed updates have
        // just set.
        add(FramePhase::FixedUpdate, PhaseOrder::kScene + 1, "physics", [this] { _services.physics->FixedStep(); });
        // Finished navigation work is delivered just before the schedulers run.
        add(FramePhase::Update, PhaseOrder::kSchedulers - 1, "nav",
            [this] { _services.navigation->PumpCompletions(); });
        // Input to the UI is handled just before the scene update, so components see its effects
        // in the same frame.
        add(FramePhase::Update, PhaseOrder::kScene - 1, "ui", [this] { _ui->Update(); });
        add(FramePhase::Update, PhaseOrder::kScene, "scenes", [&] { scenes.Update(time.DeltaTime()); });
        // The crowd moves after the scene update, so destinations set there count in the same
        // frame.
        add(FramePhase::Update, PhaseOrder::kScene + 1, "nav",
            [this, &time] { _services.navigation->Update(time.DeltaTime()); });
        add(FramePhase::Update, PhaseOrder::kTweens, "tweens",
            [&] { TweenRunner::Main().Update(time.DeltaTime(), time.UnscaledDeltaTime()); });
        add(FramePhase::LateUpdate, PhaseOrder::kScene, "scenes", [&] { scenes.LateUpdate(time.DeltaTime()); });
        add(FramePhase::EndOfFrame, PhaseOrder::kScene, "scenes", [&] { scenes.EndOfFrame(); });
        // Set before the first scene is loaded, so scene contexts find the application scope as
        // their parent.
        SceneContext::SetParentScope(&_appScope);
        // Runs for each loaded scene. One without the tagged object leaves the canvas found
        // earlier in place.
        _loaded = scenes.SceneLoaded().Subscribe([this](Scene &, LoadSceneMode) {
            if (SceneObject *object = _services.scenes->FindWithTag(CanvasTags::kUi))
                _canvas = object->GetComponent<Canvas>();
        });
    }

    // Used for panels, rows, icons and labels alike, so each call adds exactly one object to the
    // count.
    RectTransform &AddRect(SceneObject &parent, const std::string &name, glm::vec2 size) {
        SceneObject &object = _services.scenes->CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto &rect = object.AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        return rect;
    }

    // A column of rows, placed down the canvas by its index.
    SceneObject &AddPanel(SceneObject &canvas, int index) {
        RectTransform &panel = AddRect(canvas, "BenchPanel" + std::to_string(index), {300.0f, 400.0f});
        // Panel 9 lands at (10, 24). The places repeat after 28 panels, so many overlap; their
        // number matters here, not how they look.
        panel.SetAnchoredPosition({static_cast<float>(index % 4) * 10.0f, static_cast<float>(index % 7) * 12.0f});
        panel.GameObject().AddComponent<Image>().color = Color{0.2f, 0.3f, 0.4f, 0.8f};
        auto &column = panel.GameObject().AddComponent<VerticalLayout>();
        column.spacing = 4.0f;
        column.childControlWidth = true;
        // Each pass adds three objects, as kObjectsPerPanel assumes.
        for (int r = 0; r < kRowsPerPanel; ++r) {
            RectTransform &row = AddRect(panel.GameObject(), "Row", {300.0f, 40.0f});
            auto &layout = row.GameObject().AddComponent<HorizontalLayout>();
            layout.childForceExpandWidth = false;
            layout.spacing = 8.0f;
            AddRect(row.GameObject(), "Icon", {32.0f, 32.0f}).GameObject().AddComponent<Image>();
            Text &label = AddRect(row.GameObject(), "Label", {200.0f, 32.0f}).GameObject().AddComponent<Text>();
            label.text = "Row " + std::to_string(r);
            label.fontSize = 24;
        }
        return panel.GameObject();
    }

    std::string _dataDir;
    // Declared before the services and the scope, which use its clock and scheduler. Members are
    // destroyed in reverse order, so the kernel outlives them.
    Kernel _kernel{std::make_unique<FixedStepTimeSource>(kStep), std::make_unique<ManualUtcClock>()};
    app::PlatformServices _services;
    Scope _appScope{"ProjectContext", _kernel.RootScheduler()};
    std::unique_ptr<ScopeTicker> _ticker;
    std::unique_ptr<UiEventSystem> _ui;
    std::vector<PhaseHandle> _phases;
    std::shared_ptr<SceneLoadOperation> _boot;
    SceneEvent<Scene &, LoadSceneMode>::Id _loaded = 0;
    // Gives null once the canvas is destroyed, which IsInLevel and SetExtraObjects both check.
    ObjectRef<Canvas> _canvas;
    std::vector<ObjectRef<SceneObject>> _panels;
};

// Shared by all three object counts, so the boot and its 600 frames are paid for once.
std::unique_ptr<LevelSession> gSession;

void BM_LevelFrame(benchmark::State &state) {
    if (!gSession)
        gSession = std::make_unique<LevelSession>();
    if (!gSession->IsInLevel()) {
        state.SkipWithError("the main level did not load");
        return;
    }
    // Panels from the run before are destroyed first, so the counts do not add up from run to run.
    gSession->SetExtraObjects(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i)
        gSession->Frame(); // lays the new panels out and starts their components
    for (auto _ : state)
        gSession->Frame();
    state.SetLabel(gSession->ActiveScene());
}
// No extra objects gives the base cost; the other two are the pair to compare.
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out instead of using the library's macro, because the session must end at a chosen
// moment, after the last benchmark and before the program's statics.
int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    gSession.reset(); // before the statics it uses end
    benchmark::Shutdown();
    return 0;
}
