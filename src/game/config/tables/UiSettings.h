/*
 * Holds the UI timings as an asset: private values filled through the field table and read through
 * plain getters.
 */
#pragma once
// UI timings.

#include "game/config/quorvel/FieldTable.h"

#include "engine/scene/Asset.h"

namespace game {

class UiSettings : public engine::Asset {
public:
    float DelayHideSeconds() const { return delayHideSeconds; }
    float UiUpdateIntervalSeconds() const { return uiUpdateIntervalSeconds; }
    float HintDurationShowSeconds() const { return hintDurationShowSeconds; }
    float AutoScrollTime() const { return autoScrollTime; }

    static const quorvel::FieldTable<UiSettings> &Settings();

private:
    // These values stay in force when the settings file fails to read, since that read is all or
    // nothing.
    float delayHideSeconds = 0.2f;
    float uiUpdateIntervalSeconds = 1.0f;
    float hintDurationShowSeconds = 2.0f;
    float autoScrollTime = 5.0f;
};

} // namespace game
