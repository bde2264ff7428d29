/*
 * Checks the searches, path measurements, mesh snapping and small arithmetic rules of
 * CharactersHelper on levels small enough to work out by hand. The unit and damage searches run
 * among fighters and posts around a wall, and return both a nearest target and a list. The path
 * tests use two separate islands, so that straight-line distance and reachability disagree. The
 * last tests need only numbers or a pair of fighters.
 */
#include "../attack/AttackFixture.h"

#include "game/characters/tasks/CharactersHelper.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavTypes.h"

#include <gmock/gmock.h>

namespace attack_test {
namespace {

using game::CharactersHelper;
using ::testing::ElementsAreArray;

// ---- the unit search ----

struct Candidate {
    glm::vec3 position;
    bool isTowerGuard = false;
};

struct SearchRow {
    const char *name;
    std::vector<Candidate> candidates;
    float maxDistance;
    bool ignoresObstacles;
    int nearest;             // index into candidates, -1 for none
    std::vector<int> listed; // indices, in list order
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of the bytes of the struct.
void PrintTo(const SearchRow &row, std::ostream *out) {
    *out << row.name;
}

class UnitSearch : public AttackFixture, public ::testing::WithParamInterface<SearchRow> {};

// The searcher stands at the origin facing +z; a wall on "Default" crosses
// z = 1 for |x| < 1, so whatever stands straight ahead is behind it.
TEST_P(UnitSearch, FindsTheNearestUnblockedCandidateAndListsTheRest) {
    const SearchRow &row = GetParam();
    auto melee = std::make_unique<game::MeleeAttackSettings>();
    // Two rows share the candidates at x = 3 and z = 2 and differ only in this flag: with it false
    // the open one at 3 is nearest, with it true the one behind the wall at 2 is.
    melee->shouldIgnoreRaycastToTarget = row.ignoresObstacles;
    data._attackSettings.Reset(std::move(melee));
    auto &searcher = Fighter("Searcher", {0, 0, 0});
    Wall({0, 1, 1}, {2, 4, 0.2f});
    game::OcBuildingTarget &tower = Building("Tower", {0, 0, 3});
    std::vector<game::CharacterView *> candidates;
    for (size_t i = 0; i < row.candidates.size(); ++i) {
        auto &unit = Fighter("Candidate" + std::to_string(i), row.candidates[i].position, true);
        if (row.candidates[i].isTowerGuard)
            unit.SetOcBuildingTarget(&tower);
        candidates.push_back(&unit);
    }
    // Starting from the searcher instead of null proves that the search overwrites the output even
    // when it finds nothing, as the row with a lone candidate at 6 and a maximum of 5 expects.
    game::CharacterView *nearest = &searcher;
    const auto &listed = CharactersHelper::GetNearestTargets(searcher, row.maxDistance, candidates, nearest);

    EXPECT_EQ(nearest, row.nearest >= 0 ? candidates[static_cast<size_t>(row.nearest)] : nullptr);
    std::vector<game::CharacterView *> expected;
    for (int index : row.listed)
        expected.push_back(candidates[static_cast<size_t>(index)]);
    // ElementsAreArray compares order as well as content, so the list must follow the order of the
    // candidates, not their distance.
    EXPECT_THAT(listed, ElementsAreArray(expected));
}

// The wall matters only to a candidate that would become the nearest. One at z = 2 beats the 3
// found before it, is blocked and is left out of the list; one at z = 4 does not beat the 2 found
// before it and is listed although the same wall hides it. A tower guard at z = 2 is accepted
// through the wall. Height is ignored: {-2.5, 4, 0} counts as 2.5 and fits within 2.6, while its
// full distance would be about 4.7.
INSTANTIATE_TEST_SUITE_P(
    CharactersHelper, UnitSearch,
    ::testing::Values(
        SearchRow{"TiesKeepTheEarlier", {{{2, 0, 0}}, {{-2, 0, 0}}}, 5.0f, false, 0, {0, 1}},
        SearchRow{"StrictlyNearerWins", {{{2, 0, 0}}, {{-1.9f, 0, 0}}}, 5.0f, false, 1, {0, 1}},
        SearchRow{"ANearerOneBehindAWallIsLeftOut", {{{3, 0, 0}}, {{0, 0, 2}}}, 5.0f, false, 0, {0}},
        SearchRow{"AFartherOneBehindAWallIsListed", {{{2, 0, 0}}, {{0, 0, 4}}}, 5.0f, false, 0, {0, 1}},
        SearchRow{"ATowerGuardBehindAWallIsFound", {{{3, 0, 0}}, {{0, 0, 2}, true}}, 5.0f, false, 1, {0, 1}},
        SearchRow{"IgnoringObstaclesFindsTheOneBehind", {{{3, 0, 0}}, {{0, 0, 2}}}, 5.0f, true, 1, {0, 1}},
        SearchRow{"HeightDoesNotCount", {{{3, 0, 0}}, {{-2.5f, 4.0f, 0}}}, 2.6f, false, 1, {1}},
        SearchRow{"BeyondTheMaximumIsNothing", {{{0, 0, 6}}}, 5.0f, false, -1, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// The hidden unit is the closer one, at 1 against 2, so it would win if the attackable flag were
// ignored. Neither unit guards a tower, so the predicate lets both through, and the null entry has
// to be skipped.
TEST_F(AttackFixture, TheUnitSearchSkipsUnitsThatCannotBeAttacked) {
    auto &searcher = Fighter("Searcher", {0, 0, 0});
    auto &hidden = Fighter("Hidden", {1, 0, 0}, true);
    auto &open = Fighter("Open", {2, 0, 0}, true);
    hidden.SetCanBeAttacked(false);
    std::vector<game::CharacterView *> candidates{nullptr, &hidden, &open};
    game::CharacterView *nearest = nullptr;
    const auto &listed =
        CharactersHelper::GetNearestTargets(searcher, 5.0f, candidates, nearest, CharactersHelper::CharacterNonTower);
    EXPECT_EQ(nearest, &open);
    EXPECT_THAT(listed, ElementsAreArray({static_cast<game::CharacterView *>(&open)}));
}

// Each rejected post fails for a different reason: the one at 2 is behind the wall and the one at
// 9 is past the maximum of 5. That leaves the post at 3 as both the nearest and the whole list.
TEST_F(AttackFixture, TheDamageTargetSearchMeasuresFromTheAttacker) {
    Shooter &tower = MakeShooter("Tower", {0, 0, 0});
    Wall({0, 1, 1}, {2, 4, 0.2f});
    Post &behind = MakePost("Behind", {0, 0, 2});
    Post &open = MakePost("Open", {3, 0, 0});
    Post &far = MakePost("Far", {9, 0, 0});
    std::vector<game::ITargetDamage *> candidates{&behind, &open, &far};
    game::ITargetDamage *nearest = nullptr;
    const auto &listed = CharactersHelper::GetNearestTargets(tower, 5.0f, candidates, nearest);
    EXPECT_EQ(nearest, &open);
    EXPECT_THAT(listed, ElementsAreArray({static_cast<game::ITargetDamage *>(&open)}));
}

// ---- nearest by list and by path ----

class PathSearch : public AttackFixture {
protected:
    // Two islands of formation ground far from the shared ground, with no bridge.
    // The level's first surface, which agents join, becomes the first island.
    PathSearch() {
        engine::NavSurface &islandA = *nav->Surfaces().front();
        engine::NavSurface &islandB = Surface("IslandB");
        for (auto [surface, x] : {std::pair{&islandA, 100.0f}, std::pair{&islandB, 140.0f}}) {
            // Position and area are set before Bake because the mesh is built from the surface as
            // it stands at that moment. The centres end up 40 apart.
            surface->GetTransform().SetPosition({x, 0, 0});
            surface->defaultArea = engine::NavAreas::kWalkableFormation;
            EXPECT_TRUE(surface->Bake());
        }
    }
};

// From x = 100 the two buildings on the other island are 41 and about 39.05 away in a straight
// line, so AlsoOnB wins without paths and neither counts with them. OnA, about 4.24 away on the
// same island, is then the only one reachable.
TEST_F(PathSearch, ByPathNothingOnAnotherIslandIsNearest) {
    auto &onB = Building("OnB", {141, 0, 0});
    auto &alsoOnB = Building("AlsoOnB", {139, 0, 2});
    std::vector<game::OcBuildingTarget *> items{&onB, &alsoOnB};
    EXPECT_EQ(CharactersHelper::GetNearestTarget<game::OcBuildingTarget>({100, 0, 0}, items, {}, true), nullptr);
    EXPECT_EQ(CharactersHelper::GetNearestTarget<game::OcBuildingTarget>({100, 0, 0}, items, {}, false), &alsoOnB)
        << "in a straight line the other island is near enough";
    auto &onA = Building("OnA", {103, 0, 3});
    items.push_back(&onA);
    EXPECT_EQ(CharactersHelper::GetNearestTarget<game::OcBuildingTarget>({100, 0, 0}, items, {}, true), &onA);
    const engine::NavPath *path = nullptr;
    const float length = CharactersHelper::GetPathRemainingDistance(scenes.get(), {100, 0, 0}, {103, 0, 3}, path);
    // On success the output points at the helper's one shared path, so a later measurement may
    // change what it shows. On failure the pointer is cleared and kNoPath is returned.
    EXPECT_EQ(path, &CharactersHelper::NavMeshPath);
    EXPECT_NEAR(length, std::sqrt(18.0f), 0.3f);
    EXPECT_EQ(CharactersHelper::GetPathRemainingDistance(scenes.get(), {100, 0, 0}, {141, 0, 0}, path),
              CharactersHelper::kNoPath);
    EXPECT_EQ(path, nullptr);
}

// A and B are both 2 away and C is 3 away. A wins by coming first, and once the predicate drops it
// B wins over C. An empty predicate filters nothing, and the null entry is passed over.
TEST_F(AttackFixture, ByListTiesKeepTheEarlierAndAPredicateFilters) {
    auto &a = Building("A", {2, 0, 0});
    auto &b = Building("B", {-2, 0, 0});
    auto &c = Building("C", {0, 0, 3});
    std::vector<game::OcBuildingTarget *> items{nullptr, &a, &b, &c};
    EXPECT_EQ(CharactersHelper::GetNearestTarget<game::OcBuildingTarget>({0, 0, 0}, items, {}, false), &a);
    const CharactersHelper::Predicate<game::OcBuildingTarget> notA = [&](const game::OcBuildingTarget &item) {
        return &item != &a;
    };
    EXPECT_EQ(CharactersHelper::GetNearestTarget<game::OcBuildingTarget>({0, 0, 0}, items, notA, false), &b);
}

TEST_F(PathSearch, SnappingFarFromAnyMeshGivesFalseAndTheInputPoint) {
    glm::vec3 point{0.0f};
    EXPECT_FALSE(CharactersHelper::HasPositionOnNavMesh(scenes.get(), {500, 0, 500}, point));
    EXPECT_EQ(point, glm::vec3(500, 0, 500));
    // A point 3 above the ground still snaps, keeping its x. The squad check below fails at x =
    // 120, midway between the island centres.
    EXPECT_TRUE(CharactersHelper::HasPositionOnNavMesh(scenes.get(), {101, 3, 1}, point));
    EXPECT_NEAR(point.x, 101.0f, 0.3f);
    EXPECT_FALSE(CharactersHelper::HasPositionSquadOnNavMesh(scenes.get(), {120, 0, 0}, 2.0f));
    EXPECT_TRUE(CharactersHelper::HasPositionSquadOnNavMesh(scenes.get(), {100, 1, 0}, 2.0f));
    EXPECT_EQ(CharactersHelper::GetSquadNavMeshPosition(scenes.get(), {500, 0, 0}), glm::vec3(500, 0, 0));

    engine::SceneObject &marker = scenes->CreateObject("Marker");
    marker.GetTransform().SetPosition({500, 0, 500});
    // Unlike HasPositionOnNavMesh, this one writes to the transform itself, so a failed snap must
    // leave the marker where it was.
    EXPECT_FALSE(CharactersHelper::SetOnNavMeshPosition(marker.GetTransform()));
    EXPECT_EQ(marker.GetTransform().Position(), glm::vec3(500, 0, 500)) << "nothing moves";
    marker.GetTransform().SetPosition({102, 2, 2});
    EXPECT_TRUE(CharactersHelper::SetOnNavMeshPosition(marker.GetTransform()));
    EXPECT_LT(marker.GetTransform().Position().y, 1.0f);
}

TEST_F(PathSearch, AnAgentWhosePathIsPendingHasNoRemainingDistance) {
    engine::SceneObject &object = scenes->CreateObject("Walker");
    object.GetTransform().SetPosition({100, 0.1f, 0});
    auto &agent = object.AddComponent<engine::NavAgent>();
    // The value of -1 can't be mistaken for a result, so reading 0 afterwards shows that the call
    // wrote it even though it returned false. It is set again before the pending case for the same
    // reason.
    float remaining = -1.0f;
    EXPECT_FALSE(CharactersHelper::GetPathRemainingDistance(agent, remaining)) << "no path yet";
    EXPECT_EQ(remaining, 0.0f);
    agent.SetDestination({103, 0, 3});
    ASSERT_TRUE(agent.PathPending()) << "the crowd plans on its next update";
    remaining = -1.0f;
    EXPECT_FALSE(CharactersHelper::GetPathRemainingDistance(agent, remaining));
    EXPECT_EQ(remaining, 0.0f);
    for (int i = 0; i < 4 && agent.PathPending(); ++i)
        nav->Update(kFrame);
    // Stops here if the path is still pending, since the distance checked below would mean
    // nothing.
    ASSERT_FALSE(agent.PathPending());
    EXPECT_TRUE(CharactersHelper::GetPathRemainingDistance(agent, remaining));
    EXPECT_NEAR(remaining, std::sqrt(18.0f), 0.5f);
}

// ---- plain rules ----

struct AgroRow {
    bool lastStateIsIdle;
    float idle, battle, attack, king;
    float radius;
};

// The larger of the state's radius and the attack reach is taken first, and the king factor
// multiplies that result only when idle. Idle 3 with reach 5 and factor 2 gives 5 * 2 = 10, not 3
// * 2 = 6. In battle 8 stays 8, and 4 is raised to the reach of 5. A factor below one can bring
// the idle radius under the reach: 5 * 0.5 = 2.5.
TEST(CharactersHelper, AgroDistanceTakesTheStateRadiusAtLeastTheReachAndTheKingFactorWhenIdle) {
    for (const AgroRow &row :
         {AgroRow{true, 3, 8, 5, 2, 10}, AgroRow{false, 3, 8, 5, 2, 8}, AgroRow{true, 6, 8, 5, 2, 12},
          AgroRow{false, 3, 4, 5, 2, 5}, AgroRow{true, 3, 8, 5, 0.5f, 2.5f}}) {
        EXPECT_EQ(CharactersHelper::GetAgroDistanceToMainPlayer(row.lastStateIsIdle, row.idle, row.battle, row.attack,
                                                                row.king),
                  row.radius)
            << row.lastStateIsIdle << " " << row.idle << " " << row.battle << " " << row.attack << " " << row.king;
    }
}

// The count is the smaller of what is available and maximum minus capacity: 7 against 10 - 6 gives
// 4, and 20 against 10 - 0 gives 10. It is not clamped at zero, so 10 - 12 gives -2 and a caller
// must be ready for a negative count.
TEST(CharactersHelper, DropCountIsWhatFitsAndGoesNegativeOverAFullPile) {
    struct Row {
        int available, maximum, capacity, count;
    };
    for (const Row &row : {Row{7, 10, 6, 4}, Row{3, 10, 0, 3}, Row{5, 10, 12, -2}, Row{20, 10, 0, 10}}) {
        EXPECT_EQ(CharactersHelper::GetDropCount(row.available, row.maximum, row.capacity), row.count)
            << row.available << " " << row.maximum << " " << row.capacity;
    }
}

TEST_F(AttackFixture, TheTowerPredicatesSplitGuardsFromOthers) {
    auto &guard = Fighter("Guard", {0, 0, 0}, true);
    auto &soldier = Fighter("Soldier", {1, 0, 0}, true);
    // Having a building target is the only thing that makes this fighter a guard; otherwise the
    // two are set up alike, apart from name and place.
    guard.SetOcBuildingTarget(&Building("Tower", {0, 0, 0}));
    EXPECT_TRUE(CharactersHelper::CharacterTower(guard));
    EXPECT_FALSE(CharactersHelper::CharacterTower(soldier));
    EXPECT_TRUE(CharactersHelper::CharacterNonTower(soldier));
    EXPECT_FALSE(CharactersHelper::CharacterNonTower(guard));
}

} // namespace
} // namespace attack_test
