#pragma once
// The top bar's resource pills: an item per currency the player owns,
// counted on every change. One count and one icon punch run at a time
// across all items: a new change completes the running count first.
// Off on travel levels.

#include "game/screens/hud/IUiPlayerResourcesViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/reactive/Subject.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string>

namespace game {

class CurrencyData;
class ICurrencyController;
class ISceneController;

class UiPlayerResourcesViewPresenter final : public UiPresenter<UiPlayerResourcesView>,
                                             public IUiPlayerResourcesViewPresenter {
public:
    UiPlayerResourcesViewPresenter(ICurrencyController &currencies, ISceneController &sceneController);

    void Initialize() override;

    engine::Observable<std::string> OnHasSetValueNotZero() const override {
        return _onHasSetValueNotZero.AsObservable();
    }
    void ShowPanel() override;
    void HidePanel() override;
    const ResourceItemViews &GetResourceItems() const override { return _resourceItemViews; }

private:
    static bool HasItem(const CurrencyData *currency);
    void CurrencyInit(const std::string &id);
    void OnResourcesChange(const std::string &id);
    void SetAmountAndCheckShowItem(UiResourceItemView &item, int32_t value);
    void UpdateNormalRoot();
    void Animate(UiResourceItemView &item, int32_t previous, int32_t value);

    ICurrencyController &_currencies;
    ISceneController &_sceneController;
    engine::Subject<std::string> _onHasSetValueNotZero;
    ResourceItemViews _resourceItemViews;
    engine::Tween _tweenAmount;
    engine::Tween _tweenScale;
};

} // namespace game
