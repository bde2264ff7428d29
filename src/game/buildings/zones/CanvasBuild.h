#pragma once
// The canvas of a build or upgrade zone: one payment counter per price
// currency, made on demand through its collection.

#include "game/buildings/zones/CanvasTriggerZone.h"

#include <map>
#include <string>
#include <string_view>

namespace game {

class CollectionCurrencyView;
class TriggerZone;
class UiCurrencyView;

class CanvasBuild : public CanvasTriggerZone {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // The price canvas of a build or upgrade zone; nullptr, and an error
    // naming `owner`'s object, when the zone's canvas is not a CanvasBuild.
    static CanvasBuild *OfZone(const TriggerZone *zone, const engine::Component &owner, std::string_view ownerClass);

    // The counter of the currency, made from the collection's template the
    // first time; nullptr (and one error) when the canvas has no collection.
    UiCurrencyView *CurrencyView(const std::string &currencyId);

    engine::ObjectRef<CollectionCurrencyView> collectionCurrencyView;
    std::map<std::string, UiCurrencyView *> Currencies; // currency id to its counter

private:
    bool _hasReportedMissingCollection = false;
};

} // namespace game
