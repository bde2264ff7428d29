/*
 * Runs the real provider over the offline SDK and checks what it stores, announces, tells the SDK
 * and returns as text. The fixture builds the provider on first use, so each test can first
 * arrange the SDK, the config rows and the fakes; Start then subscribes and initializes it, which
 * is when the start language is announced. Tests of text and time lookups skip Start and call the
 * provider directly. The last test needs no fixture and checks the placeholder formatting by
 * itself.
 */
#include "LocalizationFixture.h"

#include "game/ui_framework/CompositeFormat.h"
#include "game/ui_framework/LocalizationProviderVexolt.h"

#include "engine/kernel/Log.h"

#include <memory>
#include <optional>

namespace {

using namespace l10n_test;
using game::LocalizationProviderVexolt;

class LocalizationProviderVexoltTest : public LocalizationFixture {
protected:
    // Built lazily because the provider takes the config, remote, preferences and device by
    // reference or pointer. After provider.reset() the next call builds a fresh one over the same
    // preferences and SDK, which is how a later run is imitated.
    LocalizationProviderVexolt &Provider() {
        if (!provider)
            provider = std::make_unique<LocalizationProviderVexolt>(config, remote, prefs, &device);
        return *provider;
    }
    // Starts the provider, noting each announced language with the SDK's language at that moment.
    void Start() {
        // Subscribing comes before Initialize, or the start announcement would be missed.
        // Recording the SDK's language inside the callback proves that the SDK has already
        // switched when listeners hear of the change.
        Provider().OnChangeLanguage().Subscribe([this](const std::string &language) {
            announced.push_back(language + " (SDK " + sdk::LanguageName(sdk::Vexolt::getCurrentLanguage()) + ")");
        });
        Provider().Initialize();
    }
    // The provider goes before the base class resets the SDK and the folder beneath it.
    void TearDown() override {
        if (provider)
            provider->Dispose();
        provider.reset();
        LocalizationFixture::TearDown();
    }

    std::unique_ptr<LocalizationProviderVexolt> provider;
    std::vector<std::string> announced;
};

TEST_F(LocalizationProviderVexoltTest, ChoosesTheStartLanguage) {
    struct Row {
        const char *name;
        // Its presence separates a later run from a first one; its value does not pick the
        // language. In the third row the mark is English, yet the provider starts in Japanese
        // because the SDK kept that.
        std::optional<std::string> storedBefore; // the first-run mark, none on a first run
        sdk::VexoltLanguage device;
        sdk::VexoltLanguage sdkLanguage; // what the SDK kept from earlier runs
        std::string expectedStored;
        std::vector<std::string> expectedAnnounced;
        std::vector<std::string> expectedOverrides;
    };
    // In the last row the SDK's French is not on offer, so English is chosen. The SDK is told
    // twice but listeners hear it once, and the stored French mark stays as it was.
    const Row rows[] = {
        {"first run, device language not offered",
         std::nullopt,
         sdk::VexoltLanguage::German,
         sdk::VexoltLanguage::German,
         "English",
         {"English (SDK English)"},
         {"English"}},
        {"first run, device language offered",
         std::nullopt,
         sdk::VexoltLanguage::Japanese,
         sdk::VexoltLanguage::Japanese,
         "Japanese",
         {"Japanese (SDK Japanese)"},
         {"Japanese"}},
        {"later run, SDK language still offered",
         std::string("English"),
         sdk::VexoltLanguage::English,
         sdk::VexoltLanguage::Japanese,
         "English",
         {"Japanese (SDK Japanese)"},
         {"Japanese"}},
        {"later run, SDK language no longer offered",
         std::string("French"),
         sdk::VexoltLanguage::French,
         sdk::VexoltLanguage::French,
         "French",
         {"English (SDK English)"},
         {"English", "English"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        StartSdk(row.sdkLanguage);
        // Without the key the row counts as a first run, so marks from the previous row must go.
        prefs.DeleteAll();
        if (row.storedBefore)
            prefs.SetString("Language", *row.storedBefore);
        device.language = row.device;
        announced.clear();
        provider.reset();

        Start();
        EXPECT_EQ(prefs.GetString("Language", "<none>"), row.expectedStored);
        EXPECT_EQ(announced, row.expectedAnnounced);
        EXPECT_EQ(LanguageOverrides(), row.expectedOverrides);
        // The expected name is the part before the first space: "Japanese (SDK Japanese)" gives
        // "Japanese".
        EXPECT_EQ(Provider().GetCurrentLanguage(),
                  row.expectedAnnounced.front().substr(0, row.expectedAnnounced.front().find(' ')));
    }
}

TEST_F(LocalizationProviderVexoltTest, TheFirstRunMarkIsSavedAtOnceAndNotRewrittenLater) {
    StartSdk(sdk::VexoltLanguage::Japanese);
    device.language = sdk::VexoltLanguage::Japanese;
    Start();
    EXPECT_EQ(prefs.GetString("Language"), "Japanese");
    EXPECT_GE(prefs.SaveCount(), 1);

    // Moves the SDK's language away from the mark, so the checks after the restart can tell the
    // two apart. StartSdk is not called again, since it would wipe what the SDK kept.
    Provider().ChangeLanguage("English");
    provider->Dispose();
    provider.reset();
    Start(); // the next run
    EXPECT_EQ(prefs.GetString("Language"), "Japanese");
    EXPECT_EQ(Provider().GetCurrentLanguage(), "English") << "the SDK keeps the language it was told";
}

TEST_F(LocalizationProviderVexoltTest, GetFormatsOnlyWhenArgumentsAreGiven) {
    StartSdk();
    struct Row {
        const char *name;
        const char *key;
        std::vector<std::string> args;
        std::string expected;
    };
    // Without arguments the text comes back raw, with neither placeholders nor backslash-n
    // treated. With arguments, newline conversion also covers the inserted values. The brace row
    // reads "{{" as "{", "{0}" as "7" and "}}" as "}", so "{{{0}}} {{x}}" gives "{7} {x}".
    const Row rows[] = {
        {"no args: unchanged, backslash-n kept", "two_lines", {}, "One\\nTwo {0}"},
        {"no args: a broken pattern is not looked at", "second_arg", {}, "{0} and {1}"},
        {"one arg: placeholder and newlines", "two_lines", {"x"}, "One\nTwo x"},
        {"the arg's own backslash-n becomes a newline too", "placeholder", {"a\\nb"}, "a\nb"},
        {"escaped braces", "braces", {"7"}, "{7} {x}"},
        {"a key the SDK lacks comes back as itself", "missing_key", {}, "missing_key"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Provider().Get(row.key, row.args), row.expected);
    }
}

TEST_F(LocalizationProviderVexoltTest, AFormatFailureBecomesAnErrorText) {
    StartSdk();
    // The pattern asks for argument 1 but only argument 0 exists. The caller gets a text to show
    // and no exception.
    const std::string text = Provider().Get("second_arg", {"only one"});
    EXPECT_EQ(text.rfind("ERROR: ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("ERROR: ").size()) << "the message follows";
    const std::string unbalanced = Provider().Get("greeting", {"x"}); // no placeholder: fine
    EXPECT_EQ(unbalanced, "Hello");
}

TEST_F(LocalizationProviderVexoltTest, GetTimeShowsTheTwoLargestParts) {
    StartSdk();
    // Ticks are 100 nanoseconds long, so a second holds ten million. The constants are 64-bit
    // because a day is 864,000,000,000 ticks, far beyond 32 bits.
    constexpr int64_t second = 10'000'000;
    constexpr int64_t minute = 60 * second, hour = 60 * minute, day = 24 * hour;
    struct Row {
        const char *name;
        int64_t ticks;
        std::string expected;
    };
    // Hours, minutes and seconds each bring a leading space, so a time without days starts with
    // one, as in " 3m 4s". Parts that are zero are left out, and 59.5 s is cut to 59, not rounded.
    // The unit letters come from the day, hour, min and seconds texts.
    const Row rows[] = {
        {"1 d 2 h 3 min 4 s", day + 2 * hour + 3 * minute + 4 * second, "1d 2h"},
        {"3 min 4 s", 3 * minute + 4 * second, " 3m 4s"},
        {"2 h 3 min 4 s", 2 * hour + 3 * minute + 4 * second, " 2h 3m"},
        {"2 d exactly", 2 * day, "2d"},
        {"59 s and a fraction", 59 * second + second / 2, " 59s"},
        {"zero", 0, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Provider().GetTime(row.ticks), row.expected);
    }
}

TEST_F(LocalizationProviderVexoltTest, TheTimeFormatsAreExact) {
    // The doubled backslash is C++ escaping; the returned string is hh\:mm\:ss, with one backslash
    // before each colon.
    EXPECT_EQ(Provider().GetTimeFormatFull(), "hh\\:mm\\:ss");
    EXPECT_EQ(Provider().GetTimeFormatHoursMinutes(), "hh\\:mm");
    EXPECT_EQ(Provider().GetTimeFormatMinutesSeconds(), "mm\\:ss");
}

TEST_F(LocalizationProviderVexoltTest, ChangeLocalizationTogglesBetweenTheFirstTwoLanguages) {
    struct Row {
        const char *name;
        std::vector<std::string> offered;
        sdk::VexoltLanguage current;
        std::string expected;
        size_t warnings;
    };
    const Row rows[] = {
        {"first to second", {"English", "Japanese"}, sdk::VexoltLanguage::English, "Japanese", 0},
        {"second to first", {"English", "Japanese"}, sdk::VexoltLanguage::Japanese, "English", 0},
        {"absent to second", {"English", "Japanese"}, sdk::VexoltLanguage::French, "Japanese", 0},
        {"one language: no change", {"English"}, sdk::VexoltLanguage::French, "French", 1},
        {"no language: no change", {}, sdk::VexoltLanguage::French, "French", 1},
    };
    // One provider serves all the rows, so it has to look up the offered languages and the SDK's
    // current one at call time. A list of fewer than two languages leaves the language alone and
    // logs one warning.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        StartSdk(row.current);
        Offer(row.offered);
        engine::LogCapture log;
        Provider().ChangeLocalization();
        EXPECT_EQ(Provider().GetCurrentLanguage(), row.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), row.warnings);
    }
}

TEST_F(LocalizationProviderVexoltTest, ChangeLanguageTellsTheSdkAndAnnouncesUnlessTheNameIsUnknown) {
    StartSdk();
    Start();
    // Drops what the start produced, so that the expectations cover the three changes alone.
    announced.clear();
    sdk::Vexolt::Offline().ClearCalls();
    Provider().ChangeLanguage("Japanese");
    Provider().ChangeLanguage("Hungarian");
    engine::LogCapture log;
    Provider().ChangeLanguage("Klingon");
    // The announcement carries the requested name, Hungarian, while the SDK call and
    // GetCurrentLanguage carry the SDK's own spelling, Hugarian. The two are not interchangeable
    // in comparisons.
    EXPECT_EQ(LanguageOverrides(), (std::vector<std::string>{"Japanese", "Hugarian"}));
    EXPECT_EQ(announced, (std::vector<std::string>{"Japanese (SDK Japanese)", "Hungarian (SDK Hugarian)"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(Provider().GetCurrentLanguage(), "Hugarian") << "unchanged after an unknown name";
}

TEST_F(LocalizationProviderVexoltTest, RemoteConfigurationArrivingLaterReannouncesTheLanguageOnce) {
    // With one init frame the SDK is not ready until OnFrame runs, so the provider starts while
    // both the texts and the remote configuration are outstanding.
    sdk::OfflineVexolt &vexolt = StartSdk(sdk::VexoltLanguage::English, 1);
    remote.isInitialized = false;
    Start();
    EXPECT_EQ(Provider().Get("greeting", {}), "greeting") << "no texts before the SDK is ready";
    announced.clear();

    vexolt.OnFrame();
    engine::LogCapture log;
    remote.BecomeReady();
    EXPECT_EQ(announced, (std::vector<std::string>{"English (SDK English)"}));
    std::vector<std::string> ownLines;
    for (const engine::LogLine &line : log.Lines()) {
        // Other code may log during the signal, so only lines that begin with the provider's tag
        // are compared.
        if (line.text.rfind("[LocalizationProviderVexolt]", 0) == 0)
            ownLines.push_back(line.text);
    }
    EXPECT_EQ(ownLines, (std::vector<std::string>{"[LocalizationProviderVexolt] RemoteConfigInitialized"}));
    EXPECT_EQ(Provider().Get("greeting", {}), "Hello");
}

TEST_F(LocalizationProviderVexoltTest, RemoteConfigurationReadyAtStartIsNotWaitedFor) {
    StartSdk();
    remote.isInitialized = true;
    Start();
    announced.clear();
    engine::LogCapture log;
    // The provider saw a ready configuration at Start, so this signal must find no listener.
    remote.BecomeReady();
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(log.Contains("RemoteConfigInitialized"));
}

TEST_F(LocalizationProviderVexoltTest, DisposingDropsTheWaitForRemoteConfiguration) {
    StartSdk(sdk::VexoltLanguage::English, 1);
    remote.isInitialized = false;
    Start();
    announced.clear();
    // TearDown disposes the same provider again, so Dispose has to tolerate a second call.
    provider->Dispose();
    remote.BecomeReady();
    EXPECT_TRUE(announced.empty());
}

} // namespace

namespace {

TEST(CompositeFormat, FormatsPlaceholdersAndRefusesMalformedPatterns) {
    struct Row {
        const char *pattern;
        std::vector<std::string> args;
        std::optional<std::string> expected; // none: FormatError
    };
    // A width of 4 pads "ab" with two spaces on the left, -4 pads on the right, and a width
    // shorter than the value never cuts it. A format part such as :D2 has no effect on the string
    // arguments. The rows without an expected text include an index too large for a 64-bit
    // integer, which must be refused and not wrap round to a valid one.
    const Row rows[] = {
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {"x"}, "xx"},
        {"[{0,4}]", {"ab"}, "[  ab]"},
        {"[{0,-4}]", {"ab"}, "[ab  ]"},
        {"[{0,1}]", {"abc"}, "[abc]"},
        {"{0:D2} left as text", {"7"}, "7 left as text"},
        {"{{}} and {{{0}}}", {"v"}, "{} and {v}"},
        {"no placeholders", {"unused"}, "no placeholders"},
        {"{1}", {"only one"}, std::nullopt},
        {"{0", {"x"}, std::nullopt},
        {"close } alone", {"x"}, std::nullopt},
        {"{x}", {"x"}, std::nullopt},
        {"{-1}", {"x"}, std::nullopt},
        {"{}", {"x"}, std::nullopt},
        {"{99999999999999999999}", {"x"}, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pattern);
        if (row.expected) {
            EXPECT_EQ(game::CompositeFormat(row.pattern, row.args), *row.expected);
        } else {
            EXPECT_THROW(game::CompositeFormat(row.pattern, row.args), game::FormatError);
        }
    }
}

} // namespace
