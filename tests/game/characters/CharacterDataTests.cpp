#include "CharacterViewFixture.h"

#include "game/characters/CharacterFactory.h"
#include "game/config/tables/CharactersData.h"

#include <gmock/gmock.h>

#include <ostream>
#include <stdexcept>

namespace character_test {
namespace {

// ---- the table row ----

struct RewardCase {
    const char *name;
    const char *currency;
    int32_t amount;
    bool replaces;
};
void PrintTo(const RewardCase &row, std::ostream *out) {
    *out << row.name;
}

class CharacterSetData : public CharacterViewFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(CharacterSetData, MapsTheSixColumnsAndTakesOnlyAResolvableReward) {
    data.rewardOnDeath = std::make_shared<game::CurrencyAmount>(wood, 3);
    game::CharacterScheme row;
    row.CharacterID = "Knight";
    row.AttackDistance = 1.5f;
    row.AttackDamage = 9.0f;
    row.AttackSpeed = 0.8f;
    row.MaxHealth = 150.0f;
    row.MoveSpeed = 6.0f;
    row.SquadPower = 3;
    row.RewOnDeathCur = GetParam().currency;
    row.RewOnDeathValue = GetParam().amount;
    data.SetData(row, config);
    EXPECT_FLOAT_EQ(data.AttackDistance(), 1.5f);
    EXPECT_FLOAT_EQ(data.DamageCharacters(), 9.0f);
    EXPECT_FLOAT_EQ(data.AttackSpeed(), 0.8f);
    EXPECT_FLOAT_EQ(data.MaxHealth(), 150.0f);
    EXPECT_FLOAT_EQ(data.SpeedMove(), 6.0f);
    EXPECT_FLOAT_EQ(data.SquadPower(), 3.0f);
    ASSERT_NE(data.RewardOnDeath(), nullptr);
    if (GetParam().replaces) {
        EXPECT_EQ(data.RewardOnDeath()->Currency(), gold);
        EXPECT_EQ(data.RewardOnDeath()->Amount(), GetParam().amount);
    } else {
        EXPECT_EQ(data.RewardOnDeath()->Currency(), wood) << "the asset keeps its reward";
        EXPECT_EQ(data.RewardOnDeath()->Amount(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CharacterSetData,
                         ::testing::Values(RewardCase{"KnownCurrency", "Gold", 4, true},
                                           RewardCase{"EmptyCurrency", "", 4, false},
                                           RewardCase{"ZeroAmount", "Gold", 0, false},
                                           RewardCase{"UnknownCurrency", "Pearls", 4, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- upgrade values ----

TEST(CharacterData, GetValueGivesTheBaseStatWithItsFormatAndRefusesUnknownTypes) {
    game::CharacterData data;
    data.SetIdentity("Game/Characters/Leader", "Leader");
    data.damageCharacters = 12.4f;
    data.damageObjects = 5.0f;
    data.maxHealth = 150.0f;
    data.speedMove = 6.25f;
    data.maxStack = 8;
    struct Row {
        game::EUpgradeSequenceType type;
        float value;
        const char *format;
        const char *text;
    };
    for (const Row &row : {Row{game::EUpgradeSequenceType::Damage, 12.4f, "#", "12"},
                           Row{game::EUpgradeSequenceType::ObjectsDamage, 5.0f, "#", "5"},
                           Row{game::EUpgradeSequenceType::Health, 150.0f, "#", "150"},
                           Row{game::EUpgradeSequenceType::Speed, 6.25f, "#.#", "6.3"},
                           Row{game::EUpgradeSequenceType::MaxStack, 8.0f, "#", "8"}}) {
        std::string format;
        EXPECT_FLOAT_EQ(data.GetValue(row.type, format), row.value);
        EXPECT_EQ(format, row.format);
        EXPECT_EQ(data.GetValueFormat(row.type), row.text);
    }
    std::string format;
    try {
        data.GetValue(static_cast<game::EUpgradeSequenceType>(5), format);
        ADD_FAILURE() << "an unknown type must throw";
    } catch (const std::out_of_range &error) {
        EXPECT_STREQ(error.what(), "type");
    }
    EXPECT_EQ(data.GetCaptionTemplateLocalize(), "character_caption_Leader");
}

// ---- the factory ----

TEST_F(CharacterViewFixture, TheFactoryStartsTheUnitAndGivesOnlyTheLeaderTheInput) {
    UnitOptions leaderOptions;
    leaderOptions.isLeader = true;
    leaderOptions.start = false;
    TestCharacterView &leader = Unit("Leader", leaderOptions);
    UnitOptions options;
    options.start = false;
    TestCharacterView &soldier = Unit("Soldier", options);
    options.isEnemy = true;
    TestCharacterView &enemy = Unit("Raider", options);
    EXPECT_FALSE(leader.GraphOwner()->IsRunning());
    EXPECT_FALSE(leader.CanBattle());

    EXPECT_EQ(&factory.Create(leader, nullptr, characters), &leader);
    factory.Create(soldier, &leader, characters);
    factory.Create(enemy, nullptr, characters);
    for (TestCharacterView *view : {&leader, &soldier, &enemy}) {
        engine::Blackboard &board = *view->Blackboard();
        EXPECT_TRUE(view->GraphOwner()->IsRunning()) << view->Name();
        EXPECT_TRUE(view->CanBattle());
        EXPECT_TRUE(board.Get<bool>("CanBattle")) << "the field and the blackboard";
        EXPECT_EQ(board.Get<game::ICharactersController *>("CharactersController"), &characters);
    }
    EXPECT_EQ(leader.Blackboard()->Get<game::IInputProvider *>("InputProvider"), &input);
    EXPECT_EQ(soldier.Blackboard()->Get<game::IInputProvider *>("InputProvider"), nullptr);
    EXPECT_EQ(enemy.Blackboard()->Get<game::IInputProvider *>("InputProvider"), nullptr);
    EXPECT_EQ(soldier.Blackboard()->Get<engine::Transform *>("Leader"), &leader.GetTransform());
    EXPECT_EQ(leader.Blackboard()->Get<engine::Transform *>("Leader"), nullptr) << "no leader given, none set";
    EXPECT_EQ(enemy.Blackboard()->Get<engine::Transform *>("Leader"), nullptr);
}

} // namespace
} // namespace character_test
