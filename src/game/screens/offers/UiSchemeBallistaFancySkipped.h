#pragma once
// The views whose opening and closing the ballista promo button ignores.
// Not registered by the level: the promo button is not wired in.

#include "game/ui_framework/UiSchemeViewBuilder.h"

namespace game {

class UiSchemeBallistaFancySkipped final : public UiSchemeViewBuilder {
public:
    using UiSchemeViewBuilder::UiSchemeViewBuilder;

    void Initialize() override;
};

} // namespace game
