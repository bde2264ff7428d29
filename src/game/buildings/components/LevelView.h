#pragma once
// A look with numbered levels: per level it switches scene objects on and
// off and keeps a set of template instances under one root, and it tells
// its listeners when a look has been applied. Looks are cumulative: a
// level's entry lists only what changes from the level below.

#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Scope;
class SceneObject;
class Template;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

// One level's look.
struct LevelViewVo {
    std::vector<const engine::Template *> instantiatePrefabs; // must exist under the instance root
    std::vector<engine::ObjectRef<engine::SceneObject>> showGeometry;
    std::vector<engine::ObjectRef<engine::SceneObject>> hideGeometry;
};

class LevelView : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // The container that injects the objects it instantiates.
    void SetDependencies(engine::Scope *container) { diContainer = container; }

    // Requests level index `value`; the look is applied when it differs from
    // the applied one and is below the level count.
    virtual void SetLevel(int32_t value);
    // Applies the look of the requested index now, even when already
    // applied. Outside 0 .. count - 1 it logs and changes nothing.
    void ShowLevels();

    // Controllers of the current look, cached until the next look change.
    engine::Animator *GetFirstAnimator();
    const std::vector<engine::Animator *> &GetAnimators();
    // On the first controller, when it has the parameter.
    virtual void SetAnimationTrigger(const std::string &trigger);
    // On every controller of the current look that has the parameter.
    void SetAnimationTriggerForAllRootInLevels(const std::string &trigger);

    // The first active transform of that name in the current instances, then
    // in the current level's shown objects.
    engine::Transform *GetTransformInShowGeometryByName(std::string_view searchName);
    // Every active descendant of `root` (root included) of that name. The
    // list is a shared buffer that the next call refills.
    const std::vector<engine::Transform *> &GetAllChildByNameInCurrentLevel(std::string_view childName,
                                                                            engine::Transform *root);
    // The first level showing an object of that name, else the first
    // instantiating a template of that name, else the last level.
    int32_t GetLevelByNameView(std::string_view nameView) const;

    engine::Observable<int32_t> OnLevelUpdate() const { return onLevelUpdate.AsObservable(); }
    const std::vector<LevelViewVo> &Levels() const { return levels; }
    virtual int32_t LevelsCount() const { return static_cast<int32_t>(levels.size()); }
    int32_t LevelsCountWithOutZero() const { return LevelsCount() - 1; }
    // The requested level index.
    virtual int32_t Level() const { return currentLevel; }
    const std::vector<engine::ObjectRef<engine::SceneObject>> &InstantiateGameObjects() const {
        return instantiateGameObjects;
    }
    const std::vector<const engine::Template *> &NeedInstantiatePrefabs() const { return needInstantiatePrefabs; }

    // Fields, in the order the content lists them.
    engine::Subject<int32_t> onLevelUpdate; // the applied index
    engine::ObjectRef<engine::Transform> instantiatePrefabsRoots;
    std::vector<LevelViewVo> levels;
    int32_t currentLevel = 0;
    int32_t lastLevel = -1; // the applied index
    bool ShouldApplyForFirstElement = false;
    engine::Scope *diContainer = nullptr;
    std::vector<engine::ObjectRef<engine::SceneObject>> instantiateGameObjects;
    std::vector<engine::Animator *> animatorsCache;
    engine::Animator *firstAnimator = nullptr;
    std::vector<const engine::Template *> needInstantiatePrefabs;
    std::vector<engine::ObjectRef<engine::Transform>> needDestroy;
    std::vector<engine::Transform *> allChildByNameInCurrentLevelCache;

private:
    void UpdateLevels();
    void SetObjectsActive(const std::vector<engine::ObjectRef<engine::SceneObject>> &objects, bool isActive);
    void UpdateLevelView();
    void TakeTemplates(const LevelViewVo *source);
    void TakeStaleInstances(const LevelViewVo *source);
    void DestroyStaleInstances();
    void InstantiateTemplates();
    void DropAnimatorCache();
    void FillAnimatorCache();
    const LevelViewVo *CurrentEntry() const;
    bool IsValidIndex(int32_t index) const { return index >= 0 && index < LevelsCount(); }

    bool _isAnimatorCacheValid = false;
};

} // namespace game
