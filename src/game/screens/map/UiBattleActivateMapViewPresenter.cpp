/*
 * Drives the map panel from opening to either an attack or a close. The panel's button, a castle
 * on the map and a switched-off map all end in Attack, which announces the choice, saves the army
 * and loads the travel level. Close instead gives the level back its input, camera and indicators.
 * ShowMapExpandBorder is a separate path that uses the map without showing the panel.
 */
#include "game/screens/map/UiBattleActivateMapViewPresenter.h"

#include "game/battle/formations/SquadFormationBase.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProductionAdvancedCharacter.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/CharacterView.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/AppSignals.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"
#include "game/screens/hud/IUiPlayerResourcesViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesView.h"
#include "game/screens/map/UiMap2DViewPresenter.h"
#include "game/ui_framework/ExtensionsUi.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

constexpr const char *kPlaceAttack = "ad_interstitial_attack_map";
constexpr const char *kPlaceClose = "ad_interstitial_map_close";

void SetButtonActive(const engine::ObjectRef<engine::Button> &button, bool value) {
    if (engine::Button *target = button.Get())
        target->GameObject().SetActive(value);
}

} // namespace

UiBattleActivateMapViewPresenter::UiBattleActivateMapViewPresenter(
    IGameDataLoadController &gameDataLoad, IBuildingsProvider &buildingsProvider, UiMap2DViewPresenter &map,
    IUiCharactersIndicatorViewPresenter *indicators, ICameraProvider &cameraProvider, ISceneController &sceneController,
    IInputProvider *inputProvider, GameConfig &gameConfig, ICurrencyController &currencyController,
    IUiPlayerResourcesViewPresenter *playerResources)
    : _gameDataLoad(gameDataLoad), _buildingsProvider(buildingsProvider), _map(map), _indicators(indicators),
      _cameraProvider(cameraProvider), _sceneController(sceneController), _inputProvider(inputProvider),
      _gameConfig(gameConfig), _currencyController(currencyController), _playerResources(playerResources) {}

void UiBattleActivateMapViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiBattleActivateMapView *view = View();
    // Without a view nothing is subscribed, so an attack chosen on the map is not heard either.
    if (view == nullptr)
        return;
    view->GameObject().SetActive(false);
    if (engine::Button *attack = view->buttonBattleActivateMap.Get()) {
        engine::ObjectRef<engine::Button> ref(*attack);
        Disposables.Add(attack->OnClick().Subscribe([this, ref] {
            // A click on a non-interactable button is ignored. The map's own attack event below
            // has no such check.
            if (ref && ref->IsInteractable())
                Attack();
        }));
    }
    Disposables.Add(_map.OnBattleActivateMap().Subscribe([this] { Attack(); }));
    if (engine::Button *close = view->buttonClose.Get())
        Disposables.Add(close->OnClick().Subscribe([this] { Close(); }));
}

bool UiBattleActivateMapViewPresenter::IsMapEnabled() const {
    return _gameConfig.IsGameMapEnabled();
}

// Indicators are hidden in every case, even if the map is off or the view is missing.
void UiBattleActivateMapViewPresenter::Open() {
    if (_indicators != nullptr)
        _indicators->Hide();
    // Input is left untouched on this path, as no panel opens that would have to return it.
    if (!IsMapEnabled()) {
        Attack();
        return;
    }
    UiBattleActivateMapView *view = View();
    if (view == nullptr)
        return;
    // Input stays off until Close turns it on again. This comes after the view check, so it isn't
    // taken away when there is no panel to close.
    if (_inputProvider != nullptr)
        _inputProvider->ShowInput(false);
    SetButtonsActive(false);
    Show();
    ListResources();
    // Attack leaves both buttons inactive, so each opening has to bring them back, and only once
    // the resource list is filled.
    SetButtonActive(view->buttonBattleActivateMap, true);
    if (engine::Button *attack = view->buttonBattleActivateMap.Get())
        attack->interactable = true;
    SetButtonActive(view->buttonClose, true);
    _map.Open(_sceneController.CurrentLevelIndex());
    // Done after the map has opened, so the panel ends up last among its siblings.
    view->GameObject().GetTransform().SetAsLastSibling();
}

// Copies the top bar's amounts as they are at opening; later changes don't reach this list. The
// view must exist, which Open has checked. Amounts of 120, 0 and 7 give two items.
void UiBattleActivateMapViewPresenter::ListResources() {
    CollectionResourceItem *collection = View()->collectionCurrencyView.Get();
    if (collection == nullptr)
        return;
    // Cleared before the top bar is checked, so entries from an earlier opening don't stay when
    // there is no top bar.
    collection->Clear();
    if (_playerResources == nullptr)
        return;
    for (const auto &[id, source] : _playerResources->GetResourceItems()) {
        if (source == nullptr || source->Amount == 0)
            continue;
        UiResourceItemView *item = collection->AddItem();
        if (item == nullptr)
            return;
        // An unknown currency keeps the item's own icon but still gets its amount. Unlike the top
        // bar, the plain icon is used for important currencies too.
        const CurrencyData *currency = _currencyController.GetCurrencyDataById(id);
        if (engine::Image *icon = item->imageIcon.Get(); icon != nullptr && currency != nullptr)
            icon->sprite = currency->Icon();
        if (engine::Text *amount = item->textAmount.Get())
            amount->SetText(ExtensionsUi::FormatNumber(source->Amount));
        item->CurrencyId = id;
        item->Amount = source->Amount;
    }
}

// The buttons go first, so the panel can't start a second attack. Observers are told before the
// army is written, and the army is written before the load, while the level's buildings are still
// there to be read.
void UiBattleActivateMapViewPresenter::Attack() {
    SetButtonsActive(false);
    _signalBus->Fire(SignalShowInterstitial{kPlaceAttack});
    _onBattleActivateMap.OnNext(engine::Unit{});
    WriteArmyTransfer();
    _sceneController.LoadTravelLevel(_sceneController.CurrentLevelIndex());
}

// Adds one entry per built barracks to the save data; without save data the attack goes on with
// nothing written.
void UiBattleActivateMapViewPresenter::WriteArmyTransfer() {
    const std::shared_ptr<GameDataVo> &data = _gameDataLoad.CurrentGameData().GameDataVo;
    if (data == nullptr)
        return;
    // A new list drops the army of an earlier trip, so a level without barracks leaves it empty,
    // not outdated.
    data->ArmyTransfer = NewList<std::shared_ptr<ArmyTransferVo>>();
    for (GameEntity *entity : _buildingsProvider.GetProductionsAdvanceCharacter()) {
        if (entity == nullptr || !entity->hasBuildingView() || !entity->hasProductionAdvancedCharacter())
            continue;
        const BuildingView *building = entity->buildingView().BuildingView.Get();
        const OcProductionAdvancedCharacter *barracks = entity->productionAdvancedCharacter().Data.Get();
        // A building at level 0 sends no entry.
        if (building == nullptr || barracks == nullptr || building->Level() == 0)
            continue;
        auto army = std::make_shared<ArmyTransferVo>();
        if (building->BuildingData() != nullptr)
            army->BuildingId = building->BuildingData()->Id();
        army->Characters = NewList<std::string>();
        SquadFormationBase *formation = barracks->GetSquadFormation();
        // Barracks without a formation still get an entry, with an empty character list.
        if (formation != nullptr) {
            for (const CharactersTargets &slot : formation->CharactersIndicators()) {
                const CharacterView *character = slot.Character.Get();
                // Empty slots are skipped and their positions not kept: five slots with three
                // characters give three ids in slot order.
                if (character != nullptr)
                    army->Characters->push_back(character->CharacterDataId());
            }
        }
        army->SquadIndex = barracks->GetSquadFormationIndex(formation);
        data->ArmyTransfer->push_back(std::move(army));
    }
}

void UiBattleActivateMapViewPresenter::Close() {
    if (_inputProvider != nullptr)
        _inputProvider->ShowInput(true);
    // Enabled whatever its state; nothing in this class switches the camera off.
    if (engine::Camera *camera = _cameraProvider.MainCamera())
        camera->SetEnabled(true);
    _map.Close();
    Hide();
    _signalBus->Fire(SignalShowInterstitial{kPlaceClose});
    if (_indicators != nullptr)
        _indicators->Show();
}

// The callback is handed to the map after a win with the map enabled; otherwise it runs at once,
// so the caller can go on either way. It may be empty. The indicators are hidden in both cases and
// not shown again here.
void UiBattleActivateMapViewPresenter::ShowMapExpandBorder(int levelIndex, bool isWin, std::function<void()> complete) {
    if (_indicators != nullptr)
        _indicators->Hide();
    if (IsMapEnabled() && isWin) {
        // The map is opened on the given level before its border animation is started.
        _map.Open(levelIndex);
        _map.ShowMapExpandBorder(levelIndex, std::move(complete));
        return;
    }
    if (complete)
        complete();
}

// Does nothing without a view, which lets Attack run when the map is off and no panel exists.
void UiBattleActivateMapViewPresenter::SetButtonsActive(bool value) {
    if (UiBattleActivateMapView *view = View()) {
        SetButtonActive(view->buttonBattleActivateMap, value);
        SetButtonActive(view->buttonClose, value);
    }
}

} // namespace game
