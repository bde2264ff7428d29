// The guids of the shipped scenes, read with the game's own content
// registrations: every saved object has one of the form and of its own, the
// authoring tool finds nothing to change, and the main level boots through
// the app's composition with each building holding its object's guid.

#include "app/AppScope.h"
#include "app/ProjectContext.h"

#include "game/battle/MapGuid.h"
#include "game/battle/MapGuidAuthoring.h"
#include "game/battle/PrepareGuidsTool.h"
#include "game/buildings/components/BuildingView.h"
#include "game/core/composition/VexoltApp.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/core/services/INetworkReachability.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioService.h"
#include "engine/di/SceneContext.h"
#include "engine/di/Scope.h"
#include "engine/di/ScopeTicker.h"
#include "engine/files/IContentFiles.h"
#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/Random.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenRunner.h"
#include "platform/DiskFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every shipped scene file but the build list.
std::vector<std::string> SceneFiles(engine::Resources &resources) {
    std::vector<std::string> scenes;
    for (const std::string &file : resources.Files().List("scenes", true)) {
        // The size test comes first because size() - 5 is unsigned and would wrap around for a
        // shorter name. It also leaves out a file called just ".json".
        if (file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0 && file != "scenes/build.json")
            scenes.push_back(file);
    }
    return scenes;
}

// A folder that exists as long as this object does. Declare it before whatever writes into it, so
// that it is destroyed, and the folder deleted, last.
class TempFolder {
public:
    TempFolder() {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() /
               ("castle-guids-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

struct ShippedScenes : ::testing::Test {
    // Uses the app's own set-up for the scene runtime, so the files are read with the component
    // types the game registers and not with a list kept by the tests.
    void SetUp() override { app::CreateSceneRuntime(services, CASTLE_CONTENT_DIR); }
    app::PlatformServices services;
};

TEST_F(ShippedScenes, EverySavedObjectHasAGuidOfTheFormAndOfItsOwn) {
    engine::Resources &resources = *services.resources;
    const std::vector<std::string> files = SceneFiles(resources);
    ASSERT_GE(files.size(), 2u) << "the main level and an island at least";
    for (const std::string &file : files) {
        const engine::SceneAsset *scene = resources.LoadSceneFile(file);
        ASSERT_NE(scene, nullptr) << file;
        EXPECT_TRUE(resources.Report().ForFile(file).empty()) << resources.Report().ToString();
        // Read only: the loaded roots stay as the file made them.
        std::vector<engine::SceneObject *> roots;
        for (size_t i = 0; i < scene->RootCount(); ++i)
            roots.push_back(const_cast<engine::SceneObject *>(&scene->RootAt(i)));
        // Made anew for each file: a guid has to be unique within its scene, while the same guid
        // in two scenes is accepted.
        std::map<std::string, std::string> holders;
        for (const engine::SceneObject *owner : game::MapGuidAuthoring::Owners(roots)) {
            const auto *guid = owner->GetComponent<game::MapGuid>();
            ASSERT_NE(guid, nullptr) << file << ": " << owner->Name() << " has no MapGuid";
            EXPECT_TRUE(engine::IsGuid(guid->Guid())) << file << ": " << owner->Name() << " \"" << guid->Guid() << "\"";
            // emplace does not overwrite an existing entry. On a repeat, held still points to the
            // first holder, so the message can name both objects.
            auto [held, isNew] = holders.emplace(guid->Guid(), owner->Name());
            EXPECT_TRUE(isNew) << file << ": " << owner->Name() << " repeats the guid of " << held->second;
        }
        // A second pass over each MapGuid in the scene, including those on objects that save
        // nothing. These need the right form but are not checked for repeats.
        for (const engine::SceneObject *root : roots) {
            for (const game::MapGuid *guid : root->GetComponentsInChildren<game::MapGuid>(true))
                EXPECT_TRUE(engine::IsGuid(guid->Guid())) << file << ": " << guid->GameObject().Name();
        }
    }
}

TEST_F(ShippedScenes, ThePrepareStepFindsNothingToChange) {
    TempFolder folder;
    for (const std::string &file : SceneFiles(*services.resources)) {
        const fs::path original = fs::path(CASTLE_CONTENT_DIR) / file;
        // The tool works on a copy, so the shipped content is not written even if a guid turns out
        // to be missing. Copies are named by file name alone, and copy_file throws if that name is
        // already taken in the folder.
        const fs::path copy = folder.path / fs::path(file).filename();
        fs::copy_file(original, copy);
        engine::LogCapture log;
        EXPECT_TRUE(game::PrepareGuidsTool::Run(copy.string(), false, *services.resources)) << file;
        EXPECT_EQ(ReadText(copy), ReadText(original)) << file << " would change";
        // The tool writes a "set guid" line for each guid it gives out, so a log without one
        // confirms that no object needed a guid.
        EXPECT_FALSE(log.Contains("set guid")) << file;
    }
}

// The tool's program: exit codes as a level author sees them.
int RunTool(const std::string &arguments, const fs::path &output) {
    // Both output streams go into one file, which each run overwrites, so a test reads the
    // messages of the latest run only.
    const std::string command = std::string(PREPARE_GUIDS_PROGRAM) + " " + arguments + " >" + output.string() + " 2>&1";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit. Other endings give -1, which lies
    // outside the 0 to 255 of real exit codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PrepareGuidsProgram, ExitsNonZeroOnAFileItCannotParseAndZeroOnAGoodOne) {
    TempFolder folder;
    const fs::path broken = folder.path / "broken.json";
    const std::string text = "{\"objects\": [ {\"name\": ";
    std::ofstream(broken, std::ios::binary) << text;
    const fs::path output = folder.path / "output.txt";
    // The broken file must be refused, keep its bytes and be named in the output, so that an
    // author who passes several files can tell which one is meant.
    EXPECT_NE(RunTool(broken.string(), output), 0);
    EXPECT_EQ(ReadText(broken), text);
    EXPECT_NE(ReadText(output).find(broken.string()), std::string::npos) << ReadText(output);

    const fs::path level = folder.path / "island_1.json";
    fs::copy_file(fs::path(CASTLE_CONTENT_DIR) / "scenes/island_1.json", level);
    EXPECT_EQ(RunTool(level.string(), output), 0) << ReadText(output);
    EXPECT_EQ(RunTool("", output), 2) << "no file is a usage error";
}

// Reports no network whatever the machine's real state is, so the boot does not depend on where
// the test runs.
class Unreachable final : public game::INetworkReachability {
public:
    bool IsReachable() const override { return false; }
};

// The headless program's start-up, scopes and frame phases, on a data folder of its own.
class BootedGame {
public:
    // The order of the steps counts. The SDK is reset to this data folder before the app's init
    // uses it, and the platform services are filled in before they are bound into the scope. The
    // scope must be built before the first scene is loaded with it as parent.
    explicit BootedGame(const std::string &dataDir) {
        sdk::OfflineSettings settings = sdk::Vexolt::DefaultSettings(dataDir);
        settings.ReadFile(settings.contentFolder + "/vexolt_offline.json");
        sdk::Vexolt::Reset(std::move(settings));
        game::VexoltApp::init();
        services.dataDir = dataDir;
        services.preferences = std::make_unique<engine::MemoryPreferences>();
        services.files = std::make_unique<engine::DiskFileSystem>();
        services.network = std::make_unique<Unreachable>();
        services.audio = std::make_unique<engine::NullAudioService>(kernel.GetTime());
        engine::AudioSource::SetDefaultService(services.audio.get());
        app::CreateSceneRuntime(services, CASTLE_CONTENT_DIR);
        app::LoadSettingsAssets(services);
        app::BindPlatform(appScope, kernel, services);
        // Build runs only if the installation succeeded. After a failure the constructor returns
        // without a ticker, phases or a scene, so a test must check isBuilt before it runs frames.
        isBuilt = app::InstallProjectContext(appScope, services) && appScope.Build();
        if (!isBuilt)
            return;
        ticker = std::make_unique<engine::ScopeTicker>(kernel, appScope);
        // The callbacks below outlive this constructor. They may capture scenes and time by
        // reference because both names are references themselves, bound to objects that services
        // and kernel own.
        engine::SceneManager &scenes = *services.scenes;
        const engine::Time &time = kernel.GetTime();
        using engine::FramePhase;
        namespace PhaseOrder = engine::PhaseOrder;
        // The handles are kept in phases, so the registrations belong to this object and are
        // released with it.
        auto add = [this](FramePhase phase, int order, const char *name, std::function<void()> call) {
            phases.push_back(kernel.AddPhaseCallback(phase, order, name, std::move(call)));
        };
        add(FramePhase::FixedUpdate, PhaseOrder::kScene, "SceneManager",
            [&] { scenes.FixedUpdate(time.FixedDeltaTime()); });
        // Physics steps one place after the scenes, so what components change in their fixed
        // update is already part of the same step.
        add(FramePhase::FixedUpdate, PhaseOrder::kScene + 1, "PhysicsSystem",
            [this] { services.physics->FixedStep(); });
        // Finished navigation work is collected just ahead of the schedulers, and agents are moved
        // after the scenes' update, so a target set by a component this frame is used in this
        // frame.
        add(FramePhase::Update, PhaseOrder::kSchedulers - 1, "NavSystem",
            [this] { services.navigation->PumpCompletions(); });
        add(FramePhase::Update, PhaseOrder::kScene, "SceneManager", [&] { scenes.Update(time.DeltaTime()); });
        add(FramePhase::Update, PhaseOrder::kScene + 1, "NavSystem",
            [&] { services.navigation->Update(time.DeltaTime()); });
        add(FramePhase::LateUpdate, PhaseOrder::kScene, "SceneManager", [&] { scenes.LateUpdate(time.DeltaTime()); });
        add(FramePhase::EndOfFrame, PhaseOrder::kScene, "SceneManager", [&] { scenes.EndOfFrame(); });
        add(FramePhase::Update, PhaseOrder::kTweens, "TweenRunner",
            [&] { engine::TweenRunner::Main().Update(time.DeltaTime(), time.UnscaledDeltaTime()); });
        // The parent has to be set before LoadScene, because the scopes of the loaded scenes are
        // attached beneath it.
        engine::SceneContext::SetParentScope(&appScope);
        scenes.LoadScene("game", engine::LoadSceneMode::Single);
    }
    // Quit is raised first, while the scopes and services still exist to react to it. The static
    // pointers to the scope and the audio service are cleared here because they would otherwise
    // point at destroyed objects. This also runs when the build failed.
    ~BootedGame() {
        kernel.RaiseQuit();
        engine::SceneContext::SetParentScope(nullptr);
        appScope.Dispose();
        engine::AudioSource::SetDefaultService(nullptr);
        sdk::Vexolt::Reset({});
    }

    std::string ActiveName() const {
        const engine::Scene *scene = services.scenes->ActiveScene();
        return scene != nullptr ? scene->Name() : "";
    }

    // The declaration order is a rule: appScope takes its scheduler from kernel, so kernel must be
    // built first. Destruction goes the other way round, from the phase handles to the ticker, the
    // scope, the services and the kernel. Time advances by 1/60 second per frame, so 120 frames
    // are two seconds of game time.
    engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(1.0 / 60.0),
                          std::make_unique<engine::ManualUtcClock>()};
    app::PlatformServices services;
    engine::Scope appScope{"ProjectContext", kernel.RootScheduler()};
    std::unique_ptr<engine::ScopeTicker> ticker;
    std::vector<engine::PhaseHandle> phases;
    bool isBuilt = false;
};

// The log capture is declared outside the inner block, so errors raised while the game shuts down
// are checked as well as those of the boot.
TEST(ShippedMainLevel, BootsWithoutAnErrorAndEveryBuildingHoldsItsObjectsGuid) {
    TempFolder folder;
    engine::LogCapture log;
    {
        BootedGame game(folder.path.string());
        ASSERT_TRUE(game.isBuilt);
        for (int frame = 0; frame < 600 && game.ActiveName() != "game_level"; ++frame)
            game.kernel.RunFrame();
        ASSERT_EQ(game.ActiveName(), "game_level");
        int frame = 0;
        // The level being active is not enough: the scene "game" must be loaded beside it before
        // the buildings are looked at. Both waits are limited to 600 frames, so a boot that hangs
        // ends in a failed check and not in an endless loop.
        for (; frame < 600 && game.services.scenes->GetSceneByName("game") == nullptr; ++frame)
            game.kernel.RunFrame();
        ASSERT_NE(game.services.scenes->GetSceneByName("game"), nullptr) << "the level's services scene is in";
        for (frame = 0; frame < 120; ++frame)
            game.kernel.RunFrame();
        const engine::Scene *level = game.services.scenes->ActiveScene();
        for (size_t i = 0; i < level->RootCount(); ++i) {
            for (auto *side : level->RootAt(i).GetComponentsInChildren<game::ISceneSide<game::BuildingView>>(true)) {
                // The search is by interface, and ISceneSide does not lead to the scene object by
                // itself. The dynamic_cast crosses over to the Component part of the same object,
                // so each implementer must also be a Component.
                const auto &object = dynamic_cast<const engine::Component *>(side)->GameObject();
                const auto *guid = object.GetComponent<game::MapGuid>();
                ASSERT_NE(guid, nullptr) << object.Name();
                ASSERT_NE(side->SceneSideOf(), nullptr) << object.Name();
                EXPECT_EQ(side->SceneSideOf()->guid, guid->Guid()) << object.Name();
            }
        }
    }
    // The save is written on its own thread; the quit flush has joined it by now.
    EXPECT_TRUE(fs::exists(folder.path / "gamedata")) << "the level scope applied and saved the new profile";
    // Errors and exceptions fail the test, each with its own text; warnings are let through.
    for (const engine::LogLine &line : log.Lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        EXPECT_NE(line.level, engine::LogLevel::Exception) << line.text;
    }
}

} // namespace
