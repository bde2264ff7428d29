/*
 * Checks which log levels get past the filter and how messages are formatted. The filter and its
 * override outlive a single test, so the tests that change them share a fixture that puts both
 * back. The formatting test depends on neither and runs without it.
 */
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class LogFilterTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so a Release filter set in one test cannot hide messages
    // in the next.
    void TearDown() override {
        Log::SetVerboseOverride(false);
        Log::SetFilter(LogFilter::Verbose);
    }
};

TEST_F(LogFilterTest, VerboseOverrideOutlastsALaterReleaseFilter) {
    Log::SetVerboseOverride(true);
    Log::SetFilter(LogFilter::Release);
    EXPECT_TRUE(Log::Passes(LogLevel::Info));
    EXPECT_TRUE(Log::Passes(LogLevel::Warning));

    // The Release filter was stored beneath the override, so lifting the override alone stops Info
    // again.
    Log::SetVerboseOverride(false);
    EXPECT_FALSE(Log::Passes(LogLevel::Info));
    EXPECT_TRUE(Log::Passes(LogLevel::Error));
}

TEST_F(LogFilterTest, CaptureSeesInfoThatReleaseFilterKeepsOffTheOutput) {
    Log::SetFilter(LogFilter::Release);
    // Must exist before the two log calls, as it is expected to hold the Info line that stderr
    // lacks.
    LogCapture capture;
    ::testing::internal::CaptureStderr();
    Log::Info("ProjectContextInstaller", "InstallBindings");
    Log::Error("ProjectContextInstaller", "broken");
    std::string output = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(capture.Contains("[ProjectContextInstaller] InstallBindings"));
    EXPECT_EQ(output.find("InstallBindings"), std::string::npos) << output;
    // Shows that stderr really was captured; an empty output would also satisfy the check above.
    EXPECT_NE(output.find("[ProjectContextInstaller] broken"), std::string::npos) << output;
}

TEST_F(LogFilterTest, ReleasePassesOnlyErrorsAssertionsAndExceptions) {
    struct Row {
        LogLevel level;
        bool passesRelease;
    };
    const Row rows[] = {{LogLevel::Info, false},
                        {LogLevel::Warning, false},
                        {LogLevel::Error, true},
                        {LogLevel::Assert, true},
                        {LogLevel::Exception, true}};
    for (const Row &row : rows) {
        Log::SetFilter(LogFilter::Release);
        EXPECT_EQ(Log::Passes(row.level), row.passesRelease) << static_cast<int>(row.level);
        Log::SetFilter(LogFilter::Verbose);
        EXPECT_TRUE(Log::Passes(row.level)) << static_cast<int>(row.level);
    }
}

TEST(LogFormat, PlaceholdersAndBoolsReadAsWritten) {
    EXPECT_EQ(Log::Format("SetDebugVersion isDebug = {0}", false), "SetDebugVersion isDebug = False");
    EXPECT_EQ(Log::Format("UseRemoteConfig = {0}", true), "UseRemoteConfig = True");
    EXPECT_EQ(Log::Format("{1} then {0}", 1, "b"), "b then 1");
    // A broken pattern comes back as written rather than throwing out of a log call.
    EXPECT_EQ(Log::Format("{0} {", 1), "{0} {");
}

} // namespace
} // namespace engine
