#pragma once
// Placeholder: the presenter group of the screens that hold back the no-ads offer popup. The screens subsystem replaces
// it.

#include "game/ui_framework/UiSchemeBuilder.h"

namespace game {

class UiSchemeOfferNoAds final : public UiSchemeBuilder {
public:
    using UiSchemeBuilder::UiSchemeBuilder;
};

} // namespace game
