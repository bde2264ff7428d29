#pragma once
// Placeholder: the tutorial-style screen-edge target marker, made from its template. Its owner replaces it.

#include "engine/di/TemplateFactory.h"
#include "engine/scene/Component.h"

namespace game {

class TargetIndicatorView : public engine::Component {
public:
    // A new copy of the configured template on every Create.
    using Factory = engine::TemplateFactory<TargetIndicatorView>;
};

} // namespace game
