/*
 * Registers the squad panel, its row, the row collection and the older panel form with the
 * engine's type registry. Each function pairs field names with member pointers and holds no state
 * of its own.
 */
#include "game/screens/battle/UiSquadSelectView.h"

#include "game/screens/common/UiCurrencyView.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

void UiCharacterSelectItem::RegisterType(engine::TypeRegistry &registry) {
    using U = UiCharacterSelectItem;
    // Entity has no entry here, because the presenter sets that pointer when it creates the row.
    registry.Type<U>("UiCharacterSelectItem")
        .Base<UiView>()
        .Field("textPrice", &U::textPrice)
        .Field("textCount", &U::textCount)
        .Field("textLevel", &U::textLevel)
        .Field("imageCurrencyIcon", &U::imageCurrencyIcon)
        .Field("imageIconCharacter", &U::imageIconCharacter)
        .Field("buttonSelect", &U::buttonSelect)
        .Field("slider", &U::slider)
        .Field("characterSpawnPoint", &U::characterSpawnPoint);
}

void CollectionCharacterSelectItem::RegisterType(engine::TypeRegistry &registry) {
    // The registration is kept in a variable so that AddFields can add the collection's fields to
    // it.
    auto type = registry.Type<CollectionCharacterSelectItem>("CollectionCharacterSelectItem");
    AddFields(type);
}

void UiSquadSelectView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiSquadSelectView;
    registry.Type<U>("UiSquadSelectView")
        .Base<UiView>()
        .Field("buttonReward", &U::buttonReward)
        .Field("currencyView", &U::currencyView)
        .Field("collectionCharacterSelectItems", &U::collectionCharacterSelectItems);
}

void UiSuadSelectCharacter::UiSquadSelectView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiSuadSelectCharacter::UiSquadSelectView;
    // Two classes share the short name UiSquadSelectView, so this one registers with its namespace
    // in front; the bare name would collide with the panel above.
    registry.Type<U>("UiSuadSelectCharacter.UiSquadSelectView")
        .Base<UiView>()
        .Field("collectionCharacterSelectItem", &U::collectionCharacterSelectItem);
}

} // namespace game
