/*
 * Applies numbered looks to a scene object. SetLevel records the requested index and, when it is
 * new and below the count, ShowLevels replays the entries up to it, brings the instances under the
 * root in line with the applied entry, drops the cached controllers and then notifies listeners.
 * Instances are matched to templates by object name alone, so those names carry the state from one
 * look to the next. Controller and transform lookups read the instances first and then the
 * requested level's shown objects.
 */
#include "game/buildings/components/LevelView.h"

#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/scenes/SceneObjectInjected.h"

#include "engine/anim/Animator.h"
#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char *kOwner = "LevelView";
// Given to an instance on its way out, so that a search by template name no longer matches it.
constexpr const char *kDisposedName = "$disposed";

bool HasObjectNamed(const std::vector<engine::ObjectRef<engine::SceneObject>> &objects, std::string_view name) {
    return std::any_of(objects.begin(), objects.end(), [name](const engine::ObjectRef<engine::SceneObject> &object) {
        return object && object->Name() == name;
    });
}

bool HasTemplateNamed(const std::vector<const engine::Template *> &templates, std::string_view name) {
    return std::any_of(templates.begin(), templates.end(), [name](const engine::Template *original) {
        return original != nullptr && original->Root().Name() == name;
    });
}

// Looks at direct children only, which is where the instances sit.
bool HasChildNamed(const engine::Transform &root, std::string_view name) {
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (root.GetChild(i).GameObject().Name() == name)
            return true;
    }
    return false;
}

// Depth first, the object itself first; inactive branches are skipped.
engine::Transform *FindActiveNamed(engine::SceneObject &object, std::string_view name) {
    if (!object.ActiveInHierarchy())
        return nullptr;
    if (object.Name() == name)
        return &object.GetTransform();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (engine::Transform *found = FindActiveNamed(object.ChildAt(i), name))
            return found;
    }
    return nullptr;
}

// Parents are added before their descendants, and the search goes on below a match, unlike
// FindActiveNamed, which stops at the first one.
void CollectActiveNamed(engine::SceneObject &object, std::string_view name, std::vector<engine::Transform *> &out) {
    if (!object.ActiveInHierarchy())
        return;
    if (object.Name() == name)
        out.push_back(&object.GetTransform());
    for (size_t i = 0; i < object.ChildCount(); ++i)
        CollectActiveNamed(object.ChildAt(i), name, out);
}

} // namespace

void LevelView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<LevelViewVo>("LevelViewVo")
        .Field("instantiatePrefabs", &LevelViewVo::instantiatePrefabs)
        .Field("showGeometry", &LevelViewVo::showGeometry)
        .Field("hideGeometry", &LevelViewVo::hideGeometry);
    registry.Type<LevelView>("LevelView")
        .Field("instantiatePrefabsRoots", &LevelView::instantiatePrefabsRoots)
        .Field("levels", &LevelView::levels)
        .Field("currentLevel", &LevelView::currentLevel)
        .Field("ShouldApplyForFirstElement", &LevelView::ShouldApplyForFirstElement);
}

// ---- levels ----

void LevelView::SetLevel(int32_t value) {
    // Stored even if the look is then not applied: with 4 levels, SetLevel(9) makes currentLevel 9
    // while lastLevel and the visible look stay as they were.
    currentLevel = value;
    UpdateLevels();
}

void LevelView::UpdateLevels() {
    // An index at or above the count is dropped silently here. A negative one that differs from
    // lastLevel passes on to ShowLevels, which logs it.
    if (levels.empty() || currentLevel == lastLevel || currentLevel >= LevelsCount())
        return;
    ShowLevels();
}

void LevelView::ShowLevels() {
    // A request outside the levels would read past them (or, negative, strip every instance).
    if (!IsValidIndex(currentLevel)) {
        engine::Log::ErrorF(kOwner, "ShowLevels error level {0} is outside 0..{1} for {2}", currentLevel,
                            LevelsCount() - 1, HasGameObject() ? Name() : std::string());
        return;
    }
    // Set before the instances are updated, because UpdateLevelView picks its entry by lastLevel.
    lastLevel = currentLevel;
    // Entries are replayed from 0 upwards, so the later one wins: for level 2, an object hidden by
    // entry 1 and shown by entry 2 ends up shown. Within one entry hiding comes first, so an
    // object in both lists also ends up shown.
    for (int32_t i = 0; i <= currentLevel; ++i) {
        const LevelViewVo &entry = levels[static_cast<size_t>(i)];
        SetObjectsActive(entry.hideGeometry, false);
        SetObjectsActive(entry.showGeometry, true);
    }
    if (instantiatePrefabsRoots)
        UpdateLevelView();
    // Dropped after the instances change and before listeners are told, so a listener that asks
    // for controllers gets those of the new look.
    DropAnimatorCache();
    onLevelUpdate.OnNext(lastLevel);
}

void LevelView::SetObjectsActive(const std::vector<engine::ObjectRef<engine::SceneObject>> &objects, bool isActive) {
    for (const engine::ObjectRef<engine::SceneObject> &ref : objects) {
        engine::SceneObject *object = ref.Get();
        if (object == nullptr)
            continue;
        // With this flag, an object is switched only if it sits directly under this view's own
        // transform.
        if (ShouldApplyForFirstElement && object->GetTransform().Parent() != &GetTransform())
            continue;
        object->SetActive(isActive);
        // Direct children get the same state, overwriting their own active flags; deeper objects
        // keep theirs.
        for (size_t i = 0; i < object->ChildCount(); ++i)
            object->ChildAt(i).SetActive(isActive);
    }
}

// ---- instances ----

void LevelView::UpdateLevelView() {
    // Compares the root's children with the applied entry's templates by name. If the entry lists
    // A and B and the root holds A and C, then A stays, B is created and C is destroyed. Both work
    // lists are filled before the tree changes, so the index loops over the children are not
    // disturbed by removals.
    needInstantiatePrefabs.clear();
    needDestroy.clear();
    const LevelViewVo *source = IsValidIndex(lastLevel) ? &levels[static_cast<size_t>(lastLevel)] : nullptr;
    TakeTemplates(source);
    TakeStaleInstances(source);
    DestroyStaleInstances();
    InstantiateTemplates();
    // Read back from the root rather than gathered during creation, so the instances that were
    // kept are listed along with the new ones.
    instantiateGameObjects.clear();
    engine::Transform &root = *instantiatePrefabsRoots;
    for (int i = 0; i < root.ChildCount(); ++i)
        instantiateGameObjects.emplace_back(root.GetChild(i).GameObject());
}

void LevelView::TakeTemplates(const LevelViewVo *source) {
    if (source == nullptr)
        return;
    for (const engine::Template *original : source->instantiatePrefabs) {
        if (original == nullptr)
            continue;
        // With the flag, at most one template is queued for a look.
        if (ShouldApplyForFirstElement && !needInstantiatePrefabs.empty())
            break;
        // An instance of that name is already there and is kept as it is, so its state survives
        // the level change.
        if (HasChildNamed(*instantiatePrefabsRoots, original->Root().Name()))
            continue;
        needInstantiatePrefabs.push_back(original);
    }
}

void LevelView::TakeStaleInstances(const LevelViewVo *source) {
    engine::Transform &root = *instantiatePrefabsRoots;
    for (int i = 0; i < root.ChildCount(); ++i) {
        engine::Transform &child = root.GetChild(i);
        // Without an entry, every child counts as stale.
        if (source != nullptr && HasTemplateNamed(source->instantiatePrefabs, child.GameObject().Name()))
            continue;
        needDestroy.emplace_back(child);
        // With the flag, at most one child is removed for a look.
        if (ShouldApplyForFirstElement)
            break;
    }
}

void LevelView::DestroyStaleInstances() {
    for (const engine::ObjectRef<engine::Transform> &ref : needDestroy) {
        engine::Transform *child = ref.Get();
        if (child == nullptr)
            continue;
        engine::SceneObject &object = child->GameObject();
        // Detached first, so the pass over the root's children at the end of UpdateLevelView does
        // not pick it up again.
        child->SetParent(nullptr, false);
        object.SetName(kDisposedName);
        if (engine::SceneManager *scenes = object.Manager())
            scenes->Destroy(object);
        object.SetActive(false);
    }
}

void LevelView::InstantiateTemplates() {
    engine::SceneManager *scenes = GameObject().Manager();
    if (scenes == nullptr)
        return; // not in a running scene
    for (const engine::Template *original : needInstantiatePrefabs) {
        engine::SceneObject *instance = scenes->Instantiate(*original, instantiatePrefabsRoots.Get());
        if (instance == nullptr)
            continue;
        // The next look finds this instance by its template's name; under another name it would be
        // taken for stale and created anew.
        instance->SetName(original->Root().Name());
        // Without a container the instance stays in the scene but is not injected. Nothing here
        // injects it later, so SetDependencies has to come before the look is applied.
        if (diContainer == nullptr)
            continue;
        for (SceneObjectInjected *injected : instance->GetComponentsInChildren<SceneObjectInjected>(true)) {
            if (engine::Injectors::Shared().Inject<engine::Component>(*diContainer, *injected) ==
                engine::InjectResult::Unknown)
                engine::Log::ErrorF(kOwner, "no injector for a scene object of {0}", instance->Name());
        }
    }
}

// ---- controllers ----

const LevelViewVo *LevelView::CurrentEntry() const {
    // Goes by the requested index, not the applied one, so it is null after a request outside the
    // levels.
    return IsValidIndex(currentLevel) ? &levels[static_cast<size_t>(currentLevel)] : nullptr;
}

void LevelView::DropAnimatorCache() {
    // The cache holds plain pointers, which could outlive the instances removed by a look change.
    animatorsCache.clear();
    firstAnimator = nullptr;
    _isAnimatorCacheValid = false;
}

void LevelView::FillAnimatorCache() {
    animatorsCache.clear();
    for (const engine::ObjectRef<engine::SceneObject> &instance : instantiateGameObjects) {
        if (instance)
            for (engine::Animator *animator : instance->GetComponentsInChildren<engine::Animator>())
                animatorsCache.push_back(animator);
    }
    // Only the requested level's own entry is read here; objects shown by lower entries add no
    // controllers, even though they may still be visible.
    if (const LevelViewVo *entry = CurrentEntry()) {
        for (const engine::ObjectRef<engine::SceneObject> &shown : entry->showGeometry) {
            if (shown)
                for (engine::Animator *animator : shown->GetComponentsInChildren<engine::Animator>())
                    animatorsCache.push_back(animator);
        }
    }
    // The instances come first, so the first controller is the same list's head.
    firstAnimator = animatorsCache.empty() ? nullptr : animatorsCache.front();
    // A separate flag marks the cache as filled, so a look without controllers is not searched
    // again on each call.
    _isAnimatorCacheValid = true;
}

engine::Animator *LevelView::GetFirstAnimator() {
    if (!_isAnimatorCacheValid)
        FillAnimatorCache();
    return firstAnimator;
}

const std::vector<engine::Animator *> &LevelView::GetAnimators() {
    if (!_isAnimatorCacheValid)
        FillAnimatorCache();
    return animatorsCache;
}

void LevelView::SetAnimationTrigger(const std::string &trigger) {
    engine::Animator *animator = GetFirstAnimator();
    // The first controller is null when the look has none, and the trigger is then ignored.
    if (animator != nullptr && AnimationHelperStatic::HasParameter(animator, trigger))
        animator->SetTrigger(trigger);
}

void LevelView::SetAnimationTriggerForAllRootInLevels(const std::string &trigger) {
    for (engine::Animator *animator : GetAnimators()) {
        if (AnimationHelperStatic::HasParameter(animator, trigger))
            animator->SetTrigger(trigger);
    }
}

// ---- lookups ----

engine::Transform *LevelView::GetTransformInShowGeometryByName(std::string_view searchName) {
    // Instances win over shown objects, and inactive ones are passed over, so a hidden object of
    // that name is not returned.
    for (const engine::ObjectRef<engine::SceneObject> &instance : instantiateGameObjects) {
        if (instance)
            if (engine::Transform *found = FindActiveNamed(*instance, searchName))
                return found;
    }
    if (const LevelViewVo *entry = CurrentEntry()) {
        for (const engine::ObjectRef<engine::SceneObject> &shown : entry->showGeometry) {
            if (shown)
                if (engine::Transform *found = FindActiveNamed(*shown, searchName))
                    return found;
        }
    }
    return nullptr;
}

const std::vector<engine::Transform *> &LevelView::GetAllChildByNameInCurrentLevel(std::string_view childName,
                                                                                   engine::Transform *root) {
    // Cleared before the null check, so a null root gives an empty list and not the previous
    // result.
    allChildByNameInCurrentLevelCache.clear();
    if (root != nullptr)
        CollectActiveNamed(root->GameObject(), childName, allChildByNameInCurrentLevelCache);
    return allChildByNameInCurrentLevelCache;
}

int32_t LevelView::GetLevelByNameView(std::string_view nameView) const {
    // Shown objects are searched through all levels before any template is: a name shown at level
    // 3 and instantiated at level 1 gives 3.
    for (size_t i = 0; i < levels.size(); ++i) {
        if (HasObjectNamed(levels[i].showGeometry, nameView))
            return static_cast<int32_t>(i);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        if (HasTemplateNamed(levels[i].instantiatePrefabs, nameView))
            return static_cast<int32_t>(i);
    }
    // An unknown name gives the last index, for example 3 with 4 levels, and -1 when the count is
    // 0, so callers cannot tell a miss from a real match on the last level.
    return LevelsCount() - 1;
}

} // namespace game
