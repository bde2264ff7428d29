/*
 * Works out which alpha, interaction and raycast settings apply to an object by walking from it to
 * the top of its hierarchy and combining the enabled groups met, its own included. Nothing is
 * cached, so a query sees current field values.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {

// A disabled group is skipped, but the walk continues to the groups above it.
template <class F> void ForEachGroup(const SceneObject &object, F visit) {
    for (const Transform *at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        for (CanvasGroup *group : at->GameObject().GetComponents<CanvasGroup>()) {
            if (group->Enabled())
                visit(*group);
        }
    }
}

} // namespace

void CanvasGroup::RegisterFields(TypeRegistry &registry) {
    registry.Type<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

// Two nested groups at 0.5 give 0.25; no group gives 1.
float CanvasGroup::EffectiveAlpha(const SceneObject &object) {
    float result = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup &group) { result *= group.alpha; });
    return result;
}

bool CanvasGroup::AllowsInteraction(const SceneObject &object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup &group) { allowed = allowed && group.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject &object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup &group) { allowed = allowed && group.blocksRaycasts; });
    return allowed;
}

} // namespace engine
