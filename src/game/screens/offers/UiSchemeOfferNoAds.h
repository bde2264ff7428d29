#pragma once
// The screens that hold back the no-ads offer popup: while any of them is
// shown, the popup waits.

#include "game/ui_framework/UiSchemeBuilder.h"

namespace game {

class UiSchemeOfferNoAds final : public UiSchemeBuilder {
public:
    using UiSchemeBuilder::UiSchemeBuilder;

    void Initialize() override;
};

} // namespace game
