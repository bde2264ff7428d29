/*
 * Lets a test play a ballista salvo from its start to the last hit without real input, ads or
 * waiting. The constructor loads the tables and the save and starts the service and the system;
 * AddBallista then builds the object tree, registers the entity and swaps the weapon's attack for
 * one that holds back its hits. Two times run apart: Frame moves the engine's time, and
 * Clock::Advance moves the UTC time. The doubles and the signal taps append to one list of
 * strings, so a test can compare the order of calls across them.
 */
#pragma once
// A small travel level with one ballista under the ballista system: the real
// currency and ballista services, a real zone walked into through trigger
// physics, a hand-ticked clock, and doubles of the HUD, the joystick overlay,
// the settings panel, the ads, the input and a ranged attack whose hits the
// test delivers. Each double writes what it was asked into one journal.

#include "game/battle/ballista/BallistaAddedReactiveSystem.h"
#include "game/battle/ballista/BallistaDoubles.h"
#include "game/battle/ballista/BallistaService.h"
#include "game/config/currencies/CurrencyFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/components/OcBallista.h"
#include "game/buildings/zones/NullInputProvider.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/HitData.h"
#include "game/characters/attack/OcWeaponSelector.h"
#include "game/characters/attack/RangeAttackSettings.h"
#include "game/characters/attack/WeaponData.h"
#include "game/characters/attack/WeaponView.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/tables/BallistaData.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/providers/NullBuildingsProvider.h"
#include "game/core/providers/TargetBuildingProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/NullSceneController.h"
#include "game/core/services/ITimeProvider.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/IUiBallistaViewPresenter.h"
#include "game/screens/hud/IUiJoystickTutorialViewPresenter.h"
#include "game/screens/settings/IUiSettingsOpenViewPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Scheduler.h"
#include "engine/kernel/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ballista_test {

using Journal = std::vector<std::string>;

// UTC now and the frame time, both set by the test.
class Clock final : public game::ITimeProvider {
public:
    game::DateTime now = game::DateTime::FromParts(2026, 3, 1, 12, 0, 0, game::DateTimeKind::Utc);
    // Has the same value as BallistaSalvoLevel::kFrame but is not tied to it; a test that changes
    // one must change the other to keep both frame times equal.
    float dt = 0.125f;

    float DeltaTime() const override { return dt; }
    float FixedDeltaTime() const override { return dt; }
    game::DateTime GetUtcTime() const override { return now; }
    // Moves `now` alone and leaves dt as it is. The product is cut to whole ticks, and a negative
    // argument moves the time back.
    void Advance(double seconds) {
        now = game::DateTime(now.Ticks() + static_cast<int64_t>(seconds * game::DateTime::kTicksPerSecond),
                             game::DateTimeKind::Utc);
    }
};

// Passes presses on only while they are accepted and the button interactable.
class FakeHud final : public game::IUiBallistaViewPresenter {
public:
    explicit FakeHud(Journal &journal) : _journal(journal) {}

    bool isActive = false;
    bool isShown = false;
    bool isInteractable = false;
    engine::Subject<engine::Unit> attack;

    // A refused press is dropped without a trace. isShown is not consulted, so a button that is
    // active and interactable but not shown still passes the press on.
    void Press() {
        if (isActive && isInteractable)
            attack.OnNext(engine::Unit{});
    }

    engine::Observable<engine::Unit> OnAttack() const override { return attack.AsObservable(); }
    bool IsAttackButtonActive() const override { return isActive; }
    bool IsAttackButtonShow() const override { return isShown; }
    bool IsAttackButtonInteractable() const override { return isInteractable; }
    void SetBulletStorage(int count) override { _journal.push_back("hud bombs " + std::to_string(count)); }
    void ShowPanel() override { _journal.push_back("hud show"); }
    void HidePanel() override { _journal.push_back("hud hide"); }
    // The three button setters store their value for the test to read and write no journal line;
    // the journal gets the panel and bomb storage calls.
    void ActivateAttackButton(bool value) override { isActive = value; }
    void ShowAttackButton(bool value, bool) override { isShown = value; }
    void SetInteractableAttackButton(bool value) override { isInteractable = value; }
    void RemoveFromBulletStorage(int index) override { _journal.push_back("hud spend " + std::to_string(index)); }

private:
    Journal &_journal;
};

// Keeps the overlay's callback until the test moves the joystick first.
class FakeJoystickHelp final : public game::IUiJoystickTutorialViewPresenter {
public:
    std::function<void()> firstInput;
    // A second call replaces a callback that has not run yet, and nothing runs until FirstInput.
    void ActivateScreenHelp(std::function<void()> complete) override { firstInput = std::move(complete); }
    void FirstInput() {
        // Emptied before the call, so each callback runs once, and a new one set from inside it is
        // kept for the next FirstInput. With nothing stored the method does nothing.
        if (auto run = std::exchange(firstInput, {}))
            run();
    }
};

// Journals the panel being shown and hidden, which lets a test check the order against the HUD
// lines. The ad and shop button calls are ignored, and both button getters return null.
class FakeSettingsOpen final : public game::IUiSettingsOpenViewPresenter {
public:
    explicit FakeSettingsOpen(Journal &journal) : _journal(journal) {}
    engine::Observable<engine::Unit> OnButtonNoAdPressed() const override { return {}; }
    engine::Observable<engine::Unit> OnButtonShopPressed() const override { return {}; }
    void ShowPanel() override { _journal.push_back("settings show"); }
    void HidePanel() override { _journal.push_back("settings hide"); }
    void ShowNoAdsButton(bool) override {}
    void ShowShopButton(bool) override {}
    void AnimationNoAdShowFly() override {}
    void HideNoAdsButtonWithAnimation() override {}
    game::UiSettingsNoAds *NoAd() override { return nullptr; }
    engine::Button *ShopButton() override { return nullptr; }

private:
    Journal &_journal;
};

// The joystick vector set by the test; movement blocks are journaled.
class FakeInput final : public game::NullInputProvider {
public:
    explicit FakeInput(Journal &journal) : _journal(journal) {}
    glm::vec3 vector{0.0f};
    glm::vec3 InputCameraVector() const override { return vector; }
    void SetMoveBlocked(bool value) override {
        // The base still receives the value, so the double adds the journal line on top of the
        // inherited behaviour. A repeated value is journaled again.
        NullInputProvider::SetMoveBlocked(value);
        _journal.push_back(value ? "move blocked" : "move free");
    }

private:
    Journal &_journal;
};

// Rewarded ads whose close the test decides.
class RewardedAds final : public game::IAdController {
public:
    // One flag answers both availability questions; ShowRewarded does not look at it and stores
    // the callback either way.
    bool isAvailable = true;
    // Close callbacks in the order the ads were shown. The double never calls them, so an ad stays
    // open until the test calls its entry with true for a reward or false for none.
    std::vector<std::function<void(bool)>> shown;

    engine::Observable<std::string> OnShowInterstitial() const override { return {}; }
    engine::Observable<std::string> OnShowReward() const override { return {}; }
    bool ShowInterstitial(const std::string &, std::function<void()>) override { return false; }
    bool IsRewardedAvailable(const std::string &) const override { return isAvailable; }
    void ShowRewarded(const std::string &, std::function<void(bool)> onClose, bool) override {
        shown.push_back(std::move(onClose));
    }
    const game::AdConfig &AdConfig() const override { return _config; }
    bool CanActivateReward(const std::string &) const override { return isAvailable; }

private:
    game::AdConfig _config;
};

// A ranged attack that fires nothing: the test delivers each shot's hit.
class FakeRangedAttack final : public game::RangeAttackSettings {
public:
    std::vector<std::function<void(const game::HitData &)>> pending;
    void Attack(game::IAttacking &, game::ITargetDamage &, float, std::function<void(const game::HitData &)> onHit,
                game::WeaponView *) override {
        // The shot is out but has not landed: the callback waits here until HitAll, which lets a
        // test look at the state between the two.
        pending.push_back(std::move(onHit));
    }
    void HitAll() {
        // The list is taken out before the loop, because a hit may lead to another Attack, and
        // adding to the vector being walked would invalidate the iteration. Such a new shot waits
        // for the next HitAll.
        auto hits = std::exchange(pending, {});
        for (auto &hit : hits)
            hit(game::HitData{});
    }
};

class Buildings final : public game::NullBuildingsProvider {
public:
    // Filled by AddBallista and handed out by reference, so an entity added later is seen through
    // a reference taken earlier.
    EntityList ballistas;
    // Null stands for no active island until a test sets one.
    game::OcOpenIsland *island = nullptr;
    const EntityList &GetBallista() override { return ballistas; }
    game::OcOpenIsland *GetActiveOpenIsland() override { return island; }
};

class BallistaSalvoLevel : public currency_test::CurrencyFixture {
public:
    static constexpr float kFrame = 0.125f;
    static constexpr const char *kGuid = "ballista-guid";

    // Rows: requirement, experience per salvo, shots.
    struct Row {
        int32_t requirement;
        int32_t gain;
        int32_t shots;
    };

    // Row i describes ballista level i + 1. The default three rows give a maximum level of 3 and
    // the skins Skin1 to Skin3, which are also the skins AddBallista builds, so a longer table
    // needs more geometry there.
    explicit BallistaSalvoLevel(bool isTravel = true, std::vector<Row> rows = {{0, 30, 3}, {100, 40, 3}, {150, 50, 3}})
        : scene(isTravel) {
        game::DeclareLevelSignals(bus);
        engine::Collider::RegisterTypes(registry);
        game::WeaponData::RegisterType(registry);
        for (size_t i = 0; i < rows.size(); ++i) {
            game::BallistaScheme row;
            row.BallistaReqXP = rows[i].requirement;
            row.BallistaXPAdd = rows[i].gain;
            row.BallistaShotsNum = rows[i].shots;
            row.BallistaAttackValue = 10;
            // Matches the name given to the weapon in MakeWeapon; change both together.
            row.BallistaAttackType = "Bolt";
            row.BallistaSkin = "Skin" + std::to_string(i + 1);
            table.BallistaTableData.push_back(row);
        }
        // Registers the address of the member, not a copy, after the rows are in and before the
        // service starts.
        resources.assets[game::GameConfig::PathBallistaData] = &table;
        Settings(R"({"ballistaCooldown": 60, "ballistaMaxLevel": )" + std::to_string(rows.size()) + "}");
        Define("Gold");
        Define("BallistaXp", R"({"isBallistaXp": true})");
        Define("Ticket", R"({"isTicket": true})");
        // The currencies are defined ahead of this call, and `controller` is dereferenced only
        // after it.
        Make();
        auto saved = std::make_shared<game::GameDataVo>();
        // The save starts at the first level, which belongs to the first row, and carries an empty
        // level record.
        saved->BallistaLevel = 1;
        saved->LevelVo = std::make_shared<game::LevelVo>();
        Load(saved);
        // Made before the system, which takes the service by reference. Both get the same loaded
        // data.
        service = std::make_unique<game::BallistaService>(bus, config, *controller, ads);
        service->Initialize();
        service->SetLoadedData(gameData, false);
        system = std::make_unique<game::BallistaAddedReactiveSystem>(
            context, bus, config, clock, *controller, input, ads, pool, buildings, &settingsOpen, scene, &joystick,
            &hud, characters, targets, *service, localization, prefs, scheduler, tweens);
        system->SetLoadedData(gameData, false);
        system->Initialize();
        system->Activate();
        leader = &scenes.CreateObject("Leader");
        // The tag has to be the zone's activating tag, and the collider gives the trigger physics
        // something to detect. The leader is parked at kAway, so no zone is entered during set-up.
        leader->SetTag(game::TriggerZone::kDefaultActivateTag);
        leader->AddComponent<engine::SphereCollider>().radius = 0.25f;
        leader->GetTransform().SetPosition(kAway);
        // These taps are added after the system is active, so signals sent while it starts do not
        // reach the journal through them.
        bus.GetStream<game::SignalAnalyticsCustomSend>()
            .Subscribe([this](const game::SignalAnalyticsCustomSend &signal) {
                std::string line = signal.EventName;
                // Other analytics events are left out, so tests can compare the whole journal
                // without listing them.
                if (line != "custom_ctr" && line != "rewarded_offer")
                    return;
                // The analytics router takes the action only as a text.
                if (const game::EventValue *action = signal.EventData.Find("action_type"))
                    line +=
                        " " + (action->AsText() != nullptr ? *action->AsText() : action->ToText() + " (not a text)");
                events.push_back(line);
            })
            .AddTo(journalTaps);
        bus.GetStream<game::SignalStartBuildingUpgrade>()
            .Subscribe([this](const game::SignalStartBuildingUpgrade &) { events.push_back("start upgrade"); })
            .AddTo(journalTaps);
        system->OnAttackComplete().Subscribe([this] { events.push_back("attack complete"); }).AddTo(journalTaps);
    }
    ~BallistaSalvoLevel() override {
        // The system goes first because it holds a reference to the service. Both are disposed
        // here, while the clock, the scenes and the doubles they were given still exist.
        system->Dispose();
        service->Dispose();
    }

    // `fields` must be the text of a JSON object, as it is pasted unchanged into the config
    // document. For three rows the constructor passes {"ballistaCooldown": 60, "ballistaMaxLevel":
    // 3}.
    void Settings(const std::string &fields) {
        std::vector<std::string> errors;
        config.ReadJson(R"({"type": "GameConfig", "fields": )" + fields + "}", "GameData.json", errors);
    }

    // The ballista at building level `level`, with its zone, canvas, skins,
    // weapon, marker, arc, aiming box and experience panel; set up at once.
    game::GameEntity &AddBallista(int32_t level = 1) {
        // The pointers set below follow the latest ballista, so after a second call the helpers
        // such as StandInZone and Fire act on that one.
        engine::SceneObject &object = scenes.CreateObject("Ballista");
        object.GetTransform().SetPosition(glm::vec3(0.0f));
        ballista = &object.AddComponent<game::OcBallista>();
        building = &object.AddComponent<game::BuildingView>();
        building->level = level;
        building->guid = kGuid;
        look = &Child(object, "Look").AddComponent<game::LevelView>();
        building->levelView = look;
        std::vector<engine::SceneObject *> skins;
        // Each skin has its own animator and its own spawn point 2 units up, and starts hidden, so
        // the level view decides which one appears.
        for (int skin = 1; skin <= 3; ++skin) {
            engine::SceneObject &geometry = Child(look->GameObject(), "Skin" + std::to_string(skin));
            geometry.AddComponent<engine::Animator>();
            engine::SceneObject &root = Child(geometry, "RootRotate");
            Child(root, "bombContainer");
            Child(root, "BulletSpawnPoint").GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
            geometry.SetActive(false);
            skins.push_back(&geometry);
        }
        // Builds one entry per skin that shows it and hides the other two: levels[1] shows Skin2
        // and hides Skin1 and Skin3.
        for (engine::SceneObject *shown : skins) {
            game::LevelViewVo vo;
            for (engine::SceneObject *skin : skins)
                (skin == shown ? vo.showGeometry : vo.hideGeometry).push_back(skin);
            look->levels.push_back(vo);
        }

        engine::SceneObject &zoneObject = Child(object, "Zone");
        zoneObject.SetActive(false); // the zone binds its box when first active
        zone = &zoneObject.AddComponent<game::TriggerZone>();
        zone->stopToActivate = false;
        auto &box = zoneObject.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2.0f, 2.0f, 2.0f};
        zone->boxCollider = &box;
        zoneObject.SetActive(true);
        ballista->activateTriggerZone = zone;

        canvas = &Child(object, "Canvas").AddComponent<game::CanvasMachine>();
        canvas->View.freeRoot = &Child(canvas->GameObject(), "free");
        canvas->View.rewardedRoot = &Child(canvas->GameObject(), "rewarded");
        canvas->View.imageProgressBarZone = &Child(canvas->GameObject(), "fill").AddComponent<engine::Image>();
        ballista->canvasInfo = canvas;

        marker = &scenes.CreateObject("Marker").AddComponent<game::BallistaTargetIndicator>();
        // Starts at the same point as the aiming box below, 20 units from the ballista along z.
        marker->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
        ballista->targetIndicator = marker;
        arc = &scenes.CreateObject("Arc").AddComponent<engine::LineRenderer>();
        ballista->trajectoryLineRenderer = arc;
        aimBox = &scenes.CreateObject("AimBox");
        aimBox->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
        aimBox->GetTransform().SetLocalScale({10.0f, 0.0f, 10.0f});
        ballista->targetIndicatorMoveZones.push_back(&aimBox->GetTransform());
        // Has to follow the push above, since it passes on the list as it is at this moment.
        ballista->SwitchTargetIndicatorMoveZones(ballista->targetIndicatorMoveZones);

        // Both helpers write into `ballista`, so they come after it is set and before the system
        // first sees the entity.
        MakePanel(Child(object, "Panel"));
        MakeWeapon(object);

        entity = context.CreateEntity();
        entity->AddBuildingView(building);
        entity->AddBallista(ballista);
        buildings.ballistas.push_back(entity);
        // Lets the system take up the new entity now, once its components are all attached and the
        // provider lists it. UseFakeAttack comes after this because it needs the selector's
        // current weapon.
        system->Execute();
        UseFakeAttack();
        // Drops the lines written during set-up, so a test's journal starts empty.
        events.clear();
        return *entity;
    }

    // One frame: physics, scheduler, scene, tweens.
    void Frame() {
        // The step of 0.125 is an exact binary fraction, so adding it up brings no rounding drift.
        // BeginFrame comes first because the scene and tween updates read this frame's delta. The
        // UTC clock is not touched.
        now += kFrame;
        etime.BeginFrame(now);
        physics.FixedStep();
        scheduler.RunUpdate();
        scenes.Update(etime.DeltaTime());
        tweens.Update(etime.DeltaTime(), etime.UnscaledDeltaTime());
        scheduler.RunLateUpdate();
        scenes.LateUpdate(etime.DeltaTime());
        scenes.EndOfFrame();
    }
    void Seconds(double seconds) {
        // Rounds to the nearest whole frame: 2.0 s gives 16 frames, 0.2 s gives 1.6 and so 2, and
        // 0.05 s gives none.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    // Only moves the leader; the physics step of a following Frame has to run before the zone can
    // notice.
    void StandInZone() { leader->GetTransform().SetPosition(zone->GetTransform().Position()); }
    void LeaveZone() { leader->GetTransform().SetPosition(kAway); }
    // Starts a cooldown at the current UTC time. Seconds does not move that clock, so let the
    // cooldown pass with clock.Advance.
    void UseOnce() { ballista->SetLastUsedTime(clock.now); }
    void GiveTicket() { controller->SetCurrency(Amount("Ticket", 1)); }
    int32_t Tickets() const { return controller->GetTicketCurrencyAmount(); }
    float Fill() const { return canvas->View.imageProgressBarZone->FillAmount(); }

    // Starts a salvo and accepts presses as the first joystick input does.
    void StartSalvo() {
        // Goes straight to the system, without the zone or an ad. The system hands its callback to
        // the joystick overlay, and FirstInput then runs it; the other order would find nothing to
        // run.
        system->ActivateAnyBallista();
        joystick.FirstInput();
    }
    // Presses once and plays the attack event the press's animation would send.
    void Fire() {
        // The attack event is played even when the HUD drops the press, so the button must be
        // ready first. AddBallista must have run too: calling an empty attackEvent throws.
        hud.Press();
        attackEvent();
    }

    // Starts a salvo and fires every shot, each after the button came back.
    void FireWholeSalvo() {
        StartSalvo();
        // With three shots this makes three rounds of one Fire and 16 frames. The hits stay in
        // attack->pending, so the salvo's damage lands only when the test calls HitAll.
        for (int shot = 0; shot < ballista->BulletCount; ++shot) {
            Fire();
            Seconds(2.0);
        }
    }

    static constexpr glm::vec3 kAway{100.0f, 0.0f, 100.0f};

    // Declared before the doubles that keep a reference to it, so it is built before them and
    // destroyed after them.
    Journal events;
    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resourcesCache{files, registry};
    // The declaration order matters here: files and registry feed the resources, those feed the
    // scenes, and the scenes feed the physics. Reordering would pass references to members not
    // built yet.
    engine::SceneManager scenes{resourcesCache};
    engine::PhysicsSystem physics{scenes};
    engine::Time etime;
    double now = 0.0;
    engine::Scheduler scheduler{etime, "Level"};
    engine::TweenRunner tweens;
    game::GameContext context;
    Clock clock;
    FakeInput input{events};
    RewardedAds ads;
    Buildings buildings;
    FakeSettingsOpen settingsOpen{events};
    game::NullSceneController scene;
    FakeJoystickHelp joystick;
    FakeHud hud{events};
    game::NullCharactersController characters;
    game::TargetBuildingProvider targets{context};
    engine::MemoryPreferences prefs;
    game::BallistaData table;
    std::unique_ptr<game::BallistaService> service;
    // Declared after the service, so it is also destroyed before the service it refers to.
    std::unique_ptr<game::BallistaAddedReactiveSystem> system;

    // The constructor creates the leader; the pointers below stay null until AddBallista, and none
    // of them owns its target.
    engine::SceneObject *leader = nullptr;
    game::GameEntity *entity = nullptr;
    game::OcBallista *ballista = nullptr;
    game::BuildingView *building = nullptr;
    game::LevelView *look = nullptr;
    game::TriggerZone *zone = nullptr;
    game::CanvasMachine *canvas = nullptr;
    game::BallistaTargetIndicator *marker = nullptr;
    engine::LineRenderer *arc = nullptr;
    engine::SceneObject *aimBox = nullptr;
    game::UiBallistaLevelView *panel = nullptr;
    // Owned by the data of the current weapon, so the pointer is good only while that weapon keeps
    // this data.
    FakeRangedAttack *attack = nullptr;
    // Stands for the attack clip's event: the ballista fires its weapon.
    std::function<void()> attackEvent;

private:
    engine::SceneObject &Child(engine::SceneObject &parent, const std::string &name) {
        engine::SceneObject &child = scenes.CreateObject(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }

    void MakePanel(engine::SceneObject &object) {
        panel = &object.AddComponent<game::UiBallistaLevelView>();
        panel->progressBarXpRoot = &Child(object, "xp");
        panel->progressBarXpNextLevelRoot = &Child(object, "next");
        panel->progressBarMaxLevel = &Child(object, "max");
        panel->sliderXp = &Child(object, "sliderXp").AddComponent<engine::Slider>();
        panel->sliderAddXp = &Child(object, "sliderAddXp").AddComponent<engine::Slider>();
        panel->textProgressXp = &Child(object, "progress").AddComponent<engine::Text>();
        panel->textLevelXp = &Child(object, "level").AddComponent<engine::Text>();
        panel->textNextLevelXp = &Child(object, "nextLevel").AddComponent<engine::Text>();
        panel->textMaxLevelXp = &Child(object, "maxLevel").AddComponent<engine::Text>();
        // Hidden once the widgets are attached, so a test that finds the panel active knows it was
        // shown later.
        object.SetActive(false);
        ballista->uiBallistaLevelView = panel;
    }

    void MakeWeapon(engine::SceneObject &object) {
        weaponData.SetIdentity("Game/Weapons/Bolt", "Bolt");
        auto &selector = Child(object, "Weapons").AddComponent<game::OcWeaponSelector>();
        // Takes the address of the member weaponData, and the selector's own transform as the
        // place for the weapon.
        selector.weaponSelectorData.push_back({&weaponData, &selector.GetTransform(), true});
        ballista->weaponSelector = &selector;
    }

    // The weapon model holds the fake attack in place of its cloned settings.
    void UseFakeAttack() {
        game::WeaponView *weapon = ballista->WeaponSelector()->CurrentWeapon();
        // Without a current weapon, `attack` and `attackEvent` keep their former values, which are
        // null and empty for the first ballista.
        if (weapon == nullptr)
            return;
        auto data = std::make_unique<game::WeaponData>();
        auto fake = std::make_unique<FakeRangedAttack>();
        fake->animationCurve = engine::KeyedCurve::Constant(0.0f);
        // Taken before the move below, which leaves `fake` empty. Ownership then passes from the
        // settings to the data and on to the weapon.
        attack = fake.get();
        data->_attackSettings.Reset(std::move(fake));
        weapon->SetData(std::move(data));
        attackEvent = [this] {
            // Looked up at each call rather than captured, so the event reaches the helper the
            // ballista has at that moment, even if it was replaced since set-up. Without a helper
            // or an animator nothing is fired.
            game::AnimationHelper *helper = ballista->AnimationHelper.Get();
            if (helper == nullptr || helper->Animator() == nullptr)
                return;
            engine::AnimationEvent event;
            // The helper gets this name as it would from a clip, so the shot passes through the
            // ballista's own event handling instead of a direct call to the attack.
            event.functionName = "AttackEvent";
            helper->OnAnimationEvent(*helper->Animator(), event);
        };
    }

    game::WeaponData weaponData;
};

} // namespace ballista_test
