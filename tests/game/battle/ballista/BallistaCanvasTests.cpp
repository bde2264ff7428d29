/*
 * Checks the cooldown arithmetic and its text with fixed tick counts, then runs the per-frame
 * canvas system over one built ballista and reads back which canvas parts are on. The canvas tests
 * set fields of the doubles (free or cooling, ticket, ad), call Execute as one frame and compare
 * the names of the active parts. A changed double shows on the canvas after the next Execute,
 * while the attack subjects act at once.
 */
#include "game/battle/ballista/BallistaCooldown.h"

#include "game/battle/ballista/BallistaCanvasLevel.h"
#include "game/buildings/components/OcBallista.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int64_t kSecond = game::DateTime::kTicksPerSecond;

struct CooldownRow {
    const char *name;
    bool neverUsed;
    int64_t nowAfterUse; // ticks after the use
    bool isFree;

    // GoogleTest finds this by argument lookup and prints the row's name in a failure instead of
    // its raw bytes.
    friend void PrintTo(const CooldownRow &row, std::ostream *out) { *out << row.name; }
};

class BallistaCooldown : public ::testing::TestWithParam<CooldownRow> {};

TEST_P(BallistaCooldown, IsOverOnlyStrictlyAfterTheUsePlusTheCooldown) {
    const CooldownRow &row = GetParam();
    game::OcBallista ballista;
    ballista.CooldownSeconds = 60;
    const game::DateTime used = game::DateTime::FromParts(2026, 3, 1, 12, 0, 0, game::DateTimeKind::Utc);
    if (!row.neverUsed)
        ballista.SetLastUsedTime(used);
    const game::DateTime now(used.Ticks() + row.nowAfterUse, game::DateTimeKind::Utc);
    int64_t left = 0;
    EXPECT_EQ(game::IsBallistaOffCooldown(ballista, now, left), row.isFree);
    // The remainder goes below zero once the cooldown is over: at 60 s plus one tick it is -1, the
    // first value that counts as free, while exactly 0 still cools.
    if (!row.neverUsed) {
        EXPECT_EQ(left, 60 * kSecond - row.nowAfterUse);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BallistaCooldown,
                         ::testing::Values(CooldownRow{"NeverUsedIsFree", true, 0, true},
                                           CooldownRow{"JustUsedCools", false, 0, false},
                                           CooldownRow{"AtTheEndStillCools", false, 60 * kSecond, false},
                                           CooldownRow{"OneTickLaterIsFree", false, 60 * kSecond + 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(BallistaCooldownText, WritesMinutesAndSecondsWithoutHours) {
    struct Case {
        int64_t ticks;
        const char *text;
    };
    // 3725 s is 1 h 2 min 5 s and the hour is dropped, half a second is cut rather than rounded,
    // and a negative time reads like its positive twin.
    const Case cases[] = {{75 * kSecond, "01:15"},
                          {3725 * kSecond, "02:05"},
                          {0, "00:00"},
                          {59 * kSecond + kSecond / 2, "00:59"},
                          {-(75 * kSecond), "01:15"}};
    // Starts longer than any result, so characters left over from the old text would fail the
    // comparison.
    std::string text = "something longer";
    for (const Case &c : cases) {
        game::FormatBallistaCooldown(c.ticks, text);
        EXPECT_EQ(text, c.text) << c.ticks << " ticks";
    }
}

// One built ballista.
class BallistaCanvasTest : public ::testing::Test, protected ballista_test::BallistaCanvasLevel {
protected:
    // Relies on canvas being declared before building: members are initialised in that order, and
    // buildings.back() needs the entry that AddBallista pushes.
    BallistaCanvasTest() : canvas(&AddBallista("Ballista")), building(buildings.back()) { system.Initialize(); }

    // The parts switched on, in a fixed order.
    std::vector<std::string> Shown() const {
        const game::UiCanvasMachineView &view = canvas->View;
        std::vector<std::string> on;
        for (const engine::SceneObject *part :
             {view.freeRoot.Get(), view.rewardedRoot.Get(), view.rootIconCurrencyVideo.Get(),
              view.rootIconCurrencyTicket.Get(), view.rootLoaderAd.Get()}) {
            if (part->ActiveSelf())
                on.push_back(part->Name());
        }
        return on;
    }

    game::CanvasMachine *canvas;
    game::BuildingView *building;
};

using Names = std::vector<std::string>;

TEST_F(BallistaCanvasTest, CoolingShowsThePaidPartTheTimeAndTheAdIcons) {
    ads.canReward = true;
    system.Execute();
    EXPECT_EQ(Shown(), (Names{"rewardedRoot", "video"}));
    // The double's default remainder of 75 s gives this text.
    EXPECT_EQ(canvas->View.textCooldown->GetText(), "01:15");
    ads.canReward = false;
    system.Execute();
    EXPECT_EQ(Shown(), (Names{"rewardedRoot", "loader"})) << "no ad: the loader instead of the video icon";
}

TEST_F(BallistaCanvasTest, TheCooldownEndingSwitchesBackToTheFreePart) {
    ballistas.isFree = true;
    system.Execute();
    EXPECT_EQ(Shown(), (Names{"freeRoot", "loader"}));
    EXPECT_EQ(ballistas.shows, 0);
    ballistas.isFree = false;
    system.Execute();
    ballistas.isFree = true;
    system.Execute();
    EXPECT_EQ(Shown(), (Names{"freeRoot", "loader"}));
}

TEST_F(BallistaCanvasTest, ATicketShowsItsIconLeavesTheLoaderAndSendsNoShow) {
    currency.hasTickets = true;
    // Switched off by hand first, so the expected list would show it if the ticket branch turned
    // the loader on.
    canvas->View.rootLoaderAd->SetActive(false);
    system.Execute();
    EXPECT_EQ(Shown(), (Names{"rewardedRoot", "ticket"}));
    EXPECT_EQ(ballistas.shows, 0);
    EXPECT_TRUE(ads.asked.empty()) << "with a ticket the ad is not asked";
}

TEST_F(BallistaCanvasTest, TheOfferIsShownOnceBetweenCompletedAttacks) {
    for (int frame = 0; frame < 5; ++frame)
        system.Execute();
    EXPECT_EQ(ballistas.shows, 1);
    // The start of an attack does not re-arm the offer, so the count stays at 1; the completion
    // does, and the two frames after it add one more.
    ballistas.attackStart.OnNext({});
    EXPECT_FALSE(canvas->GameObject().ActiveSelf()) << "the canvas hides while a salvo runs";
    system.Execute();
    EXPECT_EQ(ballistas.shows, 1);
    ballistas.attackComplete.OnNext({});
    EXPECT_TRUE(canvas->GameObject().ActiveSelf());
    system.Execute();
    system.Execute();
    EXPECT_EQ(ballistas.shows, 2);
}

TEST_F(BallistaCanvasTest, AnUnbuiltBallistaLeavesItsCanvasAlone) {
    building->level = 0;
    canvas->View.textCooldown->SetText("keep");
    system.Execute();
    // This is the authored state, as Execute must skip a building at level 0.
    EXPECT_EQ(Shown(), (Names{"freeRoot", "video", "ticket", "loader"}));
    EXPECT_EQ(canvas->View.textCooldown->GetText(), "keep");
    EXPECT_EQ(ballistas.shows, 0);
}

} // namespace
