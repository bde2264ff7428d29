#pragma once
// The market's sell panel, shown while the leader stands in the market's
// zone: each row sells the whole held amount of its resource at its rate;
// every sale is published on `OnExchange`.

#include "game/screens/IUiItemSellViewPresenter.h"
#include "game/screens/upgrades/UiItemSellView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/ecs/Entity.h"
#include "engine/reactive/Subject.h"

namespace game {

class ICurrencyController;
class IResourceExchangerAddedReactiveSystem;

class UiItemSellViewPresenter final : public UiPresenter<UiItemSellView>, public IUiItemSellViewPresenter {
public:
    static constexpr const char *kLogOwner = "UiItemSellViewPresenter";

    UiItemSellViewPresenter(IResourceExchangerAddedReactiveSystem &exchangerSystem,
                            ICurrencyController &currencyController);

    void Initialize() override;

    engine::Observable<CurrencyExchangeData> OnExchange() const override { return _onExchange.AsObservable(); }

    // Rebuilds the rows for the market's exchanges.
    void Open(GameEntity &entity);

private:
    void Refresh(UiItemSellItemView &item);
    void Exchange(UiItemSellItemView &item, bool hasReward);
    // The credit of a sale of `amount`: the rate times it, truncated.
    static int32_t Credit(const ResourceExchangeData &exchange, int32_t amount);

    IResourceExchangerAddedReactiveSystem &_exchangerSystem;
    ICurrencyController &_currencyController;

    engine::Subject<CurrencyExchangeData> _onExchange;
    engine::EntityRef<GameEntity> _lastEntity;
};

} // namespace game
