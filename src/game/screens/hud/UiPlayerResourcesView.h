#pragma once
// The top bar's resource pills: one item per currency the player owns,
// important ones always shown, the others once the player first has some;
// and the point that flying loot and fly effects aim at.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class UiResourceItemView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Image> imageIcon;
    engine::ObjectRef<engine::Text> textAmount;

    // Not authored.
    int32_t Amount = 0; // the balance the item stands for
    std::string CurrencyId;
    bool HasSetValueNotZero = false; // latched once the amount was non-zero
    bool IsImportant = false;
};

class CollectionResourceItem : public UiCollection<UiResourceItemView> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiPlayerResourcesView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // On the overlay canvas: its position is in screen pixels.
    engine::ObjectRef<engine::Transform> CollectPoint;
    // The normal items, under a root shown only while one has a non-zero amount.
    engine::ObjectRef<CollectionResourceItem> collectionResourceItems;
    engine::ObjectRef<CollectionResourceItem> collectionImportantResourceItems;
};

} // namespace game
