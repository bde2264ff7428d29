#pragma once
// The barracks upgrade panel: fills in the price, the rank stars, the
// blocking condition and a live copy of the barracks' squad, and upgrades
// for the price, for a rewarded advertisement or for a ticket, then shows
// the new squad with its upgrade animation while the panel stays open.

#include "game/battle/formations/PrototypeSquadFormation.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/screens/IUiBarracksUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiBarracksUpgradeView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/ecs/Entity.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace engine {
class IPreferences;
class Scope;
} // namespace engine

namespace game {

class GameConfig;
class IAdController;
class IBuildingsProvider;
class ICurrencyController;
class IUpgradeProvider;
class PoolController;
enum class EUiOfferAction : int32_t;

class UiBarracksUpgradeViewPresenter final : public UiPresenter<UiBarracksUpgradeView>,
                                             public IUiBarracksUpgradeViewPresenter {
public:
    static constexpr const char *kLogOwner = "UiBarracksUpgradeViewPresenter";
    static constexpr const char *AdPlacement = "ad_rewarded_upgrade_building_level";
    static constexpr const char *kCharacterRenderLayer = "CharacterRender";

    UiBarracksUpgradeViewPresenter(engine::Scope &container, GameConfig &gameConfig,
                                   ICurrencyController &currencyController, IUpgradeProvider &upgradeProvider,
                                   PoolController &poolController, IAdController &adController,
                                   IBuildingsProvider &buildingsProvider, engine::IPreferences &preferences);

    void Initialize() override;
    void Dispose() override;

    void Open(GameEntity &entity, bool hasUpgradeBeforeOpen) override;
    void Close() override;

    // A paid upgrade of the stored building, whatever the buttons show.
    void ButtonUpgrade();
    // The upgrade trigger on the squad frame's animator.
    void PlayFrameAnimation();

    // What tests read.
    PrototypeSquadFormation *SquadPreview() const { return _prototypeSquadFormation.Get(); }
    float SquadPower() const { return _squadPower; }

private:
    void ShowPrice(GameEntity &entity, const std::vector<CurrencyAmountPtr> &price);
    void ShowCondition(GameEntity &entity);
    void ShowLevelsInfo(GameEntity &entity);
    void SetStars(int count, bool animated);
    void AddStar(bool animated);
    void BuildSquadPreview(GameEntity &entity);
    void DestroySquadPreview();
    void SpawnUpgradeEffect(engine::Transform &at);
    void PlayAfterUpgrade();
    void ShowRewardButtons();
    void CountOffer();
    void RewardedUpgrade();
    void Reward(bool spendTicket);
    void LevelUp(GameEntity &entity, bool isFree);
    // The stored building when it may still be upgraded; a warning otherwise.
    GameEntity *UpgradableEntity(GameEntity *entity, const char *what);
    void SendClickThrough(EUiOfferAction action);
    void WriteSquadPower(float value);

    engine::Scope &_container;
    GameConfig &_gameConfig;
    ICurrencyController &_currencyController;
    IUpgradeProvider &_upgradeProvider;
    PoolController &_poolController;
    IAdController &_adController;
    IBuildingsProvider &_buildingsProvider;
    engine::IPreferences &_preferences;

    engine::EntityRef<GameEntity> _entity;
    std::vector<CurrencyAmountPtr> _price;
    bool _hasUpgradeBefore = false;
    engine::ObjectRef<PrototypeSquadFormation> _prototypeSquadFormation;
    engine::Tween _showAfterUpgradeActions;
    engine::Tween _powerCount;
    std::vector<engine::Tween> _pendingStars;
    float _squadPower = 0.0f;
};

} // namespace game
