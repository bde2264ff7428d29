/*
 * Drives the currency controller through a fixture and checks balances, published events, save
 * requests, movement analytics, pending credits, lookups, upgrade prices and stock piles.
 * Currencies are defined first, then Make builds the controller, and Load applies a save; tests
 * that leave Load out check the state before a save exists. Events, sounds, saves and analytics
 * land as text lines in one journal, so comparing it whole checks content and order together.
 * Time, pause and quit are moved by hand from the tests.
 */
#include "CurrencyFixture.h"

#include "game/buildings/zones/StockZone.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/ecs/WorldFixture.h"
#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/SaveRecordJson.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

namespace {

using currency_test::CurrencyFixture;
using game::CurrencyAmount;
using game::CurrencyController;
using Journal = std::vector<std::string>;

// Wood and Gold plain; Gem converts to Gold at 0.5 and Amber at 0.7; two
// ticket currencies. Load order is deliberately not alphabetical.
void DefineCurrencies(CurrencyFixture &f) {
    f.Define("Wood", R"({"startValue": 10})");
    // The reference is used after further Define calls, so the fixture must keep definitions at a
    // stable address. Gold also has to exist before the two currencies that convert to it.
    auto &gold = f.Define("Gold");
    f.Define("Gem", R"({"startValue": 4, "convertOnPickup": true, "conversionRate": 0.5})").SetConvertToCurrency(&gold);
    f.Define("Amber", R"({"convertOnPickup": true, "conversionRate": 0.7})").SetConvertToCurrency(&gold);
    f.Define("Ticket", R"({"startValue": 2, "isTicket": true})");
    f.Define("Pass", R"({"startValue": 9, "isTicket": true})");
}

class CurrencyControllerTest : public CurrencyFixture, public ::testing::Test {
protected:
    // The definitions must be in place before Make, since the balances start from them. Load is
    // left to the tests, so that some can act before a save is applied.
    CurrencyControllerTest() {
        DefineCurrencies(*this);
        Make();
    }

    // The total is the balance before the movement, not after it: adding 5 to a balance of 10 is
    // reported with amount_total=10.
    std::string Income(const std::string &id, int amount, int total) const {
        return "analytics resource_movement movement=income,resource=" + id + ",amount=" + std::to_string(amount) +
               ",amount_total=" + std::to_string(total) + ",source=";
    }
    // As with income, the total is the balance before the spending: taking 2 from 18 is reported
    // with amount_total=18.
    std::string Outcome(const std::string &id, int amount, int total) const {
        return "analytics resource_movement movement=outcome,resource=" + id + ",amount=" + std::to_string(amount) +
               ",amount_total=" + std::to_string(total) + ",source=";
    }
};

// --- Balances and the save ---

TEST_F(CurrencyControllerTest, DefinitionsAreGameConfigsInLoadOrderAndBalancesStartAtStartValues) {
    std::vector<std::string> ids;
    for (const auto &[id, currency] : controller->CurrencyData()) {
        ids.push_back(id);
        EXPECT_EQ(currency, config.GetCurrencyData(id)) << id << " must be the settings hub's own instance";
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"Wood", "Gold", "Gem", "Amber", "Ticket", "Pass"}));

    // Copied into a vector of pairs so that the comparison covers the order of the table as well
    // as its values.
    std::vector<std::pair<std::string, int32_t>> balances(controller->Currencies()->begin(),
                                                          controller->Currencies()->end());
    EXPECT_EQ(balances, (std::vector<std::pair<std::string, int32_t>>{
                            {"Wood", 10}, {"Gold", 0}, {"Gem", 4}, {"Amber", 0}, {"Ticket", 2}, {"Pass", 9}}));

    // A fresh profile keeps them, and every definition is announced in order.
    controller->SetLoadedData(std::make_shared<game::GameDataVo>(), true);
    EXPECT_EQ(journal, (Journal{"init Wood", "init Gold", "init Gem", "init Amber", "init Ticket", "init Pass"}));
    EXPECT_EQ(Balance("Wood"), 10);
}

TEST(CurrencyControllerDefinitions, ADuplicateIdIsLoggedAndTheFirstDefinitionStays) {
    CurrencyFixture f;
    f.Define("Wood", R"({"startValue": 10})");
    f.Define("Gold");
    // The different start value shows which definition won: 10 means the first was kept, 99 would
    // mean the second replaced it.
    auto &second = f.Define("Wood", R"({"startValue": 99})");
    // The capture has to start before Make, because the duplicate is reported while the controller
    // is built and not by Define.
    engine::LogCapture log;
    f.Make();
    EXPECT_EQ(f.controller->CurrencyData().Count(), 2u);
    EXPECT_NE(f.controller->GetCurrencyDataById("Wood"), &second);
    EXPECT_EQ(f.Balance("Wood"), 10);
    EXPECT_TRUE(log.Contains("duplicate currency id Wood"));
}

TEST_F(CurrencyControllerTest, SavedBalanceOfUnknownIdIsIgnoredAndGoneAfterFirstChange) {
    auto saved = std::make_shared<game::GameDataVo>();
    saved->Currencies->Set("Retired", 7);
    saved->Currencies->Set("Wood", 40);
    Load(saved);

    EXPECT_EQ(Balance("Wood"), 40);
    EXPECT_FALSE(controller->Currencies()->Contains("Retired"));
    EXPECT_EQ(Balance("Gold"), 0) << "ids missing from the save keep their start value";

    // The first change puts the controller's own table into the save in place of the loaded one.
    // That is how Retired disappears, and why the Gold change below shows in the save at once.
    controller->AddCurrency(Amount("Wood", 1));
    EXPECT_EQ(gameData->Currencies.get(), controller->Currencies().get()) << "the save shares the balance table";
    EXPECT_FALSE(gameData->Currencies->Contains("Retired"));
    controller->SetCurrency(Amount("Gold", 3));
    EXPECT_EQ(*gameData->Currencies->Find("Gold"), 3) << "later changes reach the save without a copy";
}

TEST_F(CurrencyControllerTest, SpendingPastTheBalanceGoesNegativeAndIsSavedSo) {
    Load();
    controller->SetCurrency(Amount("Wood", 5));
    controller->SpendCurrency(Amount("Wood", 7));
    EXPECT_EQ(Balance("Wood"), -2);

    // The round trip through text shows that neither writing nor reading lifts a negative balance
    // to zero: 5 - 7 stays -2.
    const std::string text =
        game::SaveRecordJson<game::GameDataVo>::ToJson(*gameData, game::JsonSerializerSettings::WithCustomResolver());
    std::string error;
    auto reread = game::SaveRecordJson<game::GameDataVo>::FromJson(text, error);
    ASSERT_NE(reread, nullptr) << error;
    EXPECT_EQ(*reread->Currencies->Find("Wood"), -2);
}

TEST_F(CurrencyControllerTest, ACreditToAFullBalanceStopsAtTheTopWithOneWarning) {
    Load();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // One unit below the top, so a credit of 5 would overshoot by 4 and turn negative in 32-bit
    // arithmetic. The log capture starts after this call, so the single warning belongs to the
    // credit.
    controller->SetCurrency(Amount("Gold", kMax - 1));
    engine::LogCapture log;
    controller->AddCurrency(Amount("Gold", 5));
    EXPECT_EQ(Balance("Gold"), kMax) << "a credit must never wrap a full balance round to a debt";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Gold"));
    // A capped balance is an ordinary one again: the 4 lost units are not remembered, and spending
    // 1 gives kMax - 1.
    controller->SpendCurrency(Amount("Gold", 1));
    EXPECT_EQ(Balance("Gold"), kMax - 1);
}

// --- What each operation publishes, in order ---

struct OperationRow {
    const char *name;
    std::function<void(CurrencyController &, CurrencyFixture &)> run;
    Journal journal;
    std::vector<std::pair<std::string, int32_t>> balances;
};

TEST(CurrencyControllerOperations, PublishStreamsSoundAndSaveInOrder) {
    // It carries 5 units, so it is the missing definition and not a zero amount that makes the
    // controller skip it.
    auto invalid = std::make_shared<CurrencyAmount>(nullptr, 5);
    // Conversion cuts off the fraction: 7 Gem at 0.5 is 3.5 and gives 3 Gold, and 1 Gem gives 0.
    // For 10 Amber the single-precision product rounds to 7; widening the float rate to double
    // first would give 6.9999998 and so 6. Adding 0 units publishes nothing, yet a conversion that
    // ends at 0 does publish, so the zero check must look at the amount before conversion.
    // Spending 0 publishes too.
    const std::vector<OperationRow> rows = {
        {"add",
         [](auto &c, auto &f) { c.AddCurrency(f.Amount("Wood", 5)); },
         {"change Wood", "add Wood : 5", "sound Wood", "save"},
         {{"Wood", 15}}},
        {"add without sound",
         [](auto &c, auto &f) { c.AddCurrency(f.Amount("Wood", 5), false); },
         {"change Wood", "add Wood : 5", "save"},
         {{"Wood", 15}}},
        {"add 0 units", [](auto &c, auto &f) { c.AddCurrency(f.Amount("Wood", 0)); }, {}, {{"Wood", 10}}},
        {"add an amount without definition", [invalid](auto &c, auto &) { c.AddCurrency(invalid); }, {}, {}},
        {"spend, with the credit sound",
         [](auto &c, auto &f) { c.SpendCurrency(f.Amount("Wood", 3)); },
         {"change Wood", "spend Wood : 3", "sound Wood", "save"},
         {{"Wood", 7}}},
        {"spend 0 units",
         [](auto &c, auto &f) { c.SpendCurrency(f.Amount("Wood", 0)); },
         {"change Wood", "spend Wood : 0", "sound Wood", "save"},
         {{"Wood", 10}}},
        {"spend a list, skipping invalid entries",
         [invalid](auto &c, auto &f) {
             // The invalid entry sits between two valid ones to show that the loop carries on past
             // it. The valid entries are spent one by one, with a save request after each.
             c.SpendCurrencies({f.Amount("Wood", 1), invalid, f.Amount("Gold", 2)}, false);
         },
         {"change Wood", "spend Wood : 1", "save", "change Gold", "spend Gold : 2", "save"},
         {{"Wood", 9}, {"Gold", -2}}},
        {"set", [](auto &c, auto &f) { c.SetCurrency(f.Amount("Wood", 7)); }, {"change Wood", "save"}, {{"Wood", 7}}},
        {"add converting at 0.5",
         [](auto &c, auto &f) { c.AddCurrency(f.Amount("Gem", 7)); },
         {"change Gold", "add Gold : 3", "sound Gold", "save"},
         {{"Gold", 3}, {"Gem", 4}}},
        {"add converting at 0.7 in single precision",
         [](auto &c, auto &f) { c.AddCurrency(f.Amount("Amber", 10)); },
         {"change Gold", "add Gold : 7", "sound Gold", "save"},
         {{"Gold", 7}, {"Amber", 0}}},
        {"add converting 1 unit to 0",
         [](auto &c, auto &f) { c.AddCurrency(f.Amount("Gem", 1)); },
         {"change Gold", "add Gold : 0", "sound Gold", "save"},
         {{"Gold", 0}, {"Gem", 4}}},
        {"add skipping conversion",
         [](auto &c, auto &f) { c.AddCurrency(f.Amount("Gem", 7), true, true); },
         {"change Gem", "add Gem : 7", "sound Gem", "save"},
         {{"Gem", 11}, {"Gold", 0}}},
        {"spend a ticket reward",
         [](auto &c, auto &) { c.SpendTicketReward(); },
         {"change Ticket", "spend Ticket : 1", "sound Ticket", "save"},
         {{"Ticket", 1}, {"Pass", 9}}},
    };
    for (const OperationRow &row : rows) {
        SCOPED_TRACE(row.name);
        // A new fixture for each row keeps balances and journal independent of the rows before.
        // Load must leave the journal without the init lines, as no row lists them. Analytics
        // lines are missing from the rows too, because a movement group is still open when the
        // journal is compared.
        CurrencyFixture f;
        DefineCurrencies(f);
        f.Make();
        f.Load();
        row.run(*f.controller, f);
        EXPECT_EQ(f.journal, row.journal);
        for (const auto &[id, balance] : row.balances)
            EXPECT_EQ(f.Balance(id), balance) << id;
    }
}

TEST_F(CurrencyControllerTest, ConversionKeepsAnAmountThatDoesNotConvert) {
    auto wood = Amount("Wood", 7);
    // Comparing the shared pointers shows that the same amount comes back, not an equal copy.
    EXPECT_EQ(controller->GetConverted(wood), wood);

    auto gem = Amount("Gem", 7);
    auto converted = controller->GetConverted(gem);
    // The result names the target definition, and its units are 7 * 0.5 = 3.5 cut to 3.
    EXPECT_EQ(converted->Currency(), controller->GetCurrencyDataById("Gold"));
    EXPECT_EQ(converted->Amount(), 3);
    EXPECT_EQ(gem->Amount(), 7) << "the given amount is left alone";
}

TEST_F(CurrencyControllerTest, ChangesBeforeTheSaveIsAppliedMoveBalancesButRequestNoSave) {
    engine::LogCapture log;
    // Load is left out on purpose. Each of the three calls still moves its balance and logs one
    // warning, but no "save" line follows.
    controller->AddCurrency(Amount("Wood", 5));
    controller->SpendCurrency(Amount("Wood", 1));
    controller->SetCurrency(Amount("Gold", 2));

    // The income line stands before the second "change Wood": the spend closes the open income
    // group before it moves the balance. Its total of 10 is the balance from before the credit.
    EXPECT_EQ(journal, (Journal{"change Wood", "add Wood : 5", "sound Wood", Income("Wood", 5, 10), "change Wood",
                                "spend Wood : 1", "sound Wood", "change Gold"}));
    EXPECT_EQ(Balance("Wood"), 14);
    EXPECT_EQ(Balance("Gold"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains("[CurrencyController] AddCurrency before the saved game is applied"));
}

// --- Movement analytics ---

TEST_F(CurrencyControllerTest, LikeMovementsGroupUntilTheDirectionChanges) {
    Load();
    controller->AddCurrency(Amount("Wood", 5));
    controller->AddCurrency(Amount("Wood", 3));
    // The credits of 5 and 3 merge into one income of 8 with the total 10 from before the first.
    // This spend turns the direction, so that group is sent and an outcome group opens at 18.
    controller->SpendCurrency(Amount("Wood", 2));
    EXPECT_EQ(Analytics(), (Journal{Income("Wood", 8, 10)}));

    applicationState.pause.OnNext(false);
    EXPECT_EQ(Analytics().size(), 1u) << "resuming sends nothing";

    // Pausing sends the open outcome group, which no later movement has closed. The second pause
    // finds no group left.
    applicationState.pause.OnNext(true);
    EXPECT_EQ(Analytics(), (Journal{Income("Wood", 8, 10), Outcome("Wood", 2, 18)}));
    applicationState.pause.OnNext(true);
    EXPECT_EQ(Analytics().size(), 2u) << "a flushed group is sent once";
}

TEST_F(CurrencyControllerTest, EachCurrencyKeepsItsOwnGroupAndQuitFlushesThem) {
    Load();
    controller->AddCurrency(Amount("Wood", 1));
    controller->AddCurrency(Amount("Gold", 2));
    // Gold moving in between does not close the Wood group, so this credit joins it: 1 + 3 = 4,
    // still with the total 10 from before the first credit.
    controller->AddCurrency(Amount("Wood", 3));
    EXPECT_TRUE(Analytics().empty());

    // Quitting sends the open groups without a pause before it, Wood first as it was the first to
    // open.
    applicationState.quit.OnNext();
    EXPECT_EQ(Analytics(), (Journal{Income("Wood", 4, 10), Income("Gold", 2, 0)}));
}

TEST_F(CurrencyControllerTest, MovementsOfNoUnitsOrSkippedAreNotRecorded) {
    Load();
    // This spend still publishes its change, as the operation table shows, but with no units there
    // is no movement to record.
    controller->SpendCurrency(Amount("Wood", 0));
    controller->AddCurrency(Amount("Gem", 1)); // converts to 0 Gold
    // The last argument keeps the credit out of the analytics; the balance still moves.
    controller->AddCurrency(Amount("Wood", 4), true, false, true);
    // Setting a balance outright is neither income nor outcome, so it opens no group.
    controller->SetCurrency(Amount("Gold", 9));
    // The pause is needed for the check to mean anything: a group wrongly opened above would
    // otherwise stay unsent and go unnoticed.
    applicationState.pause.OnNext(true);
    EXPECT_TRUE(Analytics().empty());
}

TEST_F(CurrencyControllerTest, DisposalDropsOpenGroupsAndTheApplicationSubscriptions) {
    Load();
    controller->AddCurrency(Amount("Wood", 1));
    // The open Wood group is dropped here rather than sent, and the pause and quit that follow
    // must no longer reach the controller.
    controller->Dispose();
    applicationState.pause.OnNext(true);
    applicationState.quit.OnNext();
    EXPECT_TRUE(Analytics().empty());
    EXPECT_FALSE(applicationState.pause.HasObservers());
}

// --- Pending credits ---

TEST_F(CurrencyControllerTest, PendingCreditLandsSilentlyAndUnconvertedAfterFiveSeconds) {
    Load();
    // Gem is used because a normal credit of 7 would turn into 3 Gold. Landing as 7 Gem proves
    // that conversion is skipped.
    auto piece = Amount("Gem", 7);
    controller->AddCurrencyTransaction(*piece);
    EXPECT_TRUE(journal.empty()) << "recording a pending credit requests no save";
    ASSERT_TRUE(controller->HasCurrencyTransaction(*piece));
    // Find gives a pointer to the table's slot, which itself holds a pointer to the record, hence
    // the two stars. The record is filed under the amount's guid. This reference must not be used
    // after the Tick that lands the credit, as that removes the record.
    const auto &stored = **gameData->CurrenciesAddTransaction->Find(piece->Guid());
    EXPECT_EQ(stored.Id, std::optional<std::string>("Gem"));
    EXPECT_EQ(stored.Amount, 7);
    EXPECT_EQ(stored.Guid, std::optional<std::string>(piece->Guid()));
    EXPECT_EQ(stored.CreatedDateTime, time.GetUtcTime());

    // The age limit is strict: at 5.0 seconds the credit still waits, and at 5.1 it lands.
    time.Advance(5.0);
    controller->Tick();
    EXPECT_TRUE(journal.empty()) << "exactly five seconds is not yet expired";

    time.Advance(0.1);
    controller->Tick();
    // There is no "sound Gem" line, which is the silent part, and unlike the recording the landing
    // does ask for a save. Gem goes from 4 to 11.
    EXPECT_EQ(journal, (Journal{"change Gem", "add Gem : 7", "save"}));
    EXPECT_EQ(Balance("Gem"), 11);
    EXPECT_EQ(Balance("Gold"), 0);
    EXPECT_FALSE(controller->HasCurrencyTransaction(*piece)) << "a later landing finds nothing to credit";

    journal.clear();
    // A second frame must not credit the same record again.
    controller->Tick();
    EXPECT_TRUE(journal.empty());
}

TEST_F(CurrencyControllerTest, RemovingAPendingCreditRequestsNoSave) {
    Load();
    auto piece = Amount("Wood", 3);
    controller->AddCurrencyTransaction(*piece);
    controller->RemoveCurrencyTransaction(*piece);
    EXPECT_FALSE(controller->HasCurrencyTransaction(*piece));
    // Ten seconds is well past the limit of five, so a record left behind would land in this Tick
    // and show in the journal.
    time.Advance(10.0);
    controller->Tick();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Balance("Wood"), 10);
}

TEST_F(CurrencyControllerTest, PendingCreditsBeforeTheSaveAreNotRecorded) {
    auto piece = Amount("Wood", 3);
    // With no save applied there is nowhere to keep the record, so it is not stored, and the Tick
    // below must cope with having no table to go through.
    controller->AddCurrencyTransaction(*piece);
    EXPECT_FALSE(controller->HasCurrencyTransaction(*piece));
    controller->Tick();
    EXPECT_TRUE(journal.empty());
}

TEST_F(CurrencyControllerTest, PendingCreditsOfUnknownIdsAreDroppedWithoutCredit) {
    Load();
    // The records are put straight into the save's table, as a save from an earlier run could hold
    // an id that is no longer defined.
    auto stale = std::make_shared<game::CurrencyTransaction>(std::string("Retired"), 5, std::string("g-retired"));
    // Sixty seconds before the current time, so the record is already expired on the first Tick.
    // The kind is Utc to match the clock it is compared with.
    stale->CreatedDateTime =
        game::DateTime(time.GetUtcTime().Ticks() - 60 * game::DateTime::kTicksPerSecond, game::DateTimeKind::Utc);
    gameData->CurrenciesAddTransaction->Set("g-retired", stale);
    // A null record must be cleared away as well, without being read.
    gameData->CurrenciesAddTransaction->Set("g-null", nullptr);
    engine::LogCapture log;

    controller->Tick();
    EXPECT_TRUE(journal.empty());
    // Both records are gone after one Tick, so an id that cannot be credited is not tried again on
    // later frames.
    EXPECT_TRUE(gameData->CurrenciesAddTransaction->Empty());
    EXPECT_TRUE(log.Contains("Retired"));
}

TEST(CurrencyControllerRestart, PendingCreditsOfThePreviousRunLandOnTheFirstFrame) {
    std::string saveText;
    std::string guid;
    {
        // The inner scope destroys the first controller and its save before the next run begins.
        // What crosses over is the save text and the guid, so the credit can come back through the
        // JSON alone.
        CurrencyFixture firstRun;
        DefineCurrencies(firstRun);
        firstRun.Make();
        firstRun.Load();
        auto piece = firstRun.Amount("Wood", 6);
        guid = piece->Guid();
        firstRun.controller->AddCurrencyTransaction(*piece);
        firstRun.controller->AddCurrency(firstRun.Amount("Gold", 1)); // something else asks for the save
        saveText = game::SaveRecordJson<game::GameDataVo>::ToJson(*firstRun.gameData,
                                                                  game::JsonSerializerSettings::WithCustomResolver());
    }

    CurrencyFixture nextRun;
    DefineCurrencies(nextRun);
    nextRun.Make();
    std::string error;
    auto saved = game::SaveRecordJson<game::GameDataVo>::FromJson(saveText, error);
    ASSERT_NE(saved, nullptr) << error;
    ASSERT_TRUE(saved->CurrenciesAddTransaction->Contains(guid));
    // The stored creation time is measured against the new run's clock, so time between runs
    // counts towards the five seconds. The clock moves before the Tick, which makes the credit
    // land on the first frame.
    nextRun.time.Advance(60.0); // the game was started again a minute later
    nextRun.Load(saved);

    nextRun.controller->Tick();
    EXPECT_EQ(nextRun.journal, (Journal{"change Wood", "add Wood : 6", "save"}));
    // The start value 10 was saved unchanged while the credit was pending, so landing 6 gives 16.
    EXPECT_EQ(nextRun.Balance("Wood"), 16);
    EXPECT_EQ(nextRun.Balance("Gold"), 1);
    // Load applied this same object, so removing the landed record shows here.
    EXPECT_FALSE(saved->CurrenciesAddTransaction->Contains(guid));
}

// --- Lookups ---

TEST_F(CurrencyControllerTest, TicketLookupsUseTheFirstTicketDefinition) {
    Load();
    // Both Ticket and Pass are ticket currencies; Ticket is defined first, so the lookups and the
    // balance of 2 come from it.
    EXPECT_EQ(controller->GetTicketCurrencyData(), controller->GetCurrencyDataById("Ticket"));
    EXPECT_EQ(controller->GetTicketCurrencyAmount(), 2);
    EXPECT_TRUE(controller->HasTickets());
    controller->SetCurrency(Amount("Ticket", 0));
    EXPECT_FALSE(controller->HasTickets()) << "the second ticket currency's 9 do not count";
    EXPECT_EQ(controller->GetBallistaXpCurrencyData(), nullptr);
}

TEST_F(CurrencyControllerTest, TryParseCurrencyNeedsAKnownIdAndUnitsOfZeroOrMore) {
    struct Row {
        const char *id;
        int32_t units;
        bool parses;
    };
    for (const Row &row : {Row{"Wood", 3, true}, Row{"Wood", 0, true}, Row{"Wood", -1, false}, Row{"Nope", 1, false}}) {
        SCOPED_TRACE(std::string(row.id) + " " + std::to_string(row.units));
        // The out value starts as a real Gold amount, so a failed parse is seen to reset it to
        // null and not just to leave it alone.
        game::CurrencyAmountPtr amount = Amount("Gold", 1);
        EXPECT_EQ(controller->TryParseCurrency(row.id, row.units, amount), row.parses);
        if (row.parses) {
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->Currency(), controller->GetCurrencyDataById(row.id));
            EXPECT_EQ(amount->Amount(), row.units);
        } else {
            EXPECT_EQ(amount, nullptr);
        }
    }
}

TEST_F(CurrencyControllerTest, HasCurrencyComparesBalancesAndSkipsInvalidListEntries) {
    // No balance here reaches 100 units, so the list check below would fail if this entry were
    // counted.
    auto invalid = std::make_shared<CurrencyAmount>(nullptr, 100);
    // A balance equal to the price is enough: 10 covers 10 but not 11.
    EXPECT_TRUE(controller->HasCurrency(*Amount("Wood", 10)));
    EXPECT_FALSE(controller->HasCurrency(*Amount("Wood", 11)));
    EXPECT_TRUE(controller->HasCurrency(std::string("Wood")));
    EXPECT_FALSE(controller->HasCurrency(std::string("Gold"))) << "a zero balance";
    EXPECT_FALSE(controller->HasCurrency(std::string("Nope")));
    // An empty list asks for nothing and so counts as covered.
    EXPECT_TRUE(controller->HasCurrency(std::vector<game::CurrencyAmountPtr>{}));
    EXPECT_TRUE(controller->HasCurrency(std::vector<game::CurrencyAmountPtr>{Amount("Wood", 10), invalid}));
    // One entry that falls short fails the whole list: Wood covers its 1, but Gold stands at 0.
    EXPECT_FALSE(controller->HasCurrency(std::vector<game::CurrencyAmountPtr>{Amount("Wood", 1), Amount("Gold", 1)}));
}

TEST(CurrencyControllerUnknown, UnknownIdsReadAsZeroOrFalseAndNameTheId) {
    CurrencyFixture f;
    f.Define("Wood", R"({"startValue": 10})");
    f.Make();
    f.Load();
    // This definition has an identity but is never given to the fixture. An amount of it is
    // therefore valid in itself, yet unknown to the controller.
    game::CurrencyData stray;
    stray.SetIdentity("Elsewhere/Stray", "Stray");
    auto strayAmount = std::make_shared<CurrencyAmount>(&stray, 1);

    // Queries return an integer so that balances and yes-or-no answers share one table; false
    // becomes 0.
    struct Row {
        const char *name;
        std::function<int32_t()> query;
        const char *logged;
    };
    const std::vector<Row> rows = {
        {"GetAmount(id)", [&] { return f.controller->GetAmount("Nope"); }, "GetAmount: unknown currency id Nope"},
        {"GetAmount(definition)", [&] { return f.controller->GetAmount(stray); },
         "GetAmount: unknown currency id Stray"},
        {"HasCurrency(amount)", [&] { return int32_t{f.controller->HasCurrency(*strayAmount)}; },
         "HasCurrency: unknown currency id Stray"},
        {"GetTicketCurrencyAmount", [&] { return f.controller->GetTicketCurrencyAmount(); }, "no ticket currency"},
        {"HasTickets", [&] { return int32_t{f.controller->HasTickets()}; }, "no ticket currency"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A capture per row keeps a message logged by an earlier row from satisfying this one.
        engine::LogCapture log;
        EXPECT_EQ(row.query(), 0);
        EXPECT_TRUE(log.Contains(std::string("[CurrencyController] ") + row.logged));
    }

    engine::LogCapture log;
    f.controller->AddCurrency(strayAmount);
    // No ticket currency is defined here, so there is nothing to spend. Together with the stray
    // credit above, this makes the two errors counted below.
    f.controller->SpendTicketReward();
    EXPECT_TRUE(f.journal.empty()) << "a currency of no definition here moves nothing";
    EXPECT_FALSE(f.controller->Currencies()->Contains("Stray"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(CurrencyControllerTest, CaptionIsTheLocalisedTextOfTheDefinitionsKey) {
    EXPECT_EQ(controller->GetCaptionLocalize(*controller->GetCurrencyDataById("Wood")),
              "text of currency_caption_Wood");
    // A single entry also shows that the text was asked for once.
    EXPECT_EQ(localization.asked, (std::vector<std::string>{"currency_caption_Wood/0"}));
}

// --- Upgrade prices ---

TEST_F(CurrencyControllerTest, UpgradePriceIsTheStoredListOfTheBuildingsLevel) {
    game::UpgradeBuildingData upgrades;
    std::map<int32_t, game::UpgradeBuildingJson> steps;
    steps[1].UpgradePrices = {Amount("Wood", 5), Amount("Gold", 2)};
    steps[2].UpgradePrices = {};
    // The second price has no definition and is dropped when the levels are rebuilt below, so
    // level 3 is still found, with the remaining price.
    steps[3].UpgradePrices = {Amount("Wood", 5), std::make_shared<CurrencyAmount>(nullptr, 1)};
    // The levels are built from steps into lists of their own, so the addresses compared below are
    // those inside upgrades, not those in steps.
    upgrades.SetResourceLevels(steps, config);

    struct Row {
        const char *name;
        int32_t level;
        bool hasUpgradeData;
        bool found;
    };
    for (const Row &row :
         {Row{"level 1", 1, true, true}, Row{"an empty list is valid", 2, true, true},
          Row{"a price without definition dropped out at the rebuild", 3, true, true}, Row{"not built", 0, true, false},
          Row{"no row for the level", 4, true, false}, Row{"no upgrade data", 1, false, false}}) {
        SCOPED_TRACE(row.name);
        ecs_test::WorldFixture world;
        ecs_test::FakeBuilding building("Mill");
        building.view->level = row.level;
        // The view keeps a plain pointer, so upgrades must outlive the building; null stands for a
        // building without upgrade data.
        building.view->upgradeData = row.hasUpgradeData ? &upgrades : nullptr;
        game::GameEntity &entity = world.CreateBuilding(building);

        // It starts out pointing at an unrelated list, so a miss has to reset it to null and a hit
        // has to replace it.
        const std::vector<game::CurrencyAmountPtr> *price = &steps[1].UpgradePrices;
        EXPECT_EQ(controller->HasUpgradePrice(entity, price), row.found);
        if (row.found) {
            EXPECT_EQ(price, &upgrades.ResourceLevels().at(row.level).UpgradePrices()) << "the list itself, not a copy";
        } else {
            EXPECT_EQ(price, nullptr);
        }
    }
}

// --- Stock piles ---

TEST_F(CurrencyControllerTest, StockPilesAreKeptPerBuildingAndClearedByGuid) {
    Load();
    game::StockZone zone;
    zone.GuidBuildingOwner = "mill";
    // The two amounts match in currency and units and differ in their guids, so removing the right
    // one depends on the guid.
    auto first = Amount("Wood", 1);
    auto second = Amount("Wood", 1);
    controller->SaveAddToDropZoneStockData(zone, first);
    controller->SaveAddToDropZoneStockData(zone, second);
    // The reference is kept through the clears below, which works because they change the list in
    // place and leave the building's entry where it is.
    const auto &piles = *gameData->LevelVo->CollectionStockZone->Find("mill");
    EXPECT_EQ(*piles, (std::vector<game::CurrencyAmountPtr>{first, second})) << "the amounts themselves, in order";
    EXPECT_EQ(journal, (Journal{"save", "save"}));

    journal.clear();
    // Two near misses: an equal amount with a new guid in the right building, then the right guid
    // in a building that has no pile. The second must not create an empty pile for "barn".
    controller->ClearDataDropZoneStockData("mill", *Amount("Wood", 1));
    controller->ClearDataDropZoneStockData("barn", *first);
    EXPECT_EQ(piles->size(), 2u);
    EXPECT_TRUE(journal.empty()) << "nothing removed, nothing saved";
    EXPECT_FALSE(gameData->LevelVo->CollectionStockZone->Contains("barn"));

    // A different currency and different units with the second amount's guid: the guid alone
    // decides what is removed.
    CurrencyAmount sameGuid(controller->GetCurrencyDataById("Gold"), 5);
    sameGuid.SetNewGuid(second->Guid());
    controller->ClearDataDropZoneStockData("mill", sameGuid);
    EXPECT_EQ(*piles, (std::vector<game::CurrencyAmountPtr>{first})) << "matched by guid text";
    EXPECT_EQ(journal, (Journal{"save"}));

    // The list is emptied but the building's entry stays, and clearing everything asks for one
    // save.
    controller->ClearAllDataDropZoneStockData("mill");
    EXPECT_TRUE(piles->empty());
    EXPECT_EQ(journal, (Journal{"save", "save"}));
}

TEST_F(CurrencyControllerTest, StockPilesOfABuildingWithoutGuidAreRefused) {
    Load();
    engine::LogCapture log;
    game::StockZone zone;
    // The zone's owner guid is left unset, so there is no key to file the pile under. The amount
    // is not stored, no save is requested, and the refusal is logged.
    controller->SaveAddToDropZoneStockData(zone, Amount("Wood", 1));
    EXPECT_TRUE(gameData->LevelVo->CollectionStockZone->Empty());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Contains("[CurrencyController] SaveAddToDropZoneStockData for a building without guid"));
}

} // namespace
