#pragma once
// The places where characters stand in line: the customer queue of a trade
// tent, with the seller bot serving it. Place 0 is the head of the line. The
// formation keeps who holds which place; the bots move themselves up.

#include "game/battle/formations/StockFormationBase.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace game {

class CcSeller;
class CharacterView;

// One place in line. A character whose object was destroyed reads as none.
class CharacterStockData {
public:
    engine::ObjectRef<engine::Transform> Indicator; // the place's transform
    engine::ObjectRef<CharacterView> Character;     // none while the place is free
};

class CharacterFormation : public StockFormationBase {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // One free place per child, in child order; a child's own first child
    // (the authoring placeholder) is switched off.
    void Init();

    // The first free place and its index; null with index 0 when the line is full.
    CharacterStockData *GetFreeItem(int32_t &index);
    // The place takes the character and the character joins the list.
    void Add(CharacterView &characterView, CharacterStockData &freeItem);
    // Empties the first place holding the character, then takes the
    // character's first entry off the list (also when it held no place).
    void FreeItem(CharacterView &characterView);
    void SetSeller(CcSeller *seller);

    std::vector<CharacterStockData> Items;                   // the places, in child order
    std::vector<engine::ObjectRef<CharacterView>> Character; // the characters holding places, in order of adding
    engine::ObjectRef<CcSeller> Seller;                      // the seller bot of this line, none when unserved

protected:
    void OnStart() override { Init(); }
};

} // namespace game
