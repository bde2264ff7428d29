#pragma once
// The common-style (unlock) target marker, made from its template.

#include "game/guidance/missions/TargetIndicatorBase.h"

#include "engine/di/TemplateFactory.h"

namespace game {

class TargetIndicatorUnlockView : public TargetIndicatorBase {
public:
    // A new copy of the configured template on every Create.
    using Factory = engine::TemplateFactory<TargetIndicatorUnlockView>;
};

} // namespace game
