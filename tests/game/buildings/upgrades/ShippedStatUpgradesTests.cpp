// The shipped leader's stat sequences under the real scopes and loaders: one
// sequence per stat, every step priced in a known currency, each step a real
// gain on the one before at a price that does not fall in its currency, a caption in every language,
// and a main level that starts without an error line.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/upgrades/UpgradeSequence.h"
#include "game/config/currencies/CurrencyData.h"

#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>

namespace shipped_test {
namespace {

using game::EUpgradeSequenceType;

nlohmann::json ReadContent(const std::string &path) {
    std::ifstream file(std::string(CASTLE_CONTENT_DIR) + "/" + path);
    return nlohmann::json::parse(file, nullptr, false);
}

TEST_F(ShippedLevel, TheLeadersStatSequencesLoadPricedAndRising) {
    LoadGame();
    ASSERT_TRUE(RunUntil([&] { return !services.scenes->FindObjectsOfType<game::BuildingView>(true).empty(); }, 240));
    RunFrames(30);
    const auto sequences = services.resources->LoadAll<game::UpgradeSequence>(game::UpgradeSequence::kFolder);
    ASSERT_EQ(sequences.size(), 5u);
    std::set<EUpgradeSequenceType> types;
    for (const game::UpgradeSequence *sequence : sequences) {
        types.insert(sequence->Type());
        EXPECT_NE(sequence->Icon(), nullptr) << sequence->Name();
        ASSERT_FALSE(sequence->Sequence().empty()) << sequence->Name();
        float lastValue = sequence->ApplyType() == game::EUpgradeSequenceApplyType::Multiply ? 1.0f : 0.0f;
        std::map<std::string, int> lastPrice; // per currency: a later step never costs less of it
        for (const game::UpgradeSequenceItem &step : sequence->Sequence()) {
            ASSERT_NE(step.price, nullptr) << sequence->Name();
            EXPECT_TRUE(step.price->IsValid()) << sequence->Name();
            EXPECT_GT(step.value, lastValue) << sequence->Name() << ": every step adds to the one before";
            EXPECT_GE(step.price->Amount(), lastPrice[step.price->Id()]) << sequence->Name();
            lastValue = step.value;
            lastPrice[step.price->Id()] = step.price->Amount();
        }
    }
    EXPECT_EQ(types.size(), 5u) << "one sequence per stat";
    for (const char *language : {"English", "French", "German", "Japanese"}) {
        const nlohmann::json texts = ReadContent(std::string("sdk/texts/") + language + ".json");
        for (const game::UpgradeSequence *sequence : sequences)
            EXPECT_TRUE(texts.contains(sequence->GetCaptionTemplateLocalize())) << language << " " << sequence->Name();
    }
    const nlohmann::json leader = ReadContent("Game/Characters/Leader.json");
    const nlohmann::json &listed = leader["fields"]["upgradeSequenceList"];
    ASSERT_EQ(listed.size(), 5u) << "the leader's definition lists every sequence";
    for (const auto &path : listed)
        EXPECT_NE(services.resources->Load<game::UpgradeSequence>(path.get<std::string>()), nullptr) << path;
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
