#pragma once
// The resources tab of the developer console: the balance of one chosen
// currency with add and spend, a grant of 500 of every ordinary currency,
// and level cheats (the battle ones on travel levels only).

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class Dropdown;
class Image;
class InputField;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

class IBallistaService;
class IBuildingsController;
class ICharactersController;
class ICurrencyController;
class IGameDataController;
class ISceneController;

// One currency of the list.
class UiDebugCurrencyItem : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonSelect;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Text> caption;
};

class CollectionDebugCurrencyItem : public UiCollection<UiDebugCurrencyItem> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiDebugItemCurrencyView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonAdd;
    engine::ObjectRef<engine::Button> buttonSpend;
    engine::ObjectRef<engine::Text> textAmount;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Dropdown> dropdown; // not used
    engine::ObjectRef<engine::InputField> inputField;
    engine::ObjectRef<engine::Button> buttonCurrency;
    engine::ObjectRef<CollectionDebugCurrencyItem> collectionDebugCurrencyItem;
};

class UiDebugResourcesView : public UiView {
public:
    static constexpr int32_t kGrantAmount = 500;

    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<UiDebugItemCurrencyView> uiDebugItemCurrencyView;
    engine::ObjectRef<engine::Button> buttonBallistaResetLevel;
    engine::ObjectRef<engine::Button> buttonRestartLevel;
    engine::ObjectRef<engine::Button> buttonBuildAllBuildings;
    engine::ObjectRef<engine::Button> buttonKillAllEnemies;
    engine::ObjectRef<engine::Button> buttonDestroyAllEnemyBuildings;
    engine::ObjectRef<engine::Button> buttonWinNow;
    engine::ObjectRef<engine::Button> buttonAdd500;
    engine::ObjectRef<engine::Button> buttonKillMainPlayer;
    engine::ObjectRef<engine::Button> buttonResetProfile;

    void Construct(ICurrencyController &currencyController, ISceneController &sceneController,
                   IBuildingsController &buildingsController, ICharactersController &charactersController,
                   IGameDataController &gameDataController, IBallistaService &ballistaService);
    void Initialize();

    void UpdateCurrencySelect();
    void UpdateCurrenciesList();
    void Add();
    void Spend();
    void AddAllCurrencies();
    void Victory();
    void KillMainPlayer();
    // Key shortcuts; nothing calls it.
    void CheckButton(int64_t frame, bool isWHeld, bool isSHeld, bool isVHeld);

    const std::string &LastSelectedCurrencyId() const { return _lastSelectedCurrencyId; }

private:
    // The input's value when it parses above 0 (true), else the balance (false).
    bool GetAmountForCurrency(int32_t &amount) const;
    void AddById(const std::string &id, int32_t amount);
    void ShowList(bool isShown);
    // "RegularCoins", or the first ordinary currency when the content has no such one.
    std::string DefaultCurrencyId() const;

    ICurrencyController *_currencyController = nullptr;
    ISceneController *_sceneController = nullptr;
    IBuildingsController *_buildingsController = nullptr;
    ICharactersController *_charactersController = nullptr;
    IGameDataController *_gameDataController = nullptr;
    IBallistaService *_ballistaService = nullptr;
    std::string _lastSelectedCurrencyId;
    int64_t _lastFrameKeyPressed = -1;
};

} // namespace game
