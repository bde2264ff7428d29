#pragma once
// Currency icons flying on the effects canvas: a reward that pops up and
// glides to the top bar, a burst of up to ten icons that scatter round a
// source and fly one after another to a target, and a spend that is thrown
// outward and shrinks away. Items come from a pool that grows as needed.

#include "game/ui_framework/TemplatePool.h"
#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Animator;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
} // namespace engine

namespace game {

class UiFxItemView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::RectTransform> Body; // moved by the burst and the glide
    engine::ObjectRef<engine::Image> ImageIcon;
    engine::ObjectRef<engine::Text> TextAmount; // may be none
    engine::ObjectRef<engine::Animator> animator;
    std::string triggerArrive = "arrive";
    std::string triggerMove = "move";
};

class UiFxView : public UiView {
public:
    static constexpr int kPoolSize = 10;
    static constexpr int kBurstMaximum = 10;

    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<UiFxItemView> FxItemView; // the item template, placed in the view
    float durationMove = 0.4f;                  // burst: each icon's flight
    float animationInstanceInterval = 0.07f;    // burst: spacing between icons
    float initialPositionRadius = 7.0f;         // scatter round a point
    engine::ObjectRef<engine::RectTransform> TestRectTransformSource;
    engine::ObjectRef<engine::RectTransform> TestRectTransformTarget;

    // The reward glide from a point (or a rectangle's position) to the target.
    void CollectSimpleAnimation(int amount, const engine::Sprite *icon, glm::vec3 startPosition,
                                engine::Transform &rectTransformTo, std::function<void()> complete);
    void CollectSimpleAnimation(int amount, const engine::Sprite *icon, engine::Transform &rectTransformFrom,
                                engine::Transform &rectTransformTo, std::function<void()> complete);
    // The burst; completes when the last icon starts its flight.
    engine::Sequence CollectAdvanceAnimation(int rewardCount, const engine::Sprite *icon,
                                             engine::Transform &rectTransformFrom, engine::Transform &rectTransformTo,
                                             std::function<void()> complete);
    // The spend throw from a point.
    void SpendingAnimation(int amount, const engine::Sprite *icon, glm::vec3 startPosition,
                           std::function<void()> complete);

    void TestCollectSimpleAnimation();
    void TestCollectAdvanceAnimation();
    void TestSpendingAnimation();

    // Made on first use when the view was not started yet.
    TemplatePool<UiFxItemView> *Pool();

protected:
    void OnStart() override { Pool(); }

private:
    UiFxItemView *PrepareItem(glm::vec3 position);

    std::optional<TemplatePool<UiFxItemView>> _poolFxItem;
};

} // namespace game
