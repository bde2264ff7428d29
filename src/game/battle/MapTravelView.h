#pragma once
// A map of castles built as a 3D scene: a row of castle models under one
// root, a camera stepping along the row, a border around the castle to
// attack and star rows over conquered castles. Child 0 of the root is the
// home castle, child k the castle of level index k - 1.

#include "engine/di/TemplateFactory.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

#include <functional>

namespace engine {
class Camera;
class SceneManager;
class Scope;
class Template;
} // namespace engine

namespace game {

class CastleMapView;
class IGameDataController;
class ISceneController;

class MapTravelView final : public engine::Component {
public:
    // Copies of a map template, injected from the given scope.
    class Factory : public engine::TemplateFactory<MapTravelView> {
    public:
        Factory(const engine::Template *original, engine::SceneManager &scenes, engine::Scope &scope);
    };

    static constexpr const char *CastleUpdateTrigger = "castleUpdate";
    static constexpr float CameraStepPerGroup = 300.0f; // along world forward
    static constexpr int CastlesPerCameraStep = 6;
    static constexpr float FxLifetime = 2.0f;
    static constexpr float CompleteAfterCycle = 1.0f; // unscaled seconds past the border's cycle

    void Construct(IGameDataController &gameDataController, ISceneController &sceneController);

    // The castle to attack after `levelIndex`, marked and bordered, with
    // every castle before it shown as the player's; none, logged, when the
    // row has no castle besides home or the index is negative.
    CastleMapView *ActivateCastle(int levelIndex, bool showIndicator);
    // After a won island: the castle's border grows and `complete` runs once
    // the border's cycle is over (at once without a spline morph).
    void ShowMapExpandBorder(int levelIndex, std::function<void()> complete);

    void ActivateCastleCanvas(CastleMapView &castle, bool show);
    void ActivateCastleBorder(CastleMapView &castle, bool isActive);
    void ActivateCastlePlayerView(CastleMapView &castle, bool isActive, bool showStarsAnimation);
    void ShowStars(CastleMapView &castle, int levelIndex, float delay, bool showStarsAnimation);
    void PlayFxActivate(engine::Transform &root);
    void SetCameraPosition(int childIndex);

    // The child of the root that attacking after `levelIndex` targets among
    // `childCount` children; -1 when there is none.
    static int CastleChildIndex(int levelIndex, int childCount);

    engine::ObjectRef<engine::Camera> cameraMap;
    engine::ObjectRef<engine::Transform> castlesRoot;
    const engine::Template *fxActivate = nullptr;

protected:
    void OnCreate() override;

private:
    CastleMapView *CastleAt(int childIndex) const;

    glm::vec3 _cameraStartPosition{0.0f};
    IGameDataController *_gameDataController = nullptr;
    ISceneController *_sceneController = nullptr;
};

} // namespace game
