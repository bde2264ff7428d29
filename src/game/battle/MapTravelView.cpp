/*
 * Presents the travel map by turning a level index into a child of the castle row and switching
 * the parts of each castle to match. ActivateCastle resets the whole row before marking its
 * target, and ShowMapExpandBorder builds on that to play the conquest of the target. Star rows
 * come from the saved star counts, and the camera is placed relative to where it stood at
 * creation. Absent castle parts are skipped, so a sparsely built map still works.
 */
#include "game/battle/MapTravelView.h"

#include "game/battle/CastleMapView.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/screens/common/UiStarsView.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SplineMorph.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"

namespace game {
namespace {

constexpr const char *kOwner = "MapTravelView";

engine::SplineMorph *BorderMorph(const CastleMapView &castle) {
    engine::SceneObject *border = castle.borderRoot.Get();
    return border != nullptr ? border->GetComponent<engine::SplineMorph>() : nullptr;
}

} // namespace

MapTravelView::Factory::Factory(const engine::Template *original, engine::SceneManager &scenes, engine::Scope &scope)
    : TemplateFactory(original, scenes, scope) {
    engine::Injectors::Shared().Register<MapTravelView>();
}

void MapTravelView::Construct(IGameDataController &gameDataController, ISceneController &sceneController) {
    _gameDataController = &gameDataController;
    _sceneController = &sceneController;
}

// Later camera positions are offsets from this one, so it has to be read before SetCameraPosition
// moves the camera.
void MapTravelView::OnCreate() {
    if (engine::Camera *camera = cameraMap.Get())
        _cameraStartPosition = camera->GetTransform().Position();
}

// The row wraps past its last castle onto child 1, skipping home. The plain
// rule "(i mod n) + 1" lands one past the end when i mod n = n - 1, so that
// case also goes to child 1.
int MapTravelView::CastleChildIndex(int levelIndex, int childCount) {
    // With 5 children, level indices 0 to 3 give children 1 to 4. Index 4 makes i = 5, which wraps
    // to 5 % 5 + 1 = 1, and index 5 gives 2. Index 8 makes i = 9, where 9 % 5 + 1 = 5 is past the
    // end and becomes 1.
    if (childCount < 2 || levelIndex < 0)
        return -1;
    int i = levelIndex + 1;
    if (i >= childCount) {
        i = i % childCount + 1;
        if (i == childCount)
            i = 1;
    }
    return i;
}

CastleMapView *MapTravelView::CastleAt(int childIndex) const {
    engine::Transform *root = castlesRoot.Get();
    if (root == nullptr || childIndex < 0 || childIndex >= root->ChildCount())
        return nullptr;
    return root->GetChild(childIndex).GameObject().GetComponent<CastleMapView>();
}

CastleMapView *MapTravelView::ActivateCastle(int levelIndex, bool showIndicator) {
    engine::Transform *root = castlesRoot.Get();
    const int n = root != nullptr ? root->ChildCount() : 0;
    const int i = CastleChildIndex(levelIndex, n);
    if (i < 0) {
        engine::Log::ErrorF(kOwner, "no castle to attack for level index {0} among {1} castles", levelIndex, n);
        return nullptr;
    }
    // The camera moves and the row is reset even if the target turns out to have no CastleMapView.
    SetCameraPosition(i);
    for (int c = 0; c < n; ++c) {
        CastleMapView *castle = CastleAt(c);
        if (castle == nullptr)
            continue;
        ActivateCastleCanvas(*castle, false);
        ActivateCastleBorder(*castle, false);
        // The target itself is not before i, so it is shown as the enemy's here. After a wrap i is
        // small again, and the castles beyond it go back to their enemy look.
        ActivateCastlePlayerView(*castle, c < i, false);
    }
    CastleMapView *target = CastleAt(i);
    if (target == nullptr) {
        engine::Log::ErrorF(kOwner, "castle {0} of the map has no CastleMapView", i);
        return nullptr;
    }
    ActivateCastleCanvas(*target, showIndicator);
    ActivateCastleBorder(*target, true);
    return target;
}

// ActivateCastle has to run first: it shows the border whose morph is started below and leaves the
// castle in its enemy look, which is then swapped for the player's with animated stars. Each way
// out arranges for `complete`, if given, so a caller waiting on it is not left hanging by a
// missing castle or morph.
void MapTravelView::ShowMapExpandBorder(int levelIndex, std::function<void()> complete) {
    CastleMapView *castle = ActivateCastle(levelIndex, false);
    if (castle == nullptr) {
        // Nothing to present; the caller still goes on.
        if (complete)
            complete();
        return;
    }
    PlayFxActivate(castle->GetTransform());
    if (auto *animator = castle->GameObject().GetComponent<engine::Animator>())
        animator->SetTrigger(CastleUpdateTrigger);
    ActivateCastlePlayerView(*castle, true, true);

    engine::SplineMorph *morph = BorderMorph(*castle);
    if (morph == nullptr) {
        if (complete)
            complete();
        return;
    }
    morph->SetCycling(true);
    // A border cycle of 2 seconds makes `complete` run after 2 + 1 = 3 seconds. The function is
    // captured by value because the parameter is gone by the time the call fires.
    engine::Tween call =
        engine::TweenRunner::Main().DelayedCall(morph->CycleDuration() + CompleteAfterCycle, [complete] {
            if (complete)
                complete();
        });
    // Keeps the wait running at its normal pace when game time is slowed or stopped.
    call.SetIgnoreTimeScale(true);
    engine::TieTo(call, GameObject());
}

void MapTravelView::ActivateCastleCanvas(CastleMapView &castle, bool show) {
    if (engine::SceneObject *marker = castle.canvasSelectRoot.Get())
        marker->SetActive(show);
}

void MapTravelView::ActivateCastleBorder(CastleMapView &castle, bool isActive) {
    engine::SceneObject *border = castle.borderRoot.Get();
    if (border == nullptr)
        return;
    border->SetActive(isActive);
    if (engine::SplineMorph *morph = BorderMorph(castle))
        morph->UpdateSpline();
}

// The player and enemy looks are exact opposites, so a castle having both shows one at a time.
void MapTravelView::ActivateCastlePlayerView(CastleMapView &castle, bool isActive, bool showStarsAnimation) {
    if (engine::SceneObject *player = castle.playerView.Get())
        player->SetActive(isActive);
    if (engine::SceneObject *enemy = castle.enemyView.Get())
        enemy->SetActive(!isActive);
    UiStarsView *stars = castle.stars.Get();
    if (stars == nullptr)
        return;
    // Child k stands for level index k - 1, so the sibling index less one is the key of the saved
    // stars.
    if (isActive)
        ShowStars(castle, castle.GetTransform().SiblingIndex() - 1, 0.0f, showStarsAnimation);
    else
        stars->GameObject().SetActive(false);
}

void MapTravelView::ShowStars(CastleMapView &castle, int levelIndex, float delay, bool showStarsAnimation) {
    UiStarsView *stars = castle.stars.Get();
    if (stars == nullptr)
        return;
    // Hidden up front, so that a level without a saved count leaves no row from an earlier call on
    // show.
    stars->GameObject().SetActive(false);
    std::shared_ptr<GameDataVo> data =
        _gameDataController != nullptr ? _gameDataController->CurrentGameData() : nullptr;
    // The pointer leads into the saved data, which `data` keeps alive until the count is used.
    // Null means no record, whereas a recorded count of zero still shows the row.
    const int32_t *count = data != nullptr && data->CompleteLevelStarsCount != nullptr
                               ? data->CompleteLevelStarsCount->Find(levelIndex)
                               : nullptr;
    if (count == nullptr)
        return;
    stars->GameObject().SetActive(true);
    // Taking over the camera's rotation turns the row parallel to the view.
    if (engine::Camera *camera = cameraMap.Get())
        stars->GetTransform().SetRotation(camera->GetTransform().Rotation());
    stars->spawnStarsDelay = delay;
    stars->SetStarsCount(*count, showStarsAnimation);
}

void MapTravelView::PlayFxActivate(engine::Transform &root) {
    if (fxActivate == nullptr)
        return;
    engine::SceneManager *scenes = GameObject().Manager();
    if (scenes == nullptr)
        return;
    // The effect is a child of the castle and is scheduled for destruction after FxLifetime, so
    // repeated calls do not pile up effects.
    if (engine::SceneObject *fx = scenes->Instantiate(*fxActivate, root.Position(), root.Rotation(), &root))
        scenes->Destroy(*fx, FxLifetime);
}

void MapTravelView::SetCameraPosition(int childIndex) {
    engine::Camera *camera = cameraMap.Get();
    if (camera == nullptr)
        return;
    // The integer division is intended: children 0 to 5 give a step of 0, 6 to 11 give 300 and 12
    // gives 600. The offset is added to the start position, not the current one, so repeated calls
    // do not add up.
    const float step = static_cast<float>(childIndex / CastlesPerCameraStep) * CameraStepPerGroup;
    camera->GetTransform().SetPosition(_cameraStartPosition + glm::vec3(0.0f, 0.0f, 1.0f) * step);
}

} // namespace game
