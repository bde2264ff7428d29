/*
 * Fills the characters indicator interface and the late-tick hook with empty bodies, so calls in
 * any order leave the presenter unchanged.
 */
#pragma once
// Placeholder: the presenter of a screen. The screens subsystem replaces it.

#include "engine/di/Hooks.h"
#include "game/screens/UiCharactersIndicatorView.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"
#include "game/ui_framework/UiPresenter.h"

namespace game {

class UiCharactersIndicatorViewPresenter final : public UiPresenter<UiCharactersIndicatorView>,
                                                 public IUiCharactersIndicatorViewPresenter,
                                                 public engine::ILateTickable {
public:
    void LateTick() override {}
    // The transform is neither read nor kept, so its lifetime does not matter to this class.
    void ShowMaxStackIndicator(engine::Transform &) override {}
    void HideMaxStackIndicator() override {}
    void Hide() override {}
    void Show() override {}
};

} // namespace game
