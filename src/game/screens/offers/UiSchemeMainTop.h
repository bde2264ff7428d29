#pragma once
// The top bar's presenters: resources, the button panel, castle progress and
// the offer button. Registered; nothing asks it anything yet.

#include "game/ui_framework/UiSchemeBuilder.h"

namespace game {

class UiSchemeMainTop final : public UiSchemeBuilder {
public:
    using UiSchemeBuilder::UiSchemeBuilder;

    void Initialize() override;
};

} // namespace game
