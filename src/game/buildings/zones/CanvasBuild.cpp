/*
 * Finds the price canvas of a zone and hands out one payment counter per currency. A counter is
 * created on the first request and kept in the map, so later requests for that id get the same
 * view.
 */
#include "game/buildings/zones/CanvasBuild.h"

#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/screens/common/UiCurrencyView.h"

#include "engine/kernel/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void CanvasBuild::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<CanvasBuild>("CanvasBuild")
        .Base<CanvasTriggerZone>()
        .Field("collectionCurrencyView", &CanvasBuild::collectionCurrencyView)
        .Required();
}

CanvasBuild *CanvasBuild::OfZone(const TriggerZone *zone, const engine::Component &owner, std::string_view ownerClass) {
    // A missing zone, a zone without a canvas and a canvas of another type all end up as null here
    // and share the error below.
    auto *canvas = dynamic_cast<CanvasBuild *>(zone != nullptr ? zone->CanvasTriggerZone() : nullptr);
    if (canvas == nullptr)
        engine::Log::ErrorF(ownerClass, "\"{0}\": the zone's canvas is not a CanvasBuild; no price, no payment",
                            owner.HasGameObject() ? owner.Name() : std::string("(detached)"));
    return canvas;
}

UiCurrencyView *CanvasBuild::CurrencyView(const std::string &currencyId) {
    if (auto found = Currencies.find(currencyId); found != Currencies.end())
        return found->second;
    CollectionCurrencyView *collection = collectionCurrencyView.Get();
    if (collection == nullptr) {
        // Counters may be requested repeatedly, so the flag limits the error to one per canvas.
        if (!_hasReportedMissingCollection)
            engine::Log::ErrorF("CanvasBuild", "\"{0}\" has no currency collection; no counter is shown", Name());
        _hasReportedMissingCollection = true;
        return nullptr;
    }
    UiCurrencyView *counter = collection->AddItem();
    // A failed creation is not stored in the map, so the next request tries again.
    if (counter == nullptr)
        return nullptr;
    counter->SetCurrencyId(currencyId);
    Currencies.emplace(currencyId, counter);
    return counter;
}

} // namespace game
