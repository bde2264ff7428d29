#pragma once
// The object the level camera looks at; no behaviour of its own.

#include "engine/di/TemplateFactory.h"
#include "engine/scene/Component.h"

namespace game {

class TargetCameraView : public engine::Component {
public:
    // A new copy of the configured template on every Create.
    using Factory = engine::TemplateFactory<TargetCameraView>;
};

} // namespace game
