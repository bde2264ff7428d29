/*
 * Checks that the character provider lists live characters in spawn order, keeps harvesters in a
 * second list as well, and finds an entity by guid. Each test spawns characters through the
 * fixture and compares the returned entity pointers with those of the spawned views. The lists
 * come back as references to storage that later queries refill.
 */
#include "ProvidersFixture.h"

using namespace game;
using namespace providers_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class CharacterProviderTest : public ProvidersFixture {};

} // namespace

TEST_F(CharacterProviderTest, ListsLiveCharactersAndHarvestersApartFromBuildings) {
    SpawnBuilding<OcTownHall>("Hall");
    auto &leader = SpawnCharacter("Leader", "guid-leader");
    auto &harvester = SpawnCharacter<CcResourceHarvest>("Harvester", "guid-harvester");
    auto &soldier = SpawnCharacter("Soldier", "guid-soldier");

    EXPECT_THAT(characters.GetCharactersView(), ElementsAre(&leader.Entity(), &harvester.Entity(), &soldier.Entity()));
    EXPECT_THAT(characters.GetResourceHarvest(), ElementsAre(&harvester.Entity()));

    // The flag alone must hide the harvester from both lists and the guid search; its view and
    // components still exist.
    harvester.Entity().isDestroyed(true);
    EXPECT_THAT(characters.GetCharactersView(), ElementsAre(&leader.Entity(), &soldier.Entity()));
    EXPECT_THAT(characters.GetResourceHarvest(), IsEmpty());
    EXPECT_EQ(characters.GetEntityByGuid("guid-harvester"), nullptr);
}

TEST_F(CharacterProviderTest, FindsTheFirstCharacterWithTheGuid) {
    auto &first = SpawnCharacter("First", "guid-twin");
    SpawnCharacter("Second", "guid-twin");
    auto &other = SpawnCharacter("Other", "guid-other");
    SpawnCharacter("NoGuid", std::nullopt);

    EXPECT_EQ(characters.GetEntityByGuid("guid-twin"), &first.Entity());
    EXPECT_EQ(characters.GetEntityByGuid("guid-other"), &other.Entity());
    // Matching is case-sensitive: this guid differs from a spawned one by a single capital.
    EXPECT_EQ(characters.GetEntityByGuid("guid-Other"), nullptr);
    EXPECT_EQ(characters.GetEntityByGuid("guid-missing"), nullptr);
}

TEST_F(CharacterProviderTest, TheGuidSearchRefillsTheCharacterList) {
    auto &leader = SpawnCharacter("Leader", "guid-leader");
    const auto &all = characters.GetCharactersView();
    auto &soldier = SpawnCharacter("Soldier", "guid-soldier");
    ASSERT_THAT(all, ElementsAre(&leader.Entity()));
    // Called for its side effect: it finds nothing, yet refills the list held above.
    characters.GetEntityByGuid("guid-none");
    EXPECT_THAT(all, ElementsAre(&leader.Entity(), &soldier.Entity()));
}
