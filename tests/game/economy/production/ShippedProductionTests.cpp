// The shipped main level under the real application and level scopes: with
// its plain producers built, each pile fills to its level-1 limit within
// 30 seconds of game time, each collect canvas shows its own currency, and
// nothing logs an error.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZoneCanvases.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/BuildingData.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcProductionCurrency.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/screens/common/UiCurrencyConverterView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <map>
#include <string>

namespace shipped_test {
namespace {

// Returns -1 when the collection zone, its stock or the formation is missing, so that an expected
// count of 0 proves that an empty pile exists.
int PileOf(const game::BuildingView &building) {
    const auto *zone = building.GetComponent<game::OcCollectionZone>();
    const game::StockZone *stock = zone != nullptr ? zone->StockZone() : nullptr;
    const game::StockFormation *formation = stock != nullptr ? stock->stockFormation.Get() : nullptr;
    return formation != nullptr ? static_cast<int>(formation->lootAnimations.size()) : -1;
}

// The plain producers and the converter are built together, and the converter serves as the
// contrast: it gets no inputs, so its pile must stay at 0 while the others reach 10.
TEST_F(ShippedLevel, BuiltProducersFillTheirPilesWithinThirtySecondsWithoutAnError) {
    LoadGame();
    engine::SceneManager &scenes = *services.scenes;
    std::map<std::string, game::BuildingView *> byId;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The map is rebuilt on each pass, so it holds only buildings found in the current one
            // and no pointer from an earlier pass.
            byId.clear();
            for (game::BuildingView *building : scenes.FindObjectsOfType<game::BuildingView>(true)) {
                // Buildings whose entity or table data is not there yet are left out, because the
                // id is read from that data.
                if (building->Entity() != nullptr && building->BuildingData() != nullptr)
                    byId[building->BuildingData()->Id()] = building;
            }
            // The count is tested first, since operator[] would insert a null pointer for a
            // missing Castle and the level call would then go through it.
            return byId.count("Castle") == 1 && byId["Castle"]->Level() == 1; // the save is applied
        },
        600));
    for (const char *id : {"Sawmill", "Farm", "Quarry"}) {
        ASSERT_EQ(byId.count(id), 1u) << id;
        byId[id]->LevelUp(1);
    }

    // 30 seconds at 60 frames each, 1800 frames in all.
    RunFrames(30 * 60);
    EXPECT_EQ(PileOf(*byId["Sawmill"]), 10);
    EXPECT_EQ(PileOf(*byId["Farm"]), 10);
    EXPECT_EQ(PileOf(*byId["Quarry"]), 0) << "a converter makes nothing without inputs";

    for (const auto &[id, currency] : std::map<std::string, std::string>{{"Sawmill", "Wood"}, {"Farm", "Meat"}}) {
        const auto *producer = byId[id]->GetComponent<game::OcProductionCurrency>();
        ASSERT_NE(producer, nullptr);
        // The zone hands out its canvas as a base type. The cast gives null for any other kind,
        // which the assertion catches before the view is read.
        const auto *canvas = dynamic_cast<const game::CanvasCollect *>(
            producer->CollectionZone()->CollectTriggerZone()->CanvasTriggerZone());
        ASSERT_NE(canvas, nullptr) << id;
        // The label has to agree with the pile counted above, so the canvas is shown to follow the
        // stock.
        EXPECT_EQ(canvas->View.textTriggerZone->text, "10") << id;
        EXPECT_EQ(canvas->View.imageIcon->sprite, producer->ProduceValue(1)->Currency()->Icon()) << id;
        EXPECT_EQ(producer->ProduceValue(1)->Id(), currency);
    }
    const auto *converter = byId["Quarry"]->GetComponent<game::OcResourceConverter>();
    ASSERT_NE(converter, nullptr);
    ASSERT_NE(converter->UiCurrencyConverterView(), nullptr);
    EXPECT_TRUE(converter->DropTriggerZone()->GameObject().ActiveInHierarchy());
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
