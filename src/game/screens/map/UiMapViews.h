#pragma once
// The pieces the islands map is made of: backgrounds holding castle anchors,
// the connectors between them, the ground and the castle visual of one
// castle, the attack markers and the castle slot that holds them.

#include "game/ui_framework/UiView.h"

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class SceneObject;
class TypeRegistry;
} // namespace engine

namespace game {

class UiStarsView;

// One stretch of sea with its islands; the anchors' count is its castle count.
class UiMapBackground : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::SceneObject> rootConnector;
    std::vector<engine::ObjectRef<engine::SceneObject>> uiMapCastleView; // the castle anchors, in order
};

// A picture joining two backgrounds.
class UiMapConnector : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

// The ground under one castle.
class UiCastleBgVisual : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

// A castle's look and its states: locked, done (conquered) and selectable.
class UiCastleVisual : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonSelect;
    engine::ObjectRef<engine::SceneObject> rootSelect;
    engine::ObjectRef<engine::SceneObject> rootLocked;
    engine::ObjectRef<engine::SceneObject> rootDone;
    engine::ObjectRef<engine::SceneObject> rootFxDone;
    engine::ObjectRef<engine::SceneObject> rootIsHard;
    engine::ObjectRef<engine::Animator> animator;
    std::string triggerDone = "done";
    std::string triggerUnlock = "unlock";
    std::string triggerArrive = "arrive";
    std::string animationDoneClipName = "mapCastleDone";
    std::string animationUnlockClipName = "mapCastleUnlock";

    void ShowArriveAnimation();
    // Play the clip and call `complete` after its length (scaled time, ended
    // with the visual); both return that length.
    float ShowDoneAnimation(std::function<void()> complete);
    float ShowUnlockAnimation(std::function<void()> complete);

    // The three states; every state switch is written, none left as it was.
    void SetLocked();
    void SetDone();
    void SetActive();

private:
    float Play(const std::string &trigger, const std::string &clip, std::function<void()> complete);
};

// The marker over the castle to attack.
class UiMapAttackBase : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Animator> animator;
    std::string triggerShow = "show";
    std::string triggerHide = "hide";
    std::string triggerArrive = "arrive";
    std::string animationHideClipName;

    void ShowWithAnimationArrive();
    void ShowWithAnimation();
    // Hidden once the hide clip has played (scaled time).
    void HideWithAnimation();

private:
    void ShowAndTrigger(const std::string &trigger);
};

class UiMapAttackView : public UiMapAttackBase {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiMapAttackHardView : public UiMapAttackBase {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

// One castle slot of the map: where its ground, visual and markers go.
class UiMapCastleView : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::SceneObject> rootBgVisual;
    engine::ObjectRef<engine::SceneObject> rootCastleVisual;
    engine::ObjectRef<engine::SceneObject> rootUi;
    // Set as the map is built and shown.
    engine::ObjectRef<UiCastleVisual> castleVisual;
    engine::ObjectRef<UiMapAttackBase> uiMapAttackView;
    engine::ObjectRef<UiStarsView> uiStarsView;
    bool IsHard = false;
};

} // namespace game
