#pragma once
// Where the screen kit's templates live: screens and canvases instantiate
// their parts from these resource paths.

namespace game::ui_templates {

// Counters: icon and amount, with a maximum, with a progress fill.
inline constexpr const char *CurrencyView = "Ui/Views/UiCurrencyView";
inline constexpr const char *CurrencyViewMaximum = "Ui/Views/UiCurrencyViewMaximum";
inline constexpr const char *CurrencyViewFill = "Ui/Views/UiCurrencyViewFill";
// Smart buttons: a rewarded one with its ad badge, a buy one.
inline constexpr const char *ButtonRewardSmart = "Ui/Views/ButtonRewardSmart";
inline constexpr const char *ButtonSmart = "Ui/Views/ButtonSmart";
inline constexpr const char *StarsView = "Ui/Views/UiStarsView";
// The application scope's loading views.
inline constexpr const char *LoadingView = "Ui/Views/UiLoadingView";
inline constexpr const char *LoadingClouds = "Ui/Views/UiLoadingClouds";
inline constexpr const char *LoadingFast = "Ui/Views/UiLoadingFast";
// The top bar, the hints and the joystick overlay.
inline constexpr const char *PlayerResourcesView = "Ui/Views/UiPlayerResourcesView";
inline constexpr const char *CastleProgressView = "Ui/Views/UiCastleProgressView";
inline constexpr const char *HintsView = "Ui/Views/UiHintsView";
inline constexpr const char *JoystickTutorialView = "Ui/Views/UiJoystickTutorialView";
inline constexpr const char *FxView = "Ui/Views/UiFxView";
inline constexpr const char *CharactersIndicatorView = "Ui/Views/UiCharactersIndicatorView";

// The views over buildings and bots.
inline constexpr const char *BuildingMarketCapacityView = "Ui/World/UiBuildingMarketCapacityView";
inline constexpr const char *CurrencyConverterView = "Ui/World/UiCurrencyConverterView";
inline constexpr const char *BuildingCapacityView = "Ui/World/UiBuildingCapacityView";
inline constexpr const char *BuildingFullWarningView = "Ui/World/UiBuildingFullWarningView";
inline constexpr const char *InteractView = "Ui/World/UiInteractView";
inline constexpr const char *MarketTradeView = "Ui/World/UiMarketTradeView";
inline constexpr const char *ResourcesDisposeView = "Ui/World/UiResourcesDisposeView";
inline constexpr const char *StockErrorView = "Ui/World/UiStockErrorView";
inline constexpr const char *StorageErrorView = "Ui/World/UiStorageErrorView";
inline constexpr const char *BotOrderView = "Ui/World/UiBotOrderView";
inline constexpr const char *TradeProgressView = "Ui/World/UiTradeProgressView";

// Sprites.
inline constexpr const char *SpriteFolder = "Ui/Sprites/";

} // namespace game::ui_templates
