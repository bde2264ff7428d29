#pragma once
// Placeholder: the presenter group of the top bar. The screens subsystem replaces it.

#include "game/ui_framework/UiSchemeBuilder.h"

namespace game {

class UiSchemeMainTop final : public UiSchemeBuilder {
public:
    using UiSchemeBuilder::UiSchemeBuilder;
};

} // namespace game
