/*
 * Each request for a marker ends in one shared function, which copies a template, parents the copy
 * under the caller's transform and binds it to the indicator renderer. The arrow type only picks
 * which of the two templates is copied. Null is an ordinary result, given for a missing factory, a
 * factory that makes nothing or an unknown arrow type, so callers have to test for it.
 */
#include "game/guidance/missions/TargetIndicatorsController.h"

#include "game/guidance/missions/IndicatorRenderer.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <string>

namespace game {

namespace {

constexpr const char *kOwner = "TargetIndicatorsController";

} // namespace

TargetIndicatorsController::TargetIndicatorsController(TargetIndicatorView::Factory *indicatorFactory,
                                                       TargetIndicatorUnlockView::Factory *indicatorUnlockFactory,
                                                       IndicatorRenderer *indicatorRenderer)
    : _indicatorFactory(indicatorFactory), _indicatorUnlockFactory(indicatorUnlockFactory),
      _indicatorRenderer(indicatorRenderer) {}

TargetIndicatorView *TargetIndicatorsController::CreateIndicator(engine::Transform &root) {
    return Create(_indicatorFactory, root);
}

TargetIndicatorUnlockView *TargetIndicatorsController::CreateIndicatorCommon(engine::Transform &root) {
    return Create(_indicatorUnlockFactory, root);
}

TargetIndicatorBase *TargetIndicatorsController::CreateIndicatorByArrowType(MissionArrowType arrowType,
                                                                            engine::Transform &root) {
    switch (arrowType) {
    case MissionArrowType::Common:
        return CreateIndicatorCommon(root);
    case MissionArrowType::Tutorial:
        return CreateIndicator(root);
    default:
        // A bad table cell must not stop the level: refuse it and make nothing.
        engine::Log::Error(kOwner, "arrowType out of range: " + std::to_string(static_cast<int32_t>(arrowType)));
        return nullptr;
    }
}

// The body can stay in this source file because the two calls above instantiate it; a call from
// another source file would not link.
template <class T> T *TargetIndicatorsController::Create(engine::TemplateFactory<T> *factory, engine::Transform &root) {
    if (factory == nullptr) {
        engine::Log::Error(kOwner, std::string("no template factory for ") + engine::ShortTypeName<T>());
        return nullptr;
    }
    // The copy is made without a parent and then placed under the root with
    // its template-local placement kept.
    T *marker = factory->Create();
    if (marker == nullptr)
        return nullptr;
    marker->GetTransform().SetParent(&root, false);
    // The renderer is looked up again for each marker, since the reference may be empty. The
    // marker is then still returned, placed under the root but without Init.
    if (IndicatorRenderer *renderer = _indicatorRenderer.Get())
        marker->Init(*renderer);
    return marker;
}

} // namespace game
