#pragma once
// The islands-map screen: opens the map over the level (or attacks at once
// when the remote configuration switches the map off), lists the player's
// resources, and on the attack writes the travelling army into the save and
// loads the island of the current level index.

#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/screens/map/UiBattleActivateMapView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"

#include <functional>

namespace game {

class GameConfig;
class GameEntity;
class IBuildingsProvider;
class ICameraProvider;
class ICurrencyController;
class IGameDataLoadController;
class IInputProvider;
class ISceneController;
class IUiCharactersIndicatorViewPresenter;
class IUiPlayerResourcesViewPresenter;
class UiMap2DViewPresenter;
struct ArmyTransferVo;

class UiBattleActivateMapViewPresenter final : public UiPresenter<UiBattleActivateMapView>,
                                               public IUiBattleActivateMapViewPresenter {
public:
    static constexpr const char *kLogOwner = "UiBattleActivateMapViewPresenter";

    // The indicator layer, the input and the top bar may be missing (a level
    // without them, tests).
    UiBattleActivateMapViewPresenter(IGameDataLoadController &gameDataLoad, IBuildingsProvider &buildingsProvider,
                                     UiMap2DViewPresenter &map, IUiCharactersIndicatorViewPresenter *indicators,
                                     ICameraProvider &cameraProvider, ISceneController &sceneController,
                                     IInputProvider *inputProvider, GameConfig &gameConfig,
                                     ICurrencyController &currencyController,
                                     IUiPlayerResourcesViewPresenter *playerResources);

    void Initialize() override;

    engine::Observable<UiPresenter<> *> OnShow() const override { return UiPresenter::OnShow(); }
    engine::Observable<UiPresenter<> *> OnHide() const override { return UiPresenter::OnHide(); }
    void ShowMapExpandBorder(int levelIndex, bool isWin, std::function<void()> complete) override;

    // The travel button of the start panel.
    void Open();
    void Close();
    // The attack was chosen (the panel's button or a castle of the map).
    engine::Observable<engine::Unit> OnBattleActivateMap() const { return _onBattleActivateMap.AsObservable(); }
    bool IsMapEnabled() const;

private:
    void Attack();
    void ListResources();
    void WriteArmyTransfer();
    void SetButtonsActive(bool value);

    IGameDataLoadController &_gameDataLoad;
    IBuildingsProvider &_buildingsProvider;
    UiMap2DViewPresenter &_map;
    IUiCharactersIndicatorViewPresenter *_indicators;
    ICameraProvider &_cameraProvider;
    ISceneController &_sceneController;
    IInputProvider *_inputProvider;
    GameConfig &_gameConfig;
    ICurrencyController &_currencyController;
    IUiPlayerResourcesViewPresenter *_playerResources;
    engine::Subject<engine::Unit> _onBattleActivateMap;
};

} // namespace game
