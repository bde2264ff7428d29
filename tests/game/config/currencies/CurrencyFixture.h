/*
 * Gives each test a real CurrencyController whose surroundings the test controls. A test first
 * calls Define for its currencies, then Make to build the controller, then Load to hand it a saved
 * game; Amount, Balance and Load dereference the controller, so they need Make first. Define also
 * records which sound pointer belongs to which currency, and the journal uses that map to turn a
 * sound signal into readable text. Everything the taps hear goes into one vector of strings, so a
 * test can compare the relative order of stream events, sounds, saves and analytics.
 */
#pragma once
// A level's currency service over in-memory definitions, a fake UTC clock, a
// fake application state and a real signal bus whose traffic, together with
// the service's streams, is written to one journal in order.

#include "game/config/tables/FakeConfigResources.h"

#include "game/config/currencies/CurrencyController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ILootAnimationFactory.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/core/level/PoolController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/services/IApplicationState.h"
#include "game/core/services/ITimeProvider.h"
#include "game/core/signals/AppSignals.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/kernel/TimeSource.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/signals/SignalBus.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace currency_test {

// Time stands still until a test calls Advance, so timeouts can be checked on both sides of their
// limit without waiting.
class FakeTimeProvider final : public game::ITimeProvider {
public:
    // 2026-01-01T00:00:00Z
    mutable engine::ManualUtcClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1767225600))};

    float DeltaTime() const override { return 0.0f; }
    float FixedDeltaTime() const override { return 0.02f; }
    // Converts the clock to 100-nanosecond ticks and adds the tick count of the Unix epoch. At the
    // starting time, 1767225600 s gives 17,672,256,000,000,000 ticks, and the result is
    // 639,028,224,000,000,000.
    game::DateTime GetUtcTime() const override {
        constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
        using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
        const int64_t since = std::chrono::duration_cast<Ticks>(clock.UtcNow().time_since_epoch()).count();
        return game::DateTime(kUnixEpochTicks + since, game::DateTimeKind::Utc);
    }
    // Accepts fractions of a second; the value is cut to the resolution of the system clock, not
    // rounded.
    void Advance(double seconds) {
        clock.Advance(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
    }
};

// A test raises pause and quit by firing the two subjects. The polled flags are constants and do
// not follow them: IsPaused stays false even after `pause` has sent true.
class FakeApplicationState final : public game::IApplicationState {
public:
    engine::Subject<bool> pause;
    engine::Subject<engine::Unit> quit;

    engine::Observable<bool> OnApplicationPause() const override { return pause.AsObservable(); }
    engine::Observable<engine::Unit> OnApplicationQuit() const override { return quit.AsObservable(); }
    bool IsPaused() const override { return false; }
    bool HasInternet() const override { return false; }
    bool IsApplicationQuit() const override { return false; }
};

// Makes each text traceable to its key. Get("currency_caption_Wood", {}) returns "text of
// currency_caption_Wood" and adds "currency_caption_Wood/0" to `asked`, where the number is the
// count of arguments.
class FakeLocalization final : public game::ILocalizationProvider {
public:
    std::vector<std::string> asked;
    std::string prefix = "text of "; // a test switches the language by changing it and firing `languageChange`
    engine::Subject<std::string> languageChange;

    engine::Observable<std::string> OnChangeLanguage() const override { return languageChange.AsObservable(); }
    std::string Get(const std::string &key, const std::vector<std::string> &args) override {
        asked.push_back(key + "/" + std::to_string(args.size()));
        return prefix + key;
    }
    bool HasKey(const std::string &) override { return true; }
    std::string GetCurrentLanguage() override { return "English"; }
    std::vector<std::string> GetAvailableLanguages() override { return {}; }
    // Neither changes `prefix` nor fires `languageChange`; a test that switches the language does
    // both itself.
    void ChangeLanguage(const std::string &) override {}
    std::string GetTime(int64_t) override { return {}; }
    void ChangeLocalization() override {}
    std::string GetTimeFormatFull() override { return "hh\\:mm\\:ss"; }
    std::string GetTimeFormatHoursMinutes() override { return "hh\\:mm"; }
    std::string GetTimeFormatMinutesSeconds() override { return "mm\\:ss"; }
};

// Create returns null for every currency, so nothing run over this fixture receives a piece from
// the factory.
class NullLootFactory final : public game::ILootAnimationFactory {
public:
    game::LootAnimation *Create(const game::CurrencyData &) override { return nullptr; }
};

class CurrencyFixture {
public:
    // The signals are declared before anything subscribes to or publishes on the bus. `config`
    // gets a bare pointer to `resources`, which is declared ahead of it and therefore destroyed
    // after it.
    CurrencyFixture() {
        game::DeclareAppSignals(bus);
        config.SetResources(&resources);
    }
    // The taps go first, so whatever the controller publishes while it is disposed no longer
    // reaches the journal. The controller is null when a test never called Make.
    virtual ~CurrencyFixture() {
        journalTaps.Dispose();
        if (controller)
            controller->Dispose();
    }

    // A definition under "Game/Currency", in call order; `fields` is the
    // asset's "fields" object.
    game::CurrencyData &Define(const std::string &id, const std::string &fields = "{}") {
        // Each definition has its own heap object, so the returned reference and the pointer
        // placed in the resource folder stay valid while `definitions` grows.
        auto &currency = *definitions.emplace_back(std::make_unique<game::CurrencyData>());
        currency.SetIdentity("Game/Currency/" + id, id);
        std::vector<std::string> errors;
        // Wraps `fields` in the full asset text: Define("Wood", R"({"startValue": 3})") reads
        // {"type": "CurrencyData", "fields": {"startValue": 3}} under the name Wood.json.
        currency.ReadJson(R"({"type": "CurrencyData", "fields": )" + fields + "}", id + ".json", errors);
        // A new deque element for each sound gives every token its own address, which is what lets
        // the map tell the sounds apart.
        currency.SetSoundGetCurrency(game::testing::Token<game::SoundFxData>(soundAnchors.emplace_back(0)));
        currency.SetSoundSpendCurrency(game::testing::Token<game::SoundFxData>(soundAnchors.emplace_back(0)));
        // Getting Wood is journalled as "sound Wood", spending it as "sound spend-sound of Wood".
        soundOwners[currency.SoundGetCurrency()] = id;
        soundOwners[currency.SoundSpendCurrency()] = "spend-sound of " + id;
        resources.folders[game::GameConfig::FolderCurrency].push_back(&currency);
        return currency;
    }

    // Builds the service and taps its streams and the bus into the journal.
    game::CurrencyController &Make() {
        controller = std::make_unique<game::CurrencyController>(bus, time, pool, lootFactory, applicationState,
                                                                localization, config);
        // Tapped only once the controller exists, so signals it sends on the bus from its
        // constructor are not journalled.
        Tap();
        return *controller;
    }

    // Applies a saved game (a new profile unless given) and clears the journal.
    std::shared_ptr<game::GameDataVo> Load(std::shared_ptr<game::GameDataVo> saved = nullptr) {
        gameData = saved ? std::move(saved) : std::make_shared<game::GameDataVo>();
        controller->SetLoadedData(gameData, false);
        // Cleared after the load, so that entries caused by applying the save do not mix with
        // those of the test's own steps.
        journal.clear();
        return gameData;
    }

    // Looks the currency up through the controller, so the amount refers to the definition the
    // service itself uses.
    game::CurrencyAmountPtr Amount(const std::string &id, int32_t units) {
        return std::make_shared<game::CurrencyAmount>(controller->GetCurrencyDataById(id), units);
    }
    // `id` must be a currency the service holds, because the result of Find is dereferenced at
    // once.
    int32_t Balance(const std::string &id) const { return *controller->Currencies()->Find(id); }

    // Keeps the journal lines that begin with "analytics ", in their order; rfind with position 0
    // matches at the start only.
    std::vector<std::string> Analytics() const {
        std::vector<std::string> sent;
        for (const auto &line : journal) {
            if (line.rfind("analytics ", 0) == 0)
                sent.push_back(line);
        }
        return sent;
    }

    // The order of these members matters: the controller is built from the bus, clock, pool,
    // factory, application state, localization and config above it, and since members are
    // destroyed in reverse, it goes before them.
    engine::SignalBus bus;
    game::testing::FakeConfigResources resources;
    game::GameConfig config;
    FakeTimeProvider time;
    game::PoolController pool;
    NullLootFactory lootFactory;
    FakeApplicationState applicationState;
    FakeLocalization localization;
    std::vector<std::unique_ptr<game::CurrencyData>> definitions;
    std::unique_ptr<game::CurrencyController> controller;
    std::shared_ptr<game::GameDataVo> gameData;
    std::vector<std::string> journal;
    // Appended to each "save" entry when set, to show what was saved.
    std::function<std::string()> saveNote;
    engine::CompositeDisposable journalTaps;

private:
    // The handlers hold `this` and write to the shared journal, so all of them are tied to
    // `journalTaps`, which the destructor disposes.
    void Tap() {
        controller->OnCurrencyInit()
            .Subscribe([this](const std::string &id) { journal.push_back("init " + id); })
            .AddTo(journalTaps);
        controller->OnCurrencyChange()
            .Subscribe([this](const std::string &id) { journal.push_back("change " + id); })
            .AddTo(journalTaps);
        controller->OnCurrencyAdd()
            .Subscribe([this](const game::CurrencyAmountPtr &a) { journal.push_back("add " + a->ToString()); })
            .AddTo(journalTaps);
        controller->OnCurrencySpend()
            .Subscribe([this](const game::CurrencyAmountPtr &a) { journal.push_back("spend " + a->ToString()); })
            .AddTo(journalTaps);
        // A sound that Define did not register is journalled as "sound " with no name after it,
        // since the map lookup adds an empty entry.
        bus.GetStream<game::SignalPlaySoundFx>()
            .Subscribe(
                [this](const game::SignalPlaySoundFx &s) { journal.push_back("sound " + soundOwners[s.SoundFxData]); })
            .AddTo(journalTaps);
        // The note is computed while the signal is being delivered, so it shows the state at the
        // moment of saving rather than at the end of the test.
        bus.GetStream<game::SignalSaveGame>()
            .Subscribe([this] { journal.push_back(saveNote ? "save " + saveNote() : "save"); })
            .AddTo(journalTaps);
        bus.GetStream<game::SignalAnalyticsCustomSend>()
            .Subscribe([this](const game::SignalAnalyticsCustomSend &s) {
                journal.push_back("analytics " + s.EventName + " " + s.EventData.ToText());
            })
            .AddTo(journalTaps);
    }

    std::deque<int> soundAnchors; // stable addresses for the sound tokens
    // Filled by Define and read by the sound tap.
    std::map<const game::SoundFxData *, std::string> soundOwners;
};

} // namespace currency_test
