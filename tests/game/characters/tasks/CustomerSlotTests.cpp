/*
 * Checks how a customer gets a place in a queue: it keeps the one it holds, takes the first free
 * one the tent's level allows, or is sent to choose a tent again. Each row builds a queue with its
 * first places occupied, a buyer and possibly a tent, then makes a single call to
 * CharactersHelper::SetCharacterStockData. The outcome is read from the customer, the queue and
 * the counter in Customer.
 */
#include "../../core/providers/ProvidersFixture.h"

#include "game/characters/tasks/CharactersHelper.h"
#include "game/core/ecs/ObjectComponents.h"

#include <gmock/gmock.h>

namespace providers_test {
namespace {

using game::CharactersHelper;

// A customer that notes each time it is sent to choose a tent again.
class Customer final : public game::CcTrader {
public:
    int tentChoices = 0;
    // Only counts the call and does not run the base class's choice, so the customer's tent stays
    // as the test set it.
    void SetTradeTent() override { ++tentChoices; }
};

struct SlotRow {
    const char *name;
    int32_t tentLevel;        // -1: no tent
    int places;               // places in the queue
    int taken;                // the first places already taken
    int32_t maximumQueueSize; // of the tent's row for its level
    bool holdsSlot;           // the customer already holds a place
    int takenPlace;           // the place it ends in, -1 for none
    bool choosesAgain;
};

void PrintTo(const SlotRow &row, std::ostream *out) {
    *out << row.name;
}

class CustomerSlot : public ProvidersFixture, public ::testing::WithParamInterface<SlotRow> {};

TEST_P(CustomerSlot, TakesTheFirstFreePlaceWithinTheQueueOrChoosesATentAgain) {
    const SlotRow &row = GetParam();
    game::CharacterFormation queue;
    queue.Items.resize(static_cast<size_t>(row.places));
    TestCharacter &someone = SpawnCharacter<>("Someone", std::nullopt);
    for (int i = 0; i < row.taken; ++i)
        queue.Items[static_cast<size_t>(i)].Character = someone.view.get();
    TestCharacter &buyer = SpawnCharacter<Customer>("Buyer", std::nullopt);
    auto &customer = buyer.Get<Customer>();
    customer.usedCharacterFormation = &queue;
    // This place lies outside the queue, so finding the customer still pointing at it shows that
    // no queue place replaced it.
    game::CharacterStockData held;
    if (row.holdsSlot)
        customer.SetCharacterStockData(&held);
    if (row.tentLevel >= 0) {
        TestBuilding &tent = NewBuilding<game::OcTradeTent>("Tent", row.tentLevel);
        // The settings row is keyed by the tent's own level, so that the queue limit can be looked
        // up for it.
        MakeTent(tent, {}, {{row.tentLevel, row.maximumQueueSize}});
        Spawn(tent);
        customer.tradeTent = &tent.Get<game::OcTradeTent>();
    }

    CharactersHelper::SetCharacterStockData(customer);

    EXPECT_EQ(customer.tentChoices, row.choosesAgain ? 1 : 0);
    if (row.holdsSlot) {
        EXPECT_EQ(customer.CharacterStockData(), &held) << "a held place is kept";
    } else if (row.takenPlace >= 0) {
        EXPECT_EQ(customer.CharacterStockData(), &queue.Items[static_cast<size_t>(row.takenPlace)]);
        EXPECT_EQ(queue.Items[static_cast<size_t>(row.takenPlace)].Character.Get(), buyer.view.get());
        // Taking a place records the customer twice, in the place itself and in the queue's own
        // list. The assertion guards the index that follows.
        ASSERT_EQ(queue.Character.size(), 1u);
        EXPECT_EQ(queue.Character[0].Get(), buyer.view.get());
    } else {
        EXPECT_EQ(customer.CharacterStockData(), nullptr);
        EXPECT_TRUE(queue.Character.empty());
    }
}

// The index of the first free place must be below the maximum size. With two taken and a maximum
// of 3, index 2 is accepted; with three taken, index 3 is refused although that place is free. A
// held place is kept even in that situation, without choosing again. A tent at level 0 is treated
// like no tent, however many places are free.
INSTANTIATE_TEST_SUITE_P(CharactersHelper, CustomerSlot,
                         ::testing::Values(SlotRow{"TakesTheFirstFree", 1, 4, 1, 3, false, 1, false},
                                           SlotRow{"LastPlaceWithinTheSize", 1, 4, 2, 3, false, 2, false},
                                           SlotRow{"FirstFreeEqualsTheSize", 1, 4, 3, 3, false, -1, true},
                                           SlotRow{"KeepsAHeldPlace", 1, 4, 3, 3, true, -1, false},
                                           SlotRow{"QueueFull", 1, 2, 2, 5, false, -1, true},
                                           SlotRow{"TentNotBuilt", 0, 4, 0, 3, false, -1, true},
                                           SlotRow{"NoTent", -1, 4, 0, 3, false, -1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace providers_test
