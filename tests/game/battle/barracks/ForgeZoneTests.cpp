// The forge: one all-or-nothing payment fills its stock, each new player
// soldier is then strengthened out of it until a price no longer fits.

#include "BarracksFixture.h"

#include "game/battle/barracks/ForgeZoneAddedReactiveSystem.h"
#include "game/buildings/components/OcForgeZone.h"
#include "game/buildings/upgrades/CharacterUpgradeData.h"
#include "game/buildings/zones/TriggerZone.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace barracks_test {
namespace {

constexpr float kBaseDamage = 12.0f; // the shared unit definition's
// The product with the base damage, 12 × 1.5 = 18, is exact in floating point, which lets the fill
// test compare with ==.
constexpr float kModifier = 1.5f;

// Drives the forge system with a real trigger zone and a leader who walks in to pay. Tests make a
// forge first, then visit it and create soldiers; the payments, stock, text, indicator and the
// soldiers' damage show the result.
class Forge : public BarracksFixture {
protected:
    Forge() {
        engine::Collider::RegisterTypes(registry);
        // Active before any forge is made, so a building added later reaches a system that is
        // already listening.
        system.Activate();
        leader.SetTag(game::TriggerZone::kDefaultActivateTag);
        // Far outside the pay zone, which reaches 2 units from the origin along z, so nothing is
        // paid until Visit.
        leader.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
        leader.AddComponent<engine::SphereCollider>().radius = 0.25f;
    }
    // Stops the system while the registry, wallet and context it was built on still exist.
    ~Forge() override { system.Deactivate(); }

    // A forge for `required` Gold with its pay zone at the origin, prepared and opened.
    game::OcForgeZone &MakeForge(int32_t required, bool open = true) {
        // Filled in by the lambda, which MakeBuilding calls before it returns, so the pointer is
        // set by the time it is dereferenced.
        game::OcForgeZone *made = nullptr;
        forgeBuilding = MakeBuilding("Forge", 1, [&](engine::SceneObject &object) {
            auto &forge = object.AddComponent<game::OcForgeZone>();
            engine::SceneObject &zoneObject = scenes->CreateObject("Forge pay zone");
            zoneObject.GetTransform().SetParent(&object.GetTransform(), false);
            auto &zone = zoneObject.AddComponent<game::TriggerZone>();
            auto &box = zoneObject.AddComponent<engine::BoxCollider>();
            box.isTrigger = true;
            // Extends 2 units to each side in x and z: a leader at the origin stands inside, one
            // at z = 20 does not.
            box.size = {4.0f, 2.0f, 4.0f};
            zone.boxCollider = &box;
            zone.stopToActivate = false;
            forge.resourceTriggerZone = &zone;
            forge.workIndicator = &scenes->CreateObject("Forge indicator");
            forge.textAmount = &scenes->CreateObject("Forge amount").AddComponent<engine::Text>();
            forge.currencyRequired = std::make_shared<game::CurrencyAmount>(gold, required);
            // Written before the building is injected, so with forgeActiveAtStart the system meets
            // a building that is active already rather than one that becomes active.
            object.GetComponent<game::BuildingView>()->isActive = forgeActiveAtStart;
            made = &forge;
        });
        // Lets the system prepare the added forge before it is opened; the activation below then
        // arrives as a change on a prepared forge.
        system.Execute();
        if (open)
            forgeBuilding.view->SetIsActive(true);
        return *made;
    }
    // The leader walks into the pay zone and out again.
    void Visit() {
        // Walking out again matters as much as walking in: it makes the next Visit a fresh entry,
        // so a test can pay several times.
        leader.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        Frames(2);
        leader.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
        Frames(2);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Physics moves first, so the frame that follows works with the contacts of the
            // leader's new position.
            physics.FixedStep();
            Step();
        }
    }
    // A soldier whose table's level-0 step costs `price` of `currency` (none: no step).
    TestCharacterView &NewSoldier(int32_t price, game::CurrencyData *currency = nullptr, bool isEnemy = false) {
        auto &table = *tables.emplace_back(std::make_unique<game::CharacterUpgradeData>());
        // The size is read after the table was added, so the first is "Forge1" and no two tables
        // of a test share an identity.
        table.SetIdentity("Game/Upgrades/Forge" + std::to_string(tables.size()),
                          "Forge" + std::to_string(tables.size()));
        // A price of 0 leaves the table without levels, which stands for a soldier that has no
        // step to buy.
        if (price > 0)
            table.SetResourceLevels(
                {{0,
                  {std::make_shared<game::CurrencyAmount>(currency != nullptr ? currency : gold, price), kModifier}}});
        // The number of definitions so far keeps ids distinct, and the "Enemy" prefix is what
        // makes the unit factory choose the enemy side. The soldier's own price is 0; the price
        // argument belongs to the upgrade step.
        game::CharacterData &definition =
            Definition((isEnemy ? "EnemySoldier" : "Soldier") + std::to_string(definitions.size()), 0);
        // Set before the unit is made, so the unit has its upgrade table when it is announced.
        definition.upgradeData = &table;
        TestCharacterView &unit = spawning.make(definition.Id());
        ++spawning.spawns;
        // Announced directly instead of through the registry's spawn call, so no wallet payment or
        // journal line mixes with the forge's own. Tests read the damage right after this returns,
        // which relies on the forge reacting inside OnNext.
        spawning.created.OnNext(&unit);
        return unit;
    }
    static float DamageOf(const game::CharacterView &unit) { return unit.Blackboard()->Get<float>("DamageCharacters"); }
    bool IsWorking() const { return forgeBuilding.entity->forgeZone().CanProduce; }
    static bool IsShown(const engine::SceneObject *object) { return object->ActiveSelf(); }

    game::ForgeZoneAddedReactiveSystem system{context, spawning, wallet};
    engine::SceneObject &leader = scenes->CreateObject("Leader");
    Building forgeBuilding;
    bool forgeActiveAtStart = false; // as a building restored before the first frame
    // Owns the tables that definitions refer to by plain pointer.
    std::vector<std::unique_ptr<game::CharacterUpgradeData>> tables;
};

// One case: a forge filled to stock, then soldiers created one after another with the same step
// price, and the state expected after the last.
struct FillCase {
    const char *name;
    // Serves as the forge's required amount, so it is also what the first visit pays.
    int32_t stock;
    int32_t price;
    int soldiers;
    int upgrades;
    int32_t stockLeft;
    bool working;
    bool indicatorShown;
};

void PrintTo(const FillCase &row, std::ostream *out) {
    *out << row.name;
}

class ForgeFill : public Forge, public ::testing::WithParamInterface<FillCase> {};

// With 10 in stock and a price of 4 the stock goes 10, 6, 2; the third soldier does not fit, which
// stops the forge and hides its indicator. With 8 the second soldier takes the last 4: work stops
// at 0, yet the indicator stays until a later soldier is refused.
TEST_P(ForgeFill, StrengthensSoldiersUntilThePriceNoLongerFits) {
    const FillCase &row = GetParam();
    game::OcForgeZone &forge = MakeForge(row.stock);
    // More than any stock in the table, so the payment is limited by the forge and not by the
    // wallet.
    wallet.balance["Gold"] = 100;
    Visit();
    ASSERT_EQ(payments, Journal{"spend Gold : " + std::to_string(row.stock) + " with sound"});

    int upgraded = 0;
    for (int i = 0; i < row.soldiers; ++i)
        upgraded += DamageOf(NewSoldier(row.price)) == kBaseDamage * kModifier ? 1 : 0;
    EXPECT_EQ(upgraded, row.upgrades);
    EXPECT_EQ(forge.currencyCurrent->Amount(), row.stockLeft);
    EXPECT_EQ(forge.TextAmount()->GetText(), std::to_string(row.stockLeft));
    EXPECT_EQ(IsWorking(), row.working);
    EXPECT_EQ(IsShown(forge.WorkIndicator()), row.indicatorShown);
}

INSTANTIATE_TEST_SUITE_P(Stocks, ForgeFill,
                         ::testing::Values(FillCase{"TenAtFourStopsAtTheThirdUnchanged", 10, 4, 3, 2, 2, false, false},
                                           FillCase{"EightAtFourEmptiesWithTheIndicatorKept", 8, 4, 2, 2, 0, false,
                                                    true},
                                           FillCase{"TenAtFourKeepsWorkingWithStockLeft", 10, 4, 2, 2, 2, true, true}),
                         [](const ::testing::TestParamInfo<FillCase> &info) { return std::string(info.param.name); });

// A visit pays just the missing part: after one soldier at 4 the stock is 6, so 4 more are paid.
// Two soldiers at 5 then take it from 10 to 0, and the last visit pays the full 10 and sets the
// forge working again.
TEST_F(Forge, ThePaymentTopsTheStockUpToFullAndAnEmptiedForgeFillsAgain) {
    game::OcForgeZone &forge = MakeForge(10);
    wallet.balance["Gold"] = 100;
    Visit();
    NewSoldier(4);
    EXPECT_EQ(forge.currencyCurrent->Amount(), 6);
    Visit();
    NewSoldier(5);
    NewSoldier(5);
    EXPECT_FALSE(IsWorking());
    Visit();
    EXPECT_EQ(payments,
              (Journal{"spend Gold : 10 with sound", "spend Gold : 4 with sound", "spend Gold : 10 with sound"}));
    EXPECT_EQ(forge.currencyCurrent->Amount(), 10);
    EXPECT_EQ(forge.TextAmount()->GetText(), "10");
    EXPECT_TRUE(IsWorking());
}

// With 9 of 10 Gold there is no partial payment. The forge counts as working from the moment it is
// added, so it takes a soldier whose price of 4 exceeds the stock of 0 to switch it off.
TEST_F(Forge, TooLittleCurrencyPaysNothingAndTheFirstSoldierStopsTheUnpaidForge) {
    game::OcForgeZone &forge = MakeForge(10);
    wallet.balance["Gold"] = 9;
    Visit();
    EXPECT_TRUE(payments.empty());
    EXPECT_EQ(forge.currencyCurrent->Amount(), 0);
    EXPECT_TRUE(IsWorking()); // as added, before any payment
    EXPECT_FALSE(IsShown(forge.WorkIndicator()));

    EXPECT_FLOAT_EQ(DamageOf(NewSoldier(4)), kBaseDamage);
    EXPECT_FALSE(IsWorking());
}

// Being passed over for these reasons is different from a price that does not fit: the stock stays
// at 10 and the forge goes on working.
TEST_F(Forge, EnemiesSoldiersWithoutAStepAndOtherCurrenciesAreNeverStrengthened) {
    game::OcForgeZone &forge = MakeForge(10);
    wallet.balance["Gold"] = 10;
    Visit();
    EXPECT_FLOAT_EQ(DamageOf(NewSoldier(4, nullptr, true)), kBaseDamage);
    EXPECT_FLOAT_EQ(DamageOf(NewSoldier(0)), kBaseDamage);
    // The step costs the same number, 4, but in wood, so the amount alone must not decide.
    EXPECT_FLOAT_EQ(DamageOf(NewSoldier(4, wood)), kBaseDamage);
    EXPECT_EQ(forge.currencyCurrent->Amount(), 10);
    EXPECT_TRUE(IsWorking());
}

TEST_F(Forge, EachLevelStartsWithAnEmptyClosedForgeThatOpensAtZero) {
    game::OcForgeZone &forge = MakeForge(10, false);
    EXPECT_EQ(forge.currencyCurrent->Amount(), 0);
    EXPECT_FALSE(IsShown(&forge.ResourceTriggerZone()->GameObject()));
    EXPECT_FALSE(IsShown(&forge.TextAmount()->GameObject()));
    EXPECT_FALSE(IsShown(forge.WorkIndicator()));
    // Enough to pay in full, so the empty payment list can only be due to the closed zone.
    wallet.balance["Gold"] = 10;
    Visit();
    EXPECT_TRUE(payments.empty()); // the zone is still closed

    forgeBuilding.view->SetIsActive(true);
    EXPECT_TRUE(IsShown(&forge.ResourceTriggerZone()->GameObject()));
    EXPECT_TRUE(IsShown(&forge.TextAmount()->GameObject()));
    EXPECT_EQ(forge.TextAmount()->GetText(), "0");
}

TEST_F(Forge, AForgeAlreadyActiveWhenPreparedOpensAtOnce) {
    // Must be set before MakeForge, whose setup copies it to the building; passing false for open
    // then leaves the opening to the system alone.
    forgeActiveAtStart = true;
    game::OcForgeZone &forge = MakeForge(10, false);
    EXPECT_TRUE(IsShown(&forge.ResourceTriggerZone()->GameObject()));
    EXPECT_EQ(forge.TextAmount()->GetText(), "0");
}

} // namespace
} // namespace barracks_test
