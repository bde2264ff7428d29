#include "BehaviourTaskFixture.h"

#include "engine/behaviour/BehaviourGraph.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace task_test {
namespace {

// The shipped graphs, copied from the content folder, read through the game's registration.
class ShippedGraphs : public BehaviourTaskFixture {
protected:
    ShippedGraphs() {
        const std::filesystem::path root(CASTLE_CONTENT_DIR);
        for (const auto &entry : std::filesystem::recursive_directory_iterator(root / "Behaviours")) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string file = entry.path().lexically_relative(root).generic_string();
            files.Add(file, text.str());
            shippedPaths.insert(file.substr(0, file.size() - 5));
        }
    }
    std::set<std::string> shippedPaths;
};

TEST_F(ShippedGraphs, LoadWithoutAProblemAndDeclareTheUnitVariables) {
    engine::LogCapture log;
    std::vector<const engine::BehaviourGraph *> loaded = graphs.LoadAll("Behaviours");
    EXPECT_TRUE(resourcesCache.Report().IsEmpty()) << resourcesCache.Report().ToString();
    std::set<std::string> units;
    // The variables the view and the factory write, with their types.
    files.Add("Behaviours/Reference.json", character_test::TestGraph(false));
    const engine::BehaviourGraph *reference = graphs.Load("Behaviours/Reference");
    ASSERT_NE(reference, nullptr);
    for (const engine::BehaviourGraph *graph : loaded) {
        if (graph->Kind() != engine::GraphKind::StateMachine || shippedPaths.count(graph->Path()) == 0)
            continue;
        units.insert(graph->Path());
        EXPECT_FALSE(graph->IsBroken()) << graph->Path();
        for (const engine::VariableDecl &wanted : reference->Variables()) {
            if (wanted.name == "DamageTaken")
                continue; // the test graph's own
            const engine::VariableDecl *found = nullptr;
            for (const engine::VariableDecl &declared : graph->Variables())
                found = declared.name == wanted.name ? &declared : found;
            ASSERT_NE(found, nullptr) << graph->Path() << " lacks \"" << wanted.name << "\"";
            EXPECT_EQ(found->typeName, wanted.typeName) << graph->Path() << " " << wanted.name;
        }
    }
    EXPECT_EQ(units, (std::set<std::string>{"Behaviours/Enemy", "Behaviours/Leader", "Behaviours/Soldier",
                                            "Behaviours/TowerGuard"}));
    for (const engine::LogLine &line : log.Lines())
        ADD_FAILURE() << line.text;
}

} // namespace
} // namespace task_test
