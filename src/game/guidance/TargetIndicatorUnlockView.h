#pragma once
// Placeholder: the common-style screen-edge target marker, made from its template. Its owner replaces it.

#include "engine/di/TemplateFactory.h"
#include "engine/scene/Component.h"

namespace game {

class TargetIndicatorUnlockView : public engine::Component {
public:
    // A new copy of the configured template on every Create.
    using Factory = engine::TemplateFactory<TargetIndicatorUnlockView>;

    virtual void Show(bool value) { (void)value; }
};

} // namespace game
