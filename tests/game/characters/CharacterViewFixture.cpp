/*
 * Builds the surroundings a character unit needs in a test: registered types, resources, clips, a
 * unit definition and bound services. The constructor sets these up in order of dependency and
 * taps the signals last; the destructor takes taps, scope and scenes down in that order. MakeUnit
 * assembles an object whose view is not yet injected, and Unit goes on to inject it and, if asked,
 * start it through the factory. Units share one definition, one animator controller and one
 * journal, so a change to these reaches all units of a test. TestGraph writes the behaviour graph
 * as JSON.
 */
#include "CharacterViewFixture.h"

#include "game/characters/attack/WeaponTypes.h"

#include "game/core/scenes/AnimationHelperStatic.h"

#include <sstream>

namespace character_test {

// Passes the query to the game's own lookup with this helper's animator, so the answer depends on
// the clips that the fixture adds to its controller.
float TestAnimationHelper::GetAnimationDurationByContainsValue(std::string_view value) const {
    return game::AnimationHelperStatic::GetAnimationDuration(_animator, value);
}

// Returns the graph's text with its blackboard. Without withBotSleep the BotDurationSleep entry is
// left out, and dropVariable leaves out the entry of that name, so tests can see how a view copes
// with an incomplete blackboard.
std::string TestGraph(bool withBotSleep, const std::string &dropVariable) {
    // The table is built once and shared by later calls; only the text is put together anew each
    // time.
    static const std::vector<std::pair<const char *, const char *>> kVariables = {
        {"Character", "CharacterView"},
        {"NavMeshAgent", "NavMeshAgent"},
        {"Animator", "Animator"},
        {"IsEnemy", "bool"},
        {"IsStationary", "bool"},
        {"IsTowerCharacter", "bool"},
        {"AttackSpeed", "float"},
        {"SpeedMove", "float"},
        {"SpeedRotate", "float"},
        {"CurrentHealth", "float"},
        {"MaxHealth", "float"},
        {"HealAmount", "float"},
        {"TimeToStartHealing", "float"},
        {"DamageCharacters", "float"},
        {"AttackDistance", "float"},
        {"IdleAgroDistance", "float"},
        {"BattleAgroDistance", "float"},
        {"FriendHelpMode", "EFriendHelpMode"},
        {"FriendHelpDistance", "float"},
        {"MaxDistanceFromBase", "float"},
        {"MaxRouteToTarget", "float"},
        {"KingAgroRadiusMult", "float"},
        {"LeaderKeepDistance", "float"},
        {"CollectDistance", "float"},
        {"DamageObjects", "float"},
        {"MaxStack", "int"},
        {"SwitchToAttacker", "bool"},
        {"SpawnPointPosition", "vector"},
        {"SpawnPointDirection", "vector"},
        {"PriorityTargetAttackMultiplier", "float"},
        {"BotDurationSleep", "float"},
        {"CanBattle", "bool"},
        {"CharactersController", "ICharactersController"},
        {"InputProvider", "IInputProvider"},
        {"Leader", "Transform"},
        {"Damaging", "CharacterView"},
        {"FriendDamaging", "CharacterView"},
        {"IsDeath", "bool"},
        {"Target", "CharacterView"},
        {"TargetBuilding", "OcBuildingTarget"},
        {"ResourceObject", "CollectedResource"},
        {"PriorityTarget", "CharacterView"},
        {"SquadTarget", "Transform"},
        {"HasLeaderSquadFormation", "bool"},
        {"CurrentNormalizedSpeed", "float"},
        {"DamageTaken", "float"},
    };
    std::ostringstream text;
    text << R"({"graph": "StateMachine", "blackboard": [)";
    bool first = true;
    for (const auto &[name, type] : kVariables) {
        // The name is wrapped in a string because comparing two character pointers would compare
        // addresses. The second test already has a string on one side and compares text.
        if ((!withBotSleep && std::string(name) == "BotDurationSleep") || name == dropVariable)
            continue;
        text << (first ? "" : ", ") << R"({"name": ")" << name << R"(", "type": ")" << type << R"("})";
        // Cleared only after an entry was written, so a skipped variable never leaves a stray
        // comma in the JSON.
        first = false;
    }
    // A Damage event stores its value and enters Hurt, which subtracts it and reports the new
    // health: 80 minus 30 calls SetHealth with 50 and returns to Alive, while 80 minus 80 reaches
    // 0 and goes to Dead. The conditional transition has to stand before the unconditional one.
    // Dead sets IsDeath before calling Death, and the any-state rule for Damage requires it to be
    // false, so a dead unit is not hurt again.
    text << R"(], "start": "Alive", "states": [
        {"name": "Alive"},
        {"name": "Hurt",
         "actions": [
            {"task": "SetVariable",
             "params": {"variable": "CurrentHealth", "operation": "Subtract", "value": {"var": "DamageTaken"}}},
            {"task": "CallOperation", "params": {"operation": "SetHealth", "args": [{"var": "CurrentHealth"}]}}],
         "transitions": [
            {"to": "Dead", "conditions": [
                {"task": "CompareVariable", "params": {"variable": "CurrentHealth", "compare": "<=", "value": 0}}]},
            {"to": "Alive"}]},
        {"name": "Dead",
         "actions": [
            {"task": "SetVariable", "params": {"variable": "IsDeath", "value": true}},
            {"task": "CallOperation", "params": {"operation": "Death"}}]}],
    "anyState": [
        {"to": "Hurt", "event": "Damage", "storeEventValue": "DamageTaken",
         "conditions": [{"task": "CompareVariable", "params": {"variable": "IsDeath", "value": false}}]},
        {"to": "Alive", "event": "Damaging", "storeEventValue": "PriorityTarget"},
        {"to": "Alive", "event": "FriendAttacked", "storeEventValue": "FriendDamaging"}]})";
    return text.str();
}

CharacterViewFixture::CharacterViewFixture() {
    engine::RegisterAnimTypes(registry);
    engine::GraphOwner::RegisterTypes(registry);
    game::MapGuid::RegisterType(registry);
    game::CharacterData::RegisterType(registry);
    game::CharacterView::RegisterType(registry);
    game::RegisterWeaponTypes(registry);
    // Names CharacterView as the base, so it comes after that type's own registration.
    registry.Type<TestCharacterView>("TestCharacterView").Base<game::CharacterView>();
    engine::Injectors::Shared().Register<TestCharacterView>();
    game::RegisterCharacterGraphTypes(tasks);
    files.Add("Behaviours/TestUnit.json", TestGraph());

    // The address is handed over, not a copy, so rows that Islands writes later are seen through
    // the same asset.
    resources.assets[game::GameConfig::PathIslandsData] = &islands;
    Settings(R"({"invulnerabilityDamageTime": 2})");
    Surface("Ground");
    gold = &Currency("Gold", 0, 0);
    wood = &Currency("Wood", 0, 0);
    engine::SceneObject &configObject = scenes->CreateObject("GameSceneConfig");
    gameSceneConfig = &configObject.AddComponent<game::GameSceneConfig>();
    // The pool root has to be set before the controller below is created and initialized with this
    // config.
    gameSceneConfig->poolRoot = &scenes->CreateObject("PoolRoot").GetTransform();
    pools = std::make_unique<game::PoolController>(*gameSceneConfig, config, sceneController, loot, *scenes, scheduler);
    pools->Initialize();

    for (const char *trigger :
         {"victory", "unitHighlightOn", "unitHighlightOff", "collectStart", "collectIdle", "collectEnd"})
        controller.AddParameter({trigger, engine::AnimatorParameterType::Trigger, 0.0f});
    // Start, end and death clips have different lengths, 0.5, 0.75 and 1.25, so a test can tell
    // which one a duration came from.
    controller.AddClip({"Idle", 1.0f, true, {}});
    controller.AddClip({"Stickman Death", 1.25f, false, {}});
    controller.AddClip({"Victory Dance", 1.0f, false, {}});
    controller.AddClip({"Collect Start", 0.5f, false, {}});
    controller.AddClip({"Collect End", 0.75f, false, {}});
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.clip = "Idle";
    controller.AddState(idle);

    // Default values for each unit. Tests change single fields, as the stack tests do with
    // maxStack, before they make the unit.
    data.SetIdentity("Game/Characters/Knight", "Knight");
    data.maxHealth = 80.0f;
    data.damageCharacters = 12.0f;
    data.speedMove = 4.0f;
    data.navMeshAngularSpeed = 200.0f;
    data.navMeshAcceleration = 30.0f;
    data.maxStack = 6;
    data.damageObjects = 5.0f;
    for (game::EUpgradeSequenceType type : {game::EUpgradeSequenceType::Damage, game::EUpgradeSequenceType::Health,
                                            game::EUpgradeSequenceType::Speed, game::EUpgradeSequenceType::MaxStack}) {
        // The definition keeps plain pointers, so each sequence sits in its own allocation. Its
        // address stays valid while the owning container grows.
        auto &sequence = *sequences.emplace_back(std::make_unique<game::UpgradeSequence>());
        sequence.type = type;
        data.upgradeSequenceList.push_back(&sequence);
    }

    // The scope receives addresses of objects that the fixture owns. All bindings have to be made
    // before Build.
    scope.Bind<engine::SignalBus>().FromInstance(&bus);
    scope.Bind<game::GameContext>().FromInstance(&context);
    scope.Bind<game::PoolController>().FromInstance(pools.get());
    scope.Bind<game::GameConfig>().FromInstance(&config);
    scope.Bind<game::ISceneController>().FromInstance(&sceneController);
    scope.Bind<game::IUpgradeSequenceController>().FromInstance(&upgrades);
    scope.Bind<game::IInputProvider>().FromInstance(&input);
    scope.Bind<game::IUiCharactersIndicatorViewPresenter>().FromInstance(&indicators);
    scope.Bind<game::ICurrencyController>().FromInstance(&currency);
    scope.Bind<game::ILocalizationProvider>().FromInstance(&texts);
    scope.Build();
    Tap<game::SignalCharacterDeath>("SignalCharacterDeath");
    Tap<game::SignalSaveGame>("SignalSaveGame");
    Tap<game::SignalPlayFeedback>("SignalPlayFeedback");
    Tap<game::SignalPlaySoundFx>("SignalPlaySoundFx");
    Tap<game::SignalShowInterstitial>("SignalShowInterstitial");
}

// The body runs before the members are destroyed, so scene objects go while the bus, the
// definition and the pools still exist. The taps go first, so signals sent during teardown are no
// longer recorded.
CharacterViewFixture::~CharacterViewFixture() {
    taps.Dispose();
    scope.Dispose();
    scenes.reset();
}

// The result is not injected yet, which gives the caller a chance to set further fields first. The
// view is added last, when the components it may look for are already on the object.
TestCharacterView &CharacterViewFixture::MakeUnit(const std::string &name, const UnitOptions &options) {
    engine::SceneObject &object = scenes->CreateObject(name);
    if (options.isLeader)
        object.SetTag(game::CharacterView::kTagPlayerLeader);
    object.SetLayer(engine::Layers::NameToLayer(options.isEnemy ? "Enemy" : "Player"));
    // The id follows from the name, so "Leader" becomes "guid-Leader". Two units with the same
    // name would share an id.
    if (options.withGuid)
        object.AddComponent<game::MapGuid>().SetGuid("guid-" + name);
    object.AddComponent<engine::NavAgent>();
    if (options.withGraph)
        object.AddComponent<engine::GraphOwner>().SetGraph(resourcesCache.LoadText(options.graph));
    if (options.withAnimator) {
        // The animator sits on a child object, so the view has to find it below itself.
        engine::SceneObject &model = scenes->CreateObject(name + " Model");
        model.GetTransform().SetParent(&object.GetTransform(), false);
        model.AddComponent<engine::Animator>().SetController(&controller);
        model.AddComponent<TestAnimationHelper>();
    }
    auto &view = object.AddComponent<TestCharacterView>();
    view.characterData = &data;
    // These must match the event names in the any-state rules of TestGraph, or the events sent by
    // the view lead to no transition.
    view.Damage = "Damage";
    view.DamagingEvent = "Damaging";
    view.FriendAttacked = "FriendAttacked";
    view.journal = &journal;
    return view;
}

TestCharacterView &CharacterViewFixture::Unit(const std::string &name, const UnitOptions &options) {
    TestCharacterView &view = MakeUnit(name, options);
    Inject(view);
    // Injection comes before the factory call. With start switched off the unit stays injected but
    // idle, for tests that start it themselves.
    if (options.start)
        factory.Create(view, nullptr, characters);
    return view;
}

// Replaces the whole table. The first list sets the number of rows, missing attack values become 0
// and surplus ones are ignored: three health values with one attack value of 1.5 give attacks of
// 1.5, 0 and 0.
void CharacterViewFixture::Islands(std::vector<float> hpMultipliers, std::vector<float> attackMultipliers) {
    islands.TableData.clear();
    for (size_t i = 0; i < hpMultipliers.size(); ++i) {
        game::IslandsScheme row;
        row.EnemyHPMultiplier = hpMultipliers[i];
        row.EnemyAttackMultiplier = i < attackMultipliers.size() ? attackMultipliers[i] : 0.0f;
        islands.TableData.push_back(row);
    }
}

// The fixture keeps the template alive until the test ends. Each one has its own allocation, so
// references returned earlier stay valid when more are added.
const engine::Template &CharacterViewFixture::EffectTemplate(const std::string &name) {
    return *ownedTemplates.emplace_back(
        std::make_unique<engine::Template>(std::make_unique<engine::SceneObject>(name)));
}

} // namespace character_test
