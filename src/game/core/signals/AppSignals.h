#pragma once
// The signals declared in the application scope, in declaration order. They
// reach their observers whichever scope fires them.
//
// Scene objects, components and assets are non-owning pointers, valid while
// the signal is delivered; an observer that keeps one stores a weak handle.

#include "game/core/signals/EventData.h"

#include <memory>
#include <string>

namespace engine {
class RectTransform;
class SignalBus;
} // namespace engine

namespace game {

class CurrencyAmount;
class IUiPresenter;
class SoundFxData;
class UiView;

// After every change to saved state.
struct SignalSaveGame {
    static constexpr const char *kName = "SignalSaveGame";
};

// A button of a screen was clicked; carries the button's rectangle.
struct SignalButtonClick {
    static constexpr const char *kName = "SignalButtonClick";
    engine::RectTransform *RectTransform = nullptr;
};

struct SignalShowView {
    static constexpr const char *kName = "SignalShowView";
    UiView *View = nullptr; // the view just shown
};

struct SignalHideView {
    static constexpr const char *kName = "SignalHideView";
    UiView *View = nullptr; // the view just hidden
};

struct SignalHideAllUi {
    static constexpr const char *kName = "SignalHideAllUi";
    IUiPresenter *UiPresenter = nullptr; // the presenter to leave open, or none
};

struct SignalRestoreHiddenUi {
    static constexpr const char *kName = "SignalRestoreHiddenUi";
};

struct SignalPlaySoundFx {
    static constexpr const char *kName = "SignalPlaySoundFx";
    const ::game::SoundFxData *SoundFxData = nullptr;
};

// One analytics event with its parameters.
struct SignalAnalyticsCustomSend {
    static constexpr const char *kName = "SignalAnalyticsCustomSend";
    std::string EventName;
    ::game::EventData EventData;

    // "EventName: <name>, EventData: <key>=<value>,..."
    std::string ToString() const;
};

struct SignalShowInterstitial {
    static constexpr const char *kName = "SignalShowInterstitial";
    std::string Place; // the ad placement name
};

struct SignalShowRewarded {
    static constexpr const char *kName = "SignalShowRewarded";
    std::string Place;                      // the ad placement name
    std::shared_ptr<CurrencyAmount> Reward; // what the ad grants
};

// Declares the ten application signals on the application scope's bus.
void DeclareAppSignals(engine::SignalBus &bus);

} // namespace game
