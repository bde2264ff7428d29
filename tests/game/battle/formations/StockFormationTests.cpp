/*
 * These tests drive a stock of loot items and a queue of customers, both laid out as child slots
 * under one root object. The fixture builds the slot tree in a scene, and most tests then make the
 * slots with Init, fill them and compare slots, list and transforms. A stock tracks an item twice,
 * in the slot that holds it and in a separate list, so placing and removing take more than one
 * call. The queue covers the same ground in single calls, Add and FreeItem. The authoring tools
 * work on the bare child objects and are tested without Init.
 */
#include "game/battle/formations/CharacterFormation.h"
#include "game/battle/formations/StockFormation.h"
#include "game/characters/CharacterView.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/level/LevelFixture.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace formations_test {
namespace {

// A slot layout of `slots` children, each with an authoring placeholder
// child when asked, and loot items standing free in the scene.
class StockFixture : public level_test::LevelFixture, public ::testing::Test {
protected:
    // Slot i stands at local x = i, so a world x of 1 means slot 1. Init is left to the caller,
    // because some tests check Init itself, some let the engine start the component and the
    // authoring tests work without it.
    template <class Formation> Formation &Layout(int slots, bool withPlaceholders = false) {
        engine::SceneObject &root = scenes->CreateObject("Formation");
        for (int i = 0; i < slots; ++i) {
            engine::SceneObject &slot = scenes->CreateObject("Slot " + std::to_string(i));
            slot.GetTransform().SetParent(&root.GetTransform(), false);
            slot.GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            if (withPlaceholders)
                scenes->CreateObject("Placeholder " + std::to_string(i))
                    .GetTransform()
                    .SetParent(&slot.GetTransform(), false);
        }
        // The component goes on after the children exist, so the whole layout is there by the time
        // it is initialised.
        return root.AddComponent<Formation>();
    }
    // Shares its name with the two-argument overload below: Stock(3) builds an initialised stock,
    // Stock(stock, item) puts an item into one.
    game::StockFormation &Stock(int slots) {
        auto &stock = Layout<game::StockFormation>(slots);
        stock.Init();
        return stock;
    }
    game::LootAnimation &Item(const std::string &name) {
        return scenes->CreateObject(name).AddComponent<game::LootAnimation>();
    }
    // Stocks the item in the first free slot, as the zones do.
    void Stock(game::StockFormation &stock, game::LootAnimation &item) {
        // A fatal assertion leaves only this helper, and the calling test carries on. It still
        // guards the dereference of slot when the stock is full.
        game::StockData *slot = stock.GetFreeItem();
        ASSERT_NE(slot, nullptr);
        // Add and SetPositionInStock are separate duties: the first books the item, the second
        // hangs its transform under the slot's Indicator.
        stock.Add(item, *slot);
        stock.SetPositionInStock(item, *slot);
    }
    // Gives one entry per slot in slot order, with nullptr for an empty slot, so a single
    // ElementsAre checks both what is held and where the gaps are.
    static std::vector<game::LootAnimation *> Held(game::StockFormation &stock) {
        std::vector<game::LootAnimation *> held;
        for (const game::StockData &slot : stock.Items())
            held.push_back(slot.LootAnimation.Get());
        return held;
    }
    game::CharacterView &Customer(const std::string &name) {
        return scenes->CreateObject(name).AddComponent<game::CharacterView>();
    }
};

using ::testing::ElementsAre;

TEST_F(StockFixture, InitMakesOneFreeSlotPerChildAndSwitchesPlaceholdersOff) {
    auto &stock = Layout<game::StockFormation>(3, true);
    stock.Init();
    ASSERT_EQ(stock.Items().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        engine::Transform &child = stock.GetTransform().GetChild(i);
        // The Indicator is the slot's own transform, not a copy or a new child, which is why items
        // can be parented straight to it.
        EXPECT_EQ(stock.Items()[static_cast<size_t>(i)].Indicator.Get(), &child) << "slot " << i;
        EXPECT_FALSE(child.GetChild(0).GameObject().ActiveSelf()) << "placeholder " << i;
    }
    EXPECT_EQ(stock.GetFreeItemsCount(), 3);
    stock.Init();
    EXPECT_EQ(stock.Items().size(), 3u) << "a second Init rebuilds, it does not append";
}

TEST_F(StockFixture, AFullStockHasNoFreeSlot) {
    auto &stock = Stock(2);
    Stock(stock, Item("A"));
    Stock(stock, Item("B"));
    EXPECT_EQ(stock.GetFreeItem(), nullptr);
    EXPECT_EQ(stock.GetFreeItemsCount(), 0);
}

TEST_F(StockFixture, TakingTheMiddleItemOutWithReapplyClosesThePile) {
    auto &stock = Stock(3);
    auto &first = Item("First");
    auto &second = Item("Second");
    auto &third = Item("Third");
    for (game::LootAnimation *item : {&first, &second, &third})
        Stock(stock, *item);

    // The item must leave both the slot and the list before ReapplyItems, which fills the slots
    // again from the list. With First and Third listed, they land in slots 0 and 1 and slot 2
    // becomes the free one.
    stock.FreeItem(second);
    stock.RemoveLootAnimation(second);
    stock.ReapplyItems();

    EXPECT_THAT(Held(stock), ElementsAre(&first, &third, nullptr));
    EXPECT_EQ(third.GetTransform().Parent(), stock.Items()[1].Indicator.Get()) << "the third item moved into slot 1";
    EXPECT_EQ(stock.GetFreeItem(), &stock.Items()[2]);
    EXPECT_EQ(stock.GetFreeItemsCount(), 1);
}

// Without ReapplyItems the gap stays where it was: slots 0 and 2 remain filled, so the next item
// goes to slot 1, between the two older ones.
TEST_F(StockFixture, WithoutReapplyTheNextFreeSlotIsTheEmptiedOne) {
    auto &stock = Stock(3);
    auto &second = Item("Second");
    Stock(stock, Item("First"));
    Stock(stock, second);
    Stock(stock, Item("Third"));

    stock.FreeItem(second);
    stock.RemoveLootAnimation(second);

    EXPECT_EQ(stock.GetFreeItem(), &stock.Items()[1]);
    EXPECT_EQ(stock.LootAnimations().size(), 2u);
}

TEST_F(StockFixture, SetPositionInStockKeepsTheItemsLocalValues) {
    auto &stock = Stock(2);
    auto &item = Item("Item");
    // The height of 2 is set before parenting so that the test can tell kept local values from
    // kept world values. Local (0, 2, 0) under a slot at x = 1 gives world (1, 2, 0); keeping the
    // world position would have left x at 0.
    item.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    stock.SetPositionInStock(item, stock.Items()[1]);
    EXPECT_EQ(item.GetTransform().Parent(), stock.Items()[1].Indicator.Get());
    EXPECT_EQ(item.GetTransform().LocalPosition(), glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(item.GetTransform().Position(), glm::vec3(1.0f, 2.0f, 0.0f)) << "slot 1 stands at x = 1";
}

TEST_F(StockFixture, AnItemDestroyedInItsSlotLeavesTheSlotFreeButStaysListed) {
    auto &stock = Stock(2);
    auto &kept = Item("Kept");
    auto &lost = Item("Lost");
    Stock(stock, kept);
    Stock(stock, lost);
    scenes->DestroyImmediate(lost.GameObject());

    EXPECT_EQ(stock.GetFreeItem(), &stock.Items()[1]);
    EXPECT_EQ(stock.LootAnimations().size(), 2u) << "the list keeps it until it is removed";
    // The two questions disagree here. The free slot is found by looking for a slot without a live
    // item, while the count follows the list: 2 slots less 2 listed entries is 0. Callers that
    // need a slot should ask for the slot, not rely on the count.
    EXPECT_EQ(stock.GetFreeItemsCount(), 0);
    stock.ReapplyItems();
    EXPECT_THAT(Held(stock), ElementsAre(&kept, nullptr)) << "a destroyed entry fills no slot";
}

TEST_F(StockFixture, FreeingAnItemNoSlotHoldsChangesNothing) {
    auto &stock = Stock(2);
    auto &held = Item("Held");
    Stock(stock, held);
    auto &stranger = Item("Stranger");
    // Both calls have to tolerate an item that was never added, leaving the held item in its slot
    // and the list at one entry.
    stock.FreeItem(stranger);
    stock.RemoveLootAnimation(stranger);
    EXPECT_THAT(Held(stock), ElementsAre(&held, nullptr));
    EXPECT_EQ(stock.LootAnimations().size(), 1u);
}

TEST_F(StockFixture, GetItemByIndexOutsideTheSlotsLogsAndGivesNone) {
    auto &stock = Stock(3);
    EXPECT_EQ(stock.GetItemByIndex(2), &stock.Items()[2]);
    // These are the nearest indexes outside the valid range 0 to 2. A new capture in each pass
    // keeps the count of one error per index.
    for (int index : {-1, 3}) {
        engine::LogCapture log;
        EXPECT_EQ(stock.GetItemByIndex(index), nullptr) << index;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << index;
        EXPECT_TRUE(log.Contains("index " + std::to_string(index))) << index;
        EXPECT_TRUE(log.Contains("slot count 3")) << index;
    }
}

// ---- the authoring tools ----

TEST_F(StockFixture, ShowTemplateFillsOnlyEmptySlotsAndLogsWithoutATemplate) {
    auto &stock = Layout<game::StockFormation>(3);
    // Slot 1 gets a child beforehand, so filling must skip it and leave slots 0 and 2 as the only
    // ones with a clone.
    scenes->CreateObject("Authored").GetTransform().SetParent(&stock.GetTransform().GetChild(1), false);
    {
        engine::LogCapture log;
        stock.ShowTemplate();
        EXPECT_TRUE(log.Contains("[StockFormation] ShowTemplate error templateGameObject is NULL"));
    }
    engine::Template marker(std::make_unique<engine::SceneObject>("Marker"));
    // The component is given the address only, so marker has to stay alive through the
    // ShowTemplate call.
    stock.templateGameObject = &marker;
    stock.scale = {2.0f, 2.0f, 2.0f};
    stock.ShowTemplate();

    for (int i : {0, 2}) {
        engine::Transform &slot = stock.GetTransform().GetChild(i);
        ASSERT_EQ(slot.ChildCount(), 1) << i;
        EXPECT_EQ(slot.GetChild(0).GameObject().Name(), "Marker(Clone)") << i;
        EXPECT_EQ(slot.GetChild(0).LocalScale(), glm::vec3(2.0f)) << i;
        EXPECT_EQ(slot.GetChild(0).LocalPosition(), glm::vec3(0.0f)) << i;
    }
    engine::Transform &authored = stock.GetTransform().GetChild(1);
    ASSERT_EQ(authored.ChildCount(), 1);
    EXPECT_EQ(authored.GetChild(0).GameObject().Name(), "Authored");
}

TEST_F(StockFixture, ClearTemplatesRenamesTheSlotsAndRemovesTheirFirstChildAtOnce) {
    auto &stock = Layout<game::StockFormation>(2, true);
    stock.ClearTemplates();
    for (int i = 0; i < 2; ++i) {
        engine::Transform &slot = stock.GetTransform().GetChild(i);
        // The new names count from one while the child index counts from zero, so child 0 becomes
        // root_1.
        EXPECT_EQ(slot.GameObject().Name(), "root_" + std::to_string(i + 1));
        EXPECT_EQ(slot.ChildCount(), 0) << "gone before the frame ends";
    }
}

// ---- the queue ----

TEST_F(StockFixture, AFullQueueGivesNoPlaceWithIndexZero) {
    auto &queue = Layout<game::CharacterFormation>(2);
    queue.Init();
    // GetFreeItem writes the place's index here. Starting at -1 shows that the call really sets
    // it.
    int32_t index = -1;
    for (const char *name : {"A", "B"}) {
        game::CharacterStockData *place = queue.GetFreeItem(index);
        ASSERT_NE(place, nullptr);
        queue.Add(Customer(name), *place);
    }
    EXPECT_EQ(index, 1);
    // On a full queue the index is reset from 1 to 0, which is also the index of a valid first
    // place. Only the returned pointer tells the two cases apart.
    EXPECT_EQ(queue.GetFreeItem(index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST_F(StockFixture, QueuePlacesFollowChildOrderAndFreeingAStrangerStillLeavesTheList) {
    auto &queue = Layout<game::CharacterFormation>(3);
    Frame(); // the engine starts the object: its places are built
    ASSERT_EQ(queue.Items.size(), 3u);
    auto &head = Customer("Head");
    auto &next = Customer("Next");
    int32_t index = -1;
    queue.Add(head, *queue.GetFreeItem(index));
    queue.Add(next, *queue.GetFreeItem(index));
    EXPECT_EQ(index, 1);

    // One FreeItem call clears the place and the Character list together, unlike the stock, which
    // needs RemoveLootAnimation as well.
    queue.FreeItem(head);
    EXPECT_EQ(queue.GetFreeItem(index), &queue.Items[0]);
    EXPECT_EQ(index, 0) << "the head's place is free again";
    EXPECT_THAT(queue.Character, ElementsAre(&next));

    // A customer listed without a place (the bots add and free in pairs) still leaves the list.
    auto &waiting = Customer("Waiting");
    // Pushing straight into the list creates an entry with no place behind it. FreeItem must drop
    // that entry without touching place 1, where Next still stands.
    queue.Character.emplace_back(&waiting);
    queue.FreeItem(waiting);
    EXPECT_THAT(queue.Character, ElementsAre(&next));
    EXPECT_EQ(queue.Items[1].Character.Get(), &next);
}

TEST_F(StockFixture, AQueuedCharacterWhoseObjectIsDestroyedFreesItsPlace) {
    auto &queue = Layout<game::CharacterFormation>(2);
    queue.Init();
    auto &gone = Customer("Gone");
    int32_t index = -1;
    queue.Add(gone, *queue.GetFreeItem(index));
    // No FreeItem is called: a place whose character is destroyed counts as free by itself, so
    // index 0 is handed out again.
    scenes->DestroyImmediate(gone.engine::Component::GameObject());
    EXPECT_EQ(queue.GetFreeItem(index), &queue.Items[0]);
    EXPECT_EQ(index, 0);
}

} // namespace
} // namespace formations_test
