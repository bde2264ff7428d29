/*
 * Answers whether a barracks may make another soldier, advances its production timer and spawns
 * the unit. Nothing is stored here: the timer, the counts and the order belong to the caller.
 * TemplateData and IsEnemyTemplate read the template that CanAddSoldier's arguments describe.
 * MakeSoldier repeats none of the checks, so the caller has to ask about count and price before
 * ordering.
 */
#include "game/battle/barracks/BarracksRules.h"

#include "game/buildings/zones/CanvasProgressBar.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/level/PoolController.h"
#include "game/core/signals/AppSignals.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Slider.h"

#include <string>

namespace game::barracks {
namespace {

// Reads the component on the template's own root, so no unit has to be spawned to learn its side
// or definition.
const CharacterView *TemplateView(const engine::Template *original) {
    return original != nullptr ? original->Root().GetComponent<CharacterView>() : nullptr;
}

} // namespace

const CharacterData *TemplateData(const engine::Template *original) {
    const CharacterView *view = TemplateView(original);
    return view != nullptr ? view->CharacterData() : nullptr;
}

bool IsEnemyTemplate(const engine::Template *original) {
    const CharacterView *view = TemplateView(original);
    return view != nullptr && view->IsEnemy();
}

bool IsSideInBattle(const ICharactersController &registry, bool isEnemy) {
    int32_t fighting = 0;
    for (const auto &ref : isEnemy ? registry.Enemies() : registry.Players()) {
        const CharacterView *unit = ref.Get();
        fighting += unit != nullptr && unit->CanBattle() ? 1 : 0;
    }
    // The leader is expected among Players(), so a fighting leader was counted above and is taken
    // out again. Leader and two soldiers fighting give 3 - 1 = 2, true; the leader alone gives 1 -
    // 1 = 0, false.
    if (!isEnemy) {
        const CharacterView *leader = registry.PlayerMain();
        if (leader != nullptr && leader->CanBattle())
            --fighting;
    }
    return fighting > 0;
}

bool CanAddSoldier(std::string_view owner, const CharacterData *data, bool isEnemy, int32_t count, int32_t max,
                   const ICurrencyController &currency) {
    // A full barracks gets false for either side, and an enemy below the maximum gets true without
    // a price: 4 of 5 passes, 5 of 5 does not.
    if (count >= max || isEnemy)
        return count < max;
    const CurrencyAmountPtr *price = data != nullptr ? &data->Price() : nullptr;
    // Three things can be missing: the definition, the price it points to, or a valid amount. Each
    // leads to the logged error and a free soldier. HasCurrency only checks the balance; nothing
    // is paid here.
    if (price != nullptr && *price && (*price)->IsValid())
        return currency.HasCurrency(**price);
    engine::Log::Error(owner, "not set Price for character " + (data != nullptr ? data->Id() : std::string()));
    return true;
}

// Interval 4, timer 1.5 and a frame of 0.5 leave 1.0, put the slider at 0.75 and return false. The
// timer is not reloaded here, so true comes back every frame until the caller sets it again.
// Without a bar or slider the countdown still runs.
bool RunTimer(float &timer, float interval, float deltaTime, CanvasProgressBar *bar) {
    timer -= deltaTime;
    if (engine::Slider *slider = bar != nullptr ? bar->slider.Get() : nullptr)
        slider->SetValue(Progress(true, timer, interval));
    return timer <= 0.0f;
}

float Progress(bool isInProduceProcess, float timer, float interval) {
    // An immediate fill runs at interval 0: its soldiers come at once.
    if (!isInProduceProcess || interval <= 0.0f)
        return 0.0f;
    return 1.0f - timer / interval;
}

void ShowProgressBar(CanvasProgressBar *bar, bool value) {
    if (bar != nullptr)
        bar->GameObject().SetActive(value);
}

// `order.data` and `order.spawnPoint` must be set, as both are used unchecked; the effect may be
// null.
void MakeSoldier(ICharactersController &registry, PoolController &pools, engine::SignalBus &signalBus,
                 const SoldierOrder &order) {
    const glm::vec3 position = order.spawnPoint->Position();
    CharacterView *soldier =
        registry.SpawnCharacterInSquadFormation(order.data->Id(), position, true, order.layout, true);
    if (order.effect != nullptr) {
        if (engine::SceneObject *copy = pools.SpawnGameObject(order.effect, nullptr, pools.VfxDefaultLifeTime()))
            copy->GetTransform().SetPosition(position);
    }
    // Prefers the definition of the unit actually spawned and falls back to the ordered one, so
    // the sound signal is fired even when no soldier came back.
    const CharacterData *made =
        soldier != nullptr && soldier->CharacterData() != nullptr ? soldier->CharacterData() : order.data;
    signalBus.Fire(SignalPlaySoundFx{made->SoundUnitSpawn()});
}

} // namespace game::barracks
