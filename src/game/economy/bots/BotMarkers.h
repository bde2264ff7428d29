#pragma once
// The world-space markers over worker bots (nothing to fetch, storage full):
// each faces the camera on its parent's canvas, starts hidden and is
// localised. A marker field left empty in content is logged and looked up
// among the bot's children.

#include "game/core/ecs/ObjectComponent.h"

#include "engine/kernel/Log.h"
#include "engine/scene/ObjectRef.h"

#include <string>
#include <vector>

namespace game {

class ILocalizationSetter;
class UiViewCanvasParent;

// Hides the marker, gives it its parent's canvas and lists it; none is skipped.
void PrepareBotMarker(UiViewCanvasParent *marker, std::vector<UiViewCanvasParent *> &prepared,
                      ILocalizationSetter *localizationSetter);

template <class TMarker>
void PrepareBotMarker(ObjectComponent &bot, engine::ObjectRef<TMarker> &field, const std::string &ownerName,
                      const std::string &markerName, std::vector<UiViewCanvasParent *> &prepared,
                      ILocalizationSetter *localizationSetter) {
    if (field.Get() == nullptr) {
        engine::Log::Error("", ownerName + " Init error " + markerName + " not set : " + bot.ObjectName());
        field = bot.GetComponentInChildren<TMarker>(true);
    }
    PrepareBotMarker(field.Get(), prepared, localizationSetter);
}

} // namespace game
