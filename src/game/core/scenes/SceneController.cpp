/*
 * Brings in a new scene in stages, each stage scheduling the next. Named loads, travel loads and
 * resets all end in the two-argument LoadLevel, which checks the name, shows a transition and
 * waits it out; BeginLoad then opens an asynchronous operation and StepLoad polls it once a frame
 * until it is done. One handle, _routine, holds whichever stage is pending, so a new request
 * replaces it. The SDK overlay is kept hidden during the polling and comes back only through
 * CheckShowVexoltUI.
 */
#include "game/core/scenes/SceneController.h"

#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IslandsData.h"
#include "game/core/save/PrefsKeys.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/screens/common/UiLoadingClouds.h"
#include "game/screens/common/UiLoadingView.h"

#include "sdk/vexolt/VexoltUI.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/InvariantText.h"
#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char *kOwner = "SceneController";
// Progress at which StepLoad lets the loaded scene activate; below it activation stays held back.
constexpr float kActivationProgress = 0.9f;

} // namespace

SceneController::SceneController(engine::SceneManager &scenes, engine::Kernel &kernel, GameConfig &gameConfig,
                                 UiLoadingView *loadingView, UiLoadingClouds *loadingClouds)
    : _scenes(scenes), _runner(kernel.RootScheduler()), _gameConfig(gameConfig), _loadingView(loadingView),
      _loadingClouds(loadingClouds) {}

// Scheduled callbacks capture this, and the root scheduler outlives the controller, so a pending
// one must be cancelled here.
SceneController::~SceneController() {
    Dispose();
}

void SceneController::Dispose() {
    _routine.Cancel();
}

// Read from the active scene rather than kept from the scene-loaded event: a
// scene's container builds and starts its scope while the scene is being
// activated, before that event, and its services already ask what level this is.
bool SceneController::IsActiveSceneNamed(std::string_view part) const {
    engine::Scene *active = _scenes.ActiveScene();
    // The part may stand anywhere in the name and in any case; with no active scene the answer is
    // false.
    return active != nullptr && engine::ContainsIgnoreCaseAscii(active->Name(), part);
}

bool SceneController::IsTravelLevel() const {
    return IsActiveSceneNamed(PrefsKeys::IslandLogicScenePrefix);
}

bool SceneController::IsMainLevel() const {
    return IsActiveSceneNamed(PrefsKeys::MainLevelScene);
}

void SceneController::Restart() {
    LoadGameLevel();
}

void SceneController::LoadGameLevel() {
    LoadLevel(std::string(PrefsKeys::MainLevelScene));
}

void SceneController::LoadLevel(const std::string &level) {
    LoadLevel(level, engine::LoadSceneMode::Single);
}

// Only the current index is reset; _lastLevelIndex keeps its value.
void SceneController::Reset() {
    _currentLevelIndex = 1;
    LoadGameLevel();
}

// Reads the scene active at the moment of the call, and gives an empty name when there is none.
std::string SceneController::GetLastLevelName() const {
    engine::Scene *active = _scenes.ActiveScene();
    return active != nullptr ? active->Name() : std::string();
}

std::vector<std::string> SceneController::GetAllGameScenesInBuild() const {
    std::vector<std::string> names;
    for (std::string &name : _scenes.BuildSceneNames()) {
        if (name != PrefsKeys::GameLogicScenePrefix)
            names.push_back(std::move(name));
    }
    return names;
}

// A missing islands table gives an empty order, which LoadTravelLevel handles the same way as an
// empty one.
std::vector<std::string> SceneController::GetSceneOrder() const {
    const IslandsData *islands = _gameConfig.GetIslandsTableData();
    return islands != nullptr ? islands->SceneOrder : std::vector<std::string>{};
}

// The argument is used directly as a zero-based index into the order: with three entries, 2 picks
// the third, while 3 and -1 both fall back to the first.
void SceneController::LoadTravelLevel(int prevLevel) {
    const std::vector<std::string> order = GetSceneOrder();
    if (order.empty()) {
        engine::Log::Warning("", "SceneController error : scenesOrder in GameConfig empty");
        LoadNextBuildScene();
        return;
    }
    // Below zero is out of range as much as past the end.
    const int index = prevLevel >= 0 && prevLevel < static_cast<int>(order.size()) ? prevLevel : 0;
    // Entries may be written as paths, while the build list is searched by bare scene name.
    const std::string name = engine::SceneManager::SceneNameFromPath(order[static_cast<size_t>(index)]);
    // The order can come from a remote text: only build scenes are loaded,
    // and never the boot scene, which would start the run over.
    if (_scenes.BuildIndexOf(name) < 0 || name == PrefsKeys::GameLogicScenePrefix) {
        engine::Log::ErrorF(kOwner, "scenesOrder entry \"{0}\" is not a {1}", order[static_cast<size_t>(index)],
                            name == PrefsKeys::GameLogicScenePrefix ? "level" : "build scene");
        LoadNextBuildScene();
        return;
    }
    // Recorded only once the entry has passed the checks, so the fallback loads above leave the
    // last index as it was.
    _lastLevelIndex = index;
    LoadLevel(name);
}

void SceneController::LoadNextBuildScene() {
    const std::vector<std::string> names = _scenes.BuildSceneNames();
    if (names.empty())
        return;
    engine::Scene *active = _scenes.ActiveScene();
    const int count = static_cast<int>(names.size());
    // No active scene, or one with a negative build index, counts as -1, so the search starts at
    // scene 0.
    const int from = active != nullptr ? std::max(active->BuildIndex(), -1) : -1;
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the remainder non-negative and wraps past the end: with 4 scenes,
        // from 3 the first step gives (3+1+4)%4 = 0, and from -1 it also gives 0. The last step
        // comes back to the active scene itself, so it is reloaded if nothing else qualifies.
        const std::string &candidate = names[static_cast<size_t>((from + step + count) % count)];
        if (candidate != PrefsKeys::GameLogicScenePrefix) {
            LoadLevel(candidate);
            return;
        }
    }
    engine::Log::Error(kOwner, "no build scene other than \"game\" to load");
}

void SceneController::LoadLevel(const std::string &level, engine::LoadSceneMode mode) {
    // Checked before anything is shown or cancelled, so a bad name leaves neither a transition on
    // screen nor an earlier request disturbed.
    if (_scenes.BuildIndexOf(level) < 0) {
        engine::Log::ErrorF(kOwner, "LoadLevel: \"{0}\" is not a build scene", level);
        return;
    }
    const double delay = ShowTransition();
    // Drops the stage an earlier request still had scheduled, so its start or next step does not
    // run beside this one.
    _routine.Cancel();
    if (delay > 0.0) {
        // Unscaled time lets the wait finish even while the game's time scale is zero. The name is
        // captured by copy because the caller's string may be gone by then.
        _routine =
            _runner.Delay(delay, engine::TimeKind::Unscaled, [this, level, mode] { StartLoadRoutine(level, mode); });
    } else {
        StartLoadRoutine(level, mode);
    }
}

// From a level only the clouds are considered: without them or their animator the delay is zero,
// and the loading view is not used in their place.
double SceneController::ShowTransition() {
    if (IsMainLevel() || IsTravelLevel()) {
        if (_loadingClouds == nullptr)
            return 0.0;
        _loadingClouds->GameObject().SetActive(true);
        engine::Animator *animator = _loadingClouds->cloudAnimator.Get();
        if (animator == nullptr)
            return 0.0;
        animator->SetTrigger(CloudsOnTrigger);
        return AnimationHelperStatic::GetAnimationDuration(animator, CloudsOnClip);
    }
    if (_loadingView != nullptr)
        _loadingView->GameObject().SetActive(true);
    return 0.0;
}

void SceneController::StartLoadRoutine(const std::string &level, engine::LoadSceneMode mode) {
    // The load waits one more frame even when there is no delay, so the view just switched on gets
    // a frame before loading starts.
    _routine = _runner.NextFrame([this, level, mode] { BeginLoad(level, mode); });
}

void SceneController::BeginLoad(const std::string &level, engine::LoadSceneMode mode) {
    _operation = _scenes.LoadScene(level, mode);
    // Activation is held back before the first step, and the flag is reset with it, so each load
    // passes the threshold check afresh.
    _operation->SetAllowActivation(false);
    _isActivationAllowed = false;
    FindOverlay();
    // Cleared per load, so a hide from an earlier load does not count for this one.
    _isOverlayHidden = false;
    StepLoad();
}

// Ends the chain by returning without scheduling another frame once the operation is done.
void SceneController::StepLoad() {
    if (_operation == nullptr || _operation->IsDone())
        return;
    if (_operation->Progress() >= kActivationProgress && !_isActivationAllowed) {
        _operation->SetAllowActivation(true);
        _isActivationAllowed = true;
    }
    // Repeated at every step, since the overlay may appear or be switched on again while the load
    // runs.
    HideOverlayIfShown();
    _routine = _runner.NextFrame([this] { StepLoad(); });
}

void SceneController::HideOverlayIfShown() {
    sdk::VexoltUI *overlay = _overlay.Get();
    if (overlay == nullptr)
        overlay = FindOverlay();
    // The flag is set only if the overlay was really showing, so one that was already off is not
    // brought up later.
    if (overlay != nullptr && overlay->GameObject().ActiveSelf()) {
        overlay->GameObject().SetActive(false);
        _isOverlayHidden = true;
    }
}

sdk::VexoltUI *SceneController::FindOverlay() {
    // The scene search runs only while the weak reference reads as none, including after the
    // overlay was destroyed.
    if (_overlay.Get() == nullptr) {
        if (sdk::VexoltUI *found = _scenes.FindObjectOfType<sdk::VexoltUI>(true))
            _overlay = engine::ObjectRef<sdk::VexoltUI>(found);
    }
    return _overlay.Get();
}

// The flag stays set until the next BeginLoad, so further calls before then switch the overlay on
// again.
void SceneController::CheckShowVexoltUI() {
    sdk::VexoltUI *overlay = _overlay.Get();
    if (_isOverlayHidden && overlay != nullptr)
        overlay->GameObject().SetActive(true);
}

} // namespace game
