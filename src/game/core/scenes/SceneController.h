#pragma once
// The application-wide scene service: loads levels behind the loading view
// (from the boot) or the cloud transition (between levels), on the
// application's long-lived runner so a load survives the unloading of the
// scene that asked for it, and tells what kind of level is active.

#include "game/core/scenes/IReset.h"
#include "game/core/scenes/ISceneController.h"

#include "engine/kernel/Disposable.h"
#include "engine/kernel/Scheduler.h"
#include "engine/scene/ObjectRef.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Kernel;
class SceneLoadOperation;
class SceneManager;
enum class LoadSceneMode;
} // namespace engine

namespace sdk {
class VexoltUI;
}

namespace game {

class GameConfig;
class UiLoadingClouds;
class UiLoadingView;

class SceneController final : public ISceneController, public IReset, public engine::IDisposable {
public:
    static constexpr const char *CloudsOnTrigger = "cloudsOn";
    static constexpr const char *CloudsOnClip = "LoadingCloudsCloudsOn";

    // The views may be absent (a template without them): nothing is shown then.
    // Loads run on the kernel's root scheduler, which lives for the whole run.
    SceneController(engine::SceneManager &scenes, engine::Kernel &kernel, GameConfig &gameConfig,
                    UiLoadingView *loadingView, UiLoadingClouds *loadingClouds);
    ~SceneController() override;

    // --- ISceneController ---
    bool IsApplyRemoteData() const override { return _isApplyRemoteData; }
    void SetIsApplyRemoteData(bool value) override { _isApplyRemoteData = value; }
    bool IsFirstGameInit() const override { return _isFirstGameInit; }
    void SetIsFirstGameInit(bool value) override { _isFirstGameInit = value; }
    int LastLevelIndex() const override { return _lastLevelIndex; }
    void Restart() override;
    void LoadTravelLevel(int prevLevel) override;
    int CurrentLevelIndex() const override { return _currentLevelIndex; }
    int CurrentLevelIndexForAnalytics() const override { return _currentLevelIndex + 1; }
    std::string GetLastLevelName() const override;
    bool IsTravelLevel() const override;
    std::vector<std::string> GetAllGameScenesInBuild() const override;
    void LoadLevel(const std::string &level) override;
    void LoadGameLevel() override;
    void SetCurrentLevelIndex(int value) override { _currentLevelIndex = value; }
    std::vector<std::string> GetSceneOrder() const override;
    void CheckShowVexoltUI() override;

    // Profile reset from the developer console: level index 1, then the main level.
    void Reset() override;

    bool IsMainLevel() const;
    // Any load, in the given mode. A name outside the build list is logged and ignored.
    void LoadLevel(const std::string &level, engine::LoadSceneMode mode);
    // The load in progress or last started; none before the first.
    std::shared_ptr<engine::SceneLoadOperation> CurrentLoad() const { return _operation; }

    void Dispose() override;

private:
    // The delay before a load: the clouds' clip from a level, none from the boot.
    double ShowTransition();
    void StartLoadRoutine(const std::string &level, engine::LoadSceneMode mode);
    void BeginLoad(const std::string &level, engine::LoadSceneMode mode);
    void StepLoad();
    void HideOverlayIfShown();
    sdk::VexoltUI *FindOverlay();
    void LoadNextBuildScene();
    bool IsActiveSceneNamed(std::string_view part) const;

    engine::SceneManager &_scenes;
    engine::Scheduler &_runner;
    GameConfig &_gameConfig;
    UiLoadingView *_loadingView;
    UiLoadingClouds *_loadingClouds;

    bool _isApplyRemoteData = false;
    bool _isFirstGameInit = false;
    int _lastLevelIndex = 0;
    int _currentLevelIndex = 0;
    bool _isOverlayHidden = false; // the current load hid the SDK overlay
    engine::ObjectRef<sdk::VexoltUI> _overlay;

    std::shared_ptr<engine::SceneLoadOperation> _operation;
    bool _isActivationAllowed = false;
    engine::CallHandle _routine; // the delayed start or the next step of the load
};

} // namespace game
