/*
 * Publishes the unit-upgrade panel and its rows to the type registry under string names, so that
 * engine code can reach their members by name. The panel holds a collection, and the collection
 * holds one item view for each row shown. Nothing here reads or changes a member's value; the
 * presenter does that at run time.
 */
#include "game/screens/UiUnitUpgradeView.h"

#include "game/screens/common/UiCurrencyView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UiUnitUpgradeItemView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiUnitUpgradeItemView;
    // A row's OcProductionCharacter link is left out on purpose of this list: the presenter's
    // AddRow sets it when it creates the row.
    registry.Type<U>("UiUnitUpgradeItemView")
        .Base<UiView>()
        .Field("icon", &U::icon)
        .Field("textCaption", &U::textCaption)
        .Field("textLevelNumber", &U::textLevelNumber)
        .Field("textStatCaption", &U::textStatCaption)
        .Field("textStatOld", &U::textStatOld)
        .Field("textStatNew", &U::textStatNew)
        .Field("textStatCaptionSecond", &U::textStatCaptionSecond)
        .Field("textStatOldSecond", &U::textStatOldSecond)
        .Field("textStatNewSecond", &U::textStatNewSecond)
        .Field("arrow", &U::arrow)
        .Field("arrowSecond", &U::arrowSecond)
        .Field("buttonUpgrade", &U::buttonUpgrade)
        .Field("currencyView", &U::currencyView)
        .Field("statsRoot", &U::statsRoot)
        .Field("maxLevel", &U::maxLevel);
}

void CollectionUnitUpgradeItem::RegisterType(engine::TypeRegistry &registry) {
    auto type = registry.Type<CollectionUnitUpgradeItem>("CollectionUnitUpgradeItem");
    // The collection's own fields are added by the shared AddFields helper, which takes the
    // builder just made.
    AddFields(type);
}

void UiUnitUpgradeView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiUnitUpgradeView;
    registry.Type<U>("UiUnitUpgradeView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonClose", &U::buttonClose)
        .Field("buttonCloseBack", &U::buttonCloseBack)
        .Field("buttonReward", &U::buttonReward)
        .Field("reward", &U::reward)
        .Field("collectionUnitUpgrade", &U::collectionUnitUpgrade);
}

} // namespace game
