/*
 * Follows a character definition from its data to a running unit: table rows and JSON content fill
 * it, and the factory starts units and fills their blackboards. A table row overwrites the stats,
 * but the reward only when its currency resolves to an asset and the amount is not zero. Content
 * can also bring attack settings, whose type has to be registered before the asset loads. A cloned
 * definition and a unit each hold their own copy of those settings. The factory test builds its
 * units unstarted, so that what Create does shows as a change.
 */
#include "CharacterViewFixture.h"

#include "engine/scene/Template.h"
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
    // This reward differs from those in the rows, so the test can tell a kept reward from a
    // replaced one.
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
    // The row holds only the currency's name; it has to be resolved through config, which fails
    // for Pearls.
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

// A replacement needs both a known currency and a non-zero amount: Gold 4 replaces, while an empty
// name, Gold 0 and Pearls 4 each leave the 3 Wood in place.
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
    // 6.25 is exact in binary, so 6.3 shows that a half rounds up here; rounding half to even
    // would give 6.2. The "#" format keeps no decimals, so 12.4 reads 12.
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
    // A try block is used because EXPECT_THROW would check the type of the exception but not its
    // text.
    try {
        data.GetValue(static_cast<game::EUpgradeSequenceType>(5), format);
        ADD_FAILURE() << "an unknown type must throw";
    } catch (const std::out_of_range &error) {
        EXPECT_STREQ(error.what(), "type");
    }
    // The key is a fixed prefix followed by the asset's name from SetIdentity.
    EXPECT_EQ(data.GetCaptionTemplateLocalize(), "character_caption_Leader");
}

// ---- the definition as content ----

// Attack settings of a unit without a weapon, as the attack cycle's types fill them.
class TestSweep final : public game::IAttackSettings {
public:
    float range = 3.0f;
    engine::Observable<engine::Unit> OnBulletHit() const override { return {}; }
    // Answers true so that the unit test further down can recognise this value when it comes back
    // through the view.
    bool ShouldIgnoreRaycastToTarget() const override { return true; }
    float StartAttackRandomDelay() const override { return 0.0f; }
    bool ShouldAttackTowerCharactersFirst() const override { return false; }
    bool ShouldUseSplashDamage() const override { return false; }
    bool ShouldSkipAnimationAttackEvent() const override { return false; }
    float SplashRange() const override { return range; }
    float SplashAngle() const override { return 180.0f; }
    // Does nothing, because these tests never carry out an attack; they only ask who owns the
    // settings and what they hold.
    void Attack(game::IAttacking &, game::ITargetDamage &, float, std::function<void(const game::HitData &)>,
                game::WeaponView *) override {}
    void RedefineSplashRange(float value) override { range = value; }
    void Inject(engine::Scope &) override {}
};

TEST_F(CharacterViewFixture, ADefinitionOwnsTheAttackSettingsItsContentNamesAndItsCloneACopy) {
    // Has to come before Load, which creates the settings object by this type name. The field
    // entry lets the file replace the default range of 3 with 4.5.
    registry.Type<TestSweep>("TestSweep").Implements<game::IAttackSettings>().Field("range", &TestSweep::range);
    files.Add("Game/Characters/Knight.json", R"({"type": "CharacterData", "fields": {
        "maxHealth": 90, "friendHelpMode": "Anyone", "priorityTargets": ["Game/Characters/Knight"],
        "_attackSettings": {"type": "TestSweep", "fields": {"range": 4.5}}}})");
    auto *knight = resourcesCache.Load<game::CharacterData>("Game/Characters/Knight");
    ASSERT_NE(knight, nullptr);
    EXPECT_TRUE(resourcesCache.Report().IsEmpty()) << resourcesCache.Report().ToString();
    EXPECT_EQ(knight->Id(), "Knight");
    EXPECT_FLOAT_EQ(knight->MaxHealth(), 90.0f);
    EXPECT_FLOAT_EQ(knight->DamageCharacters(), 8.0f) << "fields the file leaves keep a new asset's values";
    EXPECT_EQ(knight->FriendHelpMode(), game::EFriendHelpMode::Anyone);
    ASSERT_EQ(knight->PriorityTargets().size(), 1u);
    // The file lists itself as a target, so the reference has to resolve to the very object being
    // loaded and not to a second copy.
    EXPECT_EQ(knight->PriorityTargets()[0], knight);
    ASSERT_NE(knight->AttackSettings(), nullptr);
    EXPECT_FLOAT_EQ(knight->AttackSettings()->SplashRange(), 4.5f);

    std::unique_ptr<game::CharacterData> copy = registry.Clone(*knight);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->AttackSettings(), nullptr);
    EXPECT_NE(copy->AttackSettings(), knight->AttackSettings()) << "each copy has settings of its own";
    // With shared settings this would turn the original's 4.5 into 1 as well.
    copy->AttackSettings()->RedefineSplashRange(1.0f);
    EXPECT_FLOAT_EQ(knight->AttackSettings()->SplashRange(), 4.5f);

    TestCharacterView &view = MakeUnit("Knight");
    view.characterData = knight;
    Inject(view);
    // The unit takes its own copy of the settings in this call, so the definition must be assigned
    // before it.
    view.InjectAttackSettings(scope);
    EXPECT_TRUE(view.ShouldIgnoreRaycastToTarget()) << "read from the unit's copy of the definition's settings";
}

TEST_F(CharacterViewFixture, AnUnknownAttackSettingsTypeIsReportedAtItsPathAndTheRestLoads) {
    // No type is registered as "Sweep" here, so only the settings are dropped: the pointer stays
    // null, the report gets one entry with a JSON pointer to the bad type, and maxHealth still
    // arrives.
    files.Add("Game/Characters/Odd.json", R"({"type": "CharacterData", "fields": {
        "maxHealth": 70, "_attackSettings": {"type": "Sweep"}}})");
    auto *odd = resourcesCache.Load<game::CharacterData>("Game/Characters/Odd");
    ASSERT_NE(odd, nullptr);
    const auto &problems = resourcesCache.Report().Problems();
    ASSERT_EQ(problems.size(), 1u) << resourcesCache.Report().ToString();
    EXPECT_EQ(problems[0].file, "Game/Characters/Odd.json");
    EXPECT_EQ(problems[0].pointer, "/fields/_attackSettings/type");
    EXPECT_EQ(odd->AttackSettings(), nullptr);
    EXPECT_FLOAT_EQ(odd->MaxHealth(), 70.0f);
}

// ---- the factory ----

TEST_F(CharacterViewFixture, TheFactoryStartsTheUnitAndGivesOnlyTheLeaderTheInput) {
    UnitOptions leaderOptions;
    leaderOptions.isLeader = true;
    // Left unstarted so that the factory, not the helper that builds the unit, is what starts the
    // graph.
    leaderOptions.start = false;
    TestCharacterView &leader = Unit("Leader", leaderOptions);
    UnitOptions options;
    options.start = false;
    TestCharacterView &soldier = Unit("Soldier", options);
    // Set only now, because the soldier above was built from the same options as a friendly unit.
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
    // Being the leader decides who gets the input, while the Leader entry depends on the second
    // argument of Create, so the leader itself has none.
    EXPECT_EQ(leader.Blackboard()->Get<game::IInputProvider *>("InputProvider"), &input);
    EXPECT_EQ(soldier.Blackboard()->Get<game::IInputProvider *>("InputProvider"), nullptr);
    EXPECT_EQ(enemy.Blackboard()->Get<game::IInputProvider *>("InputProvider"), nullptr);
    EXPECT_EQ(soldier.Blackboard()->Get<engine::Transform *>("Leader"), &leader.GetTransform());
    EXPECT_EQ(leader.Blackboard()->Get<engine::Transform *>("Leader"), nullptr) << "no leader given, none set";
    EXPECT_EQ(enemy.Blackboard()->Get<engine::Transform *>("Leader"), nullptr);
}

} // namespace
} // namespace character_test
