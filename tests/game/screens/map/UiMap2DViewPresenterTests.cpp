// The islands map on its shipped templates: which rows are built around the
// current castle, the castle states, markers and stars, the wrap of level
// indices, the fallbacks of unknown names, and the border expansion on the
// fixture's clock.

#include "game/screens/map/MapFixture.h"

#include "engine/anim/Animator.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace map_test {
namespace {

// Checks the islands map on the fixture's scene: which castles get built, how they look, and how
// the map expands after a win. Tests set map rows and islands first, then start the map and open
// it at a castle number; the order matters because opening builds from those tables. Castle looks
// are read back through the fixture's helpers, and timed steps advance only when a test moves the
// fixture's clock. This first helper lists the numbers that hold a castle, skipping null entries,
// so the built window can be compared as a plain list.
std::vector<int> Numbers(const game::UiMap2DViewPresenter &map) {
    std::vector<int> numbers;
    for (const auto &[number, castle] : map.Castles()) {
        if (castle)
            numbers.push_back(number);
    }
    return numbers;
}

// Both ends are included, so Range(6, 26) has 21 numbers; a start above the end gives an empty
// list.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

TEST(UiMap2DViewPresenterWrap, WrapsOnlyIndicesAtOrPastTheCount) {
    struct Row {
        // The 67 row needs a true remainder, since taking 30 off once would leave 37. A count of 0
        // returns the index unchanged, which avoids dividing by zero.
        int index, count, shown;
    } rows[] = {{0, 30, 0}, {29, 30, 29}, {30, 30, 0}, {37, 30, 7}, {67, 30, 7}, {5, 0, 5}};
    for (const Row &row : rows)
        EXPECT_EQ(game::UiMap2DViewPresenter::GetActiveCastleIndex(row.index, row.count), row.shown)
            << row.index << " of " << row.count;
}

TEST_F(MapFixture, BuildsTheRowsThatEndFromTheCurrentCastleUpToTwentyAboveIt) {
    // Rows of 3: the first two end below 7, the row ending at 30 is past 7 + 20.
    SetMapRows(15);
    SetIslands(45);
    StartMap().Open(7);
    // A row's end is the number after its last castle. Castles 3 to 5 end at 6, below 7, and are
    // dropped; 24 to 26 end at 27, exactly 7 + 20, and are kept.
    EXPECT_EQ(Numbers(*map), Range(6, 26));
    // The count covers all the islands, not just the 21 castles built in the window; wrapping by
    // the built number would pick the wrong castle.
    EXPECT_EQ(map->CastleCount(), 45);
}

TEST_F(MapFixture, ALevelIndexPastTheLastCastleShowsItsWrappedCastle) {
    SetMapRows(10);
    SetIslands(30);
    StartMap().Open(37);
    EXPECT_EQ(State(CastleAt(7)), "active");
    EXPECT_TRUE(MarkerShown(CastleAt(7)));
    // The neighbours are compared with the wrapped number 7. Measured against the raw 37, castle 8
    // would count as done too.
    EXPECT_EQ(State(CastleAt(6)), "done");
    EXPECT_EQ(State(CastleAt(8)), "locked");
}

TEST_F(MapFixture, CastlesBelowAreDoneWithTheirSavedStarsTheCurrentOneActiveAndThoseAboveLocked) {
    SetMapRows(4);
    SetIslands(12, {3});
    gameData->CompleteLevelStarsCount->Set(0, 3);
    // A saved 0 still leaves the castle done, but its stars stay hidden, which separates castle 1
    // from castles 0 and 2.
    gameData->CompleteLevelStarsCount->Set(1, 0);
    gameData->CompleteLevelStarsCount->Set(2, 2);
    gameData->CompleteLevelStarsCount->Set(3, 3); // the current castle never shows its stars
    StartMap().Open(3);

    struct Row {
        int castle;
        const char *state;
        bool stars, marker, interactable;
    } rows[] = {{0, "done", true, false, false},    {1, "done", false, false, false},
                {2, "done", true, false, false},    {3, "active", false, true, true},
                {4, "locked", false, false, false}, {11, "locked", false, false, false}};
    for (const Row &row : rows) {
        game::UiMapCastleView &castle = CastleAt(row.castle);
        EXPECT_EQ(State(castle), row.state) << "castle " << row.castle;
        EXPECT_EQ(StarsShown(castle), row.stars) << "castle " << row.castle;
        EXPECT_EQ(MarkerShown(castle), row.marker) << "castle " << row.castle;
        EXPECT_EQ(Visual(castle).buttonSelect->interactable, row.interactable) << "castle " << row.castle;
    }
    // StarsShown only tells that the stars are visible, so the number lit is checked separately
    // against the saved 3 and 2.
    EXPECT_EQ(LitStars(CastleAt(0)), 3);
    EXPECT_EQ(LitStars(CastleAt(2)), 2);
}

TEST_F(MapFixture, TheCurrentCastlesMarkerIsHardByItsOwnIslandsRow) {
    // Built from the third row: a count of castles registered before would read row 0.
    SetMapRows(6);
    SetIslands(18, {7});
    StartMap().Open(7);
    game::UiMapCastleView &castle = CastleAt(7);
    EXPECT_TRUE(castle.IsHard);
    ASSERT_TRUE(castle.uiMapAttackView);
    // Checks the class of the marker that was actually created, since a normal marker could sit on
    // a castle whose IsHard flag is right.
    EXPECT_NE(dynamic_cast<game::UiMapAttackHardView *>(castle.uiMapAttackView.Get()), nullptr);
    EXPECT_TRUE(On(Visual(castle).rootIsHard));
    EXPECT_FALSE(CastleAt(6).IsHard);

    sceneController.isTravelLevel = true;
    // Opening again keeps the castle built the first time, so the reference taken above still
    // holds and the badge has to be updated on the existing object.
    map->Open(7);
    EXPECT_FALSE(On(Visual(castle).rootIsHard)) << "no hard badge on a travel level";
}

TEST_F(MapFixture, TheFirstOpeningEverPlaysTheArrivalsAndSavesASecondRebuildsAndReplaysNothing) {
    SetMapRows(2);
    SetIslands(6);
    gameData->HasShowMap = false;
    StartMap().Open(2);
    EXPECT_TRUE(gameData->HasShowMap);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Visual(CastleAt(0)).animator->IsTriggerSet("arrive"));
    EXPECT_TRUE(CastleAt(2).uiMapAttackView->animator->IsTriggerSet("arrive"));
    // Gives the animators time to use up their arrival triggers. Otherwise a trigger left from the
    // first opening would look like a replay in the check below.
    Seconds(1.0f);

    // Addresses are compared, not states, so castles destroyed and built again with the same look
    // would still be noticed.
    const std::vector<game::UiMapCastleView *> before{&CastleAt(0), &CastleAt(5)};
    const int backgrounds = mapView->rootBackgrounds->GetTransform().ChildCount();
    map->Close();
    map->Open(2);
    EXPECT_EQ(mapView->rootBackgrounds->GetTransform().ChildCount(), backgrounds);
    EXPECT_EQ((std::vector<game::UiMapCastleView *>{&CastleAt(0), &CastleAt(5)}), before);
    EXPECT_FALSE(Visual(CastleAt(0)).animator->IsTriggerSet("arrive"));
    EXPECT_EQ(saves, 1);
}

TEST_F(MapFixture, UnknownNamesFallBackToTheDefaultsAndACastleWithoutAnIconIsLeftOut) {
    SetMapRows(1, "NoSuchBackground");
    auto &row = Config().GetMapTableData()->TableData.front();
    row.Connector = "NoSuchConnector";
    row.Spot1 = "NoSuchSpot";
    SetIslands(3, {}, "NoSuchCastle");
    // An empty icon name is a different case from an unknown one: the unknown castle falls back to
    // a default, while this one is not built at all.
    Config().GetIslandsTableData()->TableData[1].CastleIcon.clear();
    StartMap().Open(0);
    // The default background has three anchors; the second castle has no
    // icon and leaves its number free.
    EXPECT_EQ(Numbers(*map), (std::vector<int>{0, 2}));
    for (const char *name : {"NoSuchBackground", "NoSuchConnector", "NoSuchSpot", "NoSuchCastle"})
        EXPECT_TRUE(log.Contains(name)) << name << " fell back without a word";
    // A fallback has to mention the bad name in the log, but not at error level.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(MapFixture, AMissingCurrentCastleIsLoggedAndNeitherCrashesNorBlocksTheAttack) {
    SetMapRows(1);
    SetIslands(3);
    // Removes the very castle the level points at, so opening has no current castle to mark or
    // scroll to.
    Config().GetIslandsTableData()->TableData[2].CastleIcon.clear();
    sceneController.currentLevelIndex = 2;
    StartPanel().Open();
    EXPECT_TRUE(log.Contains("castle 2 is not on the map"));
    EXPECT_EQ(State(CastleAt(0)), "done");

    bool completed = false;
    map->ShowMapExpandBorder(2, [&completed] { completed = true; });
    // No time passes before this check, so the callback has to run inside the call when there is
    // no castle to animate.
    EXPECT_TRUE(completed) << "the return to the main level waits on this";

    panelView->buttonBattleActivateMap->Click();
    EXPECT_EQ(sceneController.travelLevels, (std::vector<int>{2}));
}

// The expansion after a won island at castle `current`, with `stars` saved.
class MapExpansion : public MapFixture {
protected:
    // The stars are saved before opening and the expansion starts on an open map. The number
    // passed is the castle just won; the one unlocked is the next.
    void Expand(int current, int stars, int rows = 3) {
        SetMapRows(rows);
        SetIslands(9);
        gameData->CompleteLevelStarsCount->Set(current, stars);
        StartMap().Open(current);
        map->ShowMapExpandBorder(current, [this] { ++completions; });
    }
    // A count rather than a flag, so a callback that ran twice would fail the test.
    int completions = 0;
};

TEST_F(MapExpansion, StarsThenTheDoneStateThenTheScrollTheUnlockAndTheEndOneAndAHalfSecondsLater) {
    Expand(2, 3);
    game::UiMapCastleView &won = CastleAt(2);
    game::UiMapCastleView &next = CastleAt(3);
    const float starDelay = won.uiStarsView->spawnStarsDelay;
    EXPECT_FALSE(MarkerShown(won));
    EXPECT_FALSE(On(Visual(won).rootSelect));
    EXPECT_TRUE(StarsShown(won));
    // Scrolling by hand is off during the expansion, because the sequence moves the map itself.
    EXPECT_FALSE(mapView->scrollRect->vertical);

    // Three stars take three delays. This stops 0.1 seconds before the last one is over, and the
    // next step goes 0.1 seconds past it.
    Seconds(starDelay * 3 - 0.1f);
    EXPECT_FALSE(On(Visual(won).rootDone)) << "the done state waits for every star";
    Seconds(0.2f);
    EXPECT_TRUE(On(Visual(won).rootDone));
    EXPECT_TRUE(On(Visual(won).rootFxDone));
    EXPECT_FALSE(On(Visual(won).rootLocked));

    // The two clip lengths are written out here while the scroll time is read from the view, so
    // retiming either clip means changing these numbers too.
    const float doneClip = 0.8f, scroll = mapView->durationScrollToUnlockCastle, unlockClip = 0.7f;
    // The clock is already 0.1 past the stars, so taking off 0.2 stops 0.1 before the unlock ends;
    // the 0.3 that follows lands 0.2 after it.
    Seconds(doneClip + scroll + unlockClip - 0.2f);
    EXPECT_EQ(State(next), "locked") << "unlocked before its clip ended";
    Seconds(0.3f);
    EXPECT_TRUE(On(Visual(next).rootDone) == false && On(Visual(next).rootLocked) == false);
    EXPECT_FALSE(On(Visual(next).rootSelect)) << "the select root goes off again after the unlock";
    EXPECT_EQ(completions, 0);
    Seconds(mapView->durationFinalDelayWithUnlockCastle - 0.2f);
    EXPECT_EQ(completions, 0);
    Seconds(0.3f);
    EXPECT_EQ(completions, 1);
}

TEST_F(MapExpansion, PastTheLastCastleEveryCastleLocksAndTheFirstUnlocks) {
    // One row: castle 2 is the last one built.
    Expand(2, 1, 1);
    Seconds(10.0f);
    EXPECT_EQ(completions, 1);
    // Castle 2, just won, is locked again as well and loses its stars and marker; castle 0 is
    // checked apart because it is the one that opens.
    for (int number : Range(1, 2)) {
        EXPECT_EQ(State(CastleAt(number)), "locked") << "castle " << number;
        EXPECT_FALSE(StarsShown(CastleAt(number))) << "castle " << number;
        EXPECT_FALSE(MarkerShown(CastleAt(number))) << "castle " << number;
    }
    game::UiCastleVisual &first = Visual(CastleAt(0));
    EXPECT_FALSE(On(first.rootLocked));
    EXPECT_FALSE(On(first.rootDone));
}

} // namespace
} // namespace map_test
