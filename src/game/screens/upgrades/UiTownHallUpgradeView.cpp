/*
 * Registers the fields of the town hall panel and its tiles, and paints a tile for one of three
 * states. Each public setter picks a frame and back colour pair and passes it with the sprite to
 * Set, which writes them to the images. The colours are registered fields, so they are set per
 * item and not fixed in this code.
 */
#include "game/screens/UiTownHallUpgradeView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UiTownHallUpgradeItem::RegisterType(engine::TypeRegistry &registry) {
    using U = UiTownHallUpgradeItem;
    registry.Type<U>("UiTownHallUpgradeItem")
        .Base<UiView>()
        .Field("icon", &U::icon)
        .Field("frame", &U::frame)
        .Field("back", &U::back)
        .Field("isBuildingGameObject", &U::isBuildingGameObject)
        .Field("frameLock", &U::frameLock)
        .Field("frameAvailable", &U::frameAvailable)
        .Field("frameReady", &U::frameReady)
        .Field("backLock", &U::backLock)
        .Field("backAvailable", &U::backAvailable)
        .Field("backReady", &U::backReady);
}

// The presenter uses this look for buildings that are already built; those that can be built now
// get SetReady.
void UiTownHallUpgradeItem::SetAvailable(const engine::Sprite *sprite) {
    Set(sprite, frameAvailable, backAvailable);
}
void UiTownHallUpgradeItem::SetReady(const engine::Sprite *sprite) {
    Set(sprite, frameReady, backReady);
}
void UiTownHallUpgradeItem::SetLock(const engine::Sprite *sprite) {
    Set(sprite, frameLock, backLock);
}

// Each image is optional and skipped when its reference is empty. A null sprite is still assigned,
// so it replaces the icon the image had before.
void UiTownHallUpgradeItem::Set(const engine::Sprite *sprite, const engine::Color &frameColor,
                                const engine::Color &backColor) {
    if (engine::Image *target = icon.Get())
        target->sprite = sprite;
    if (engine::Image *target = frame.Get())
        target->color = frameColor;
    if (engine::Image *target = back.Get())
        target->color = backColor;
}

void CollectionUiTownHallUpgradeItem::RegisterType(engine::TypeRegistry &registry) {
    // As with other collections, AddFields completes the registration through the builder kept
    // here.
    auto type = registry.Type<CollectionUiTownHallUpgradeItem>("CollectionUiTownHallUpgradeItem");
    AddFields(type);
}

void UiTownHallUpgradeView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiTownHallUpgradeView;
    // Both close buttons are registered because the presenter hands the pair to the zone handling
    // as ways to close the panel.
    registry.Type<U>("UiTownHallUpgradeView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonClose", &U::buttonClose)
        .Field("buttonCloseBack", &U::buttonCloseBack)
        .Field("buttonUpgrade", &U::buttonUpgrade)
        .Field("textNextLevel", &U::textNextLevel)
        .Field("textPrice", &U::textPrice)
        .Field("iconCurrency", &U::iconCurrency)
        .Field("maxLevelGameObject", &U::maxLevelGameObject)
        .Field("maxLevelFx", &U::maxLevelFx)
        .Field("collectionItems", &U::collectionItems);
}

} // namespace game
