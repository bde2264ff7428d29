#pragma once
// The rules both kinds of barracks share: what a soldier template is, whether
// its side is fighting, and whether one more soldier may be made.

#include <cstdint>
#include <string_view>

namespace engine {
class SignalBus;
class Template;
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class CanvasProgressBar;
class CharacterData;
class CharacterView;
class ICharactersController;
class ICurrencyController;
class PoolController;
class SquadFormation;

namespace barracks {

// The definition on the template's unit; none without one.
const CharacterData *TemplateData(const engine::Template *original);
// True when the template's unit stands on the enemy side.
bool IsEnemyTemplate(const engine::Template *original);

// Soldiers of the side with CanBattle set; the leader's own flag does not count.
bool IsSideInBattle(const ICharactersController &registry, bool isEnemy);

// The count and price rules of a check: below the maximum, and for a
// player's soldier the price is affordable. A soldier without a price is
// free and logs `owner`'s error each time the price is asked for.
bool CanAddSoldier(std::string_view owner, const CharacterData *data, bool isEnemy, int32_t count, int32_t max,
                   const ICurrencyController &currency);

// The production timer of one frame: counts down by the frame time and
// shows 1 - timer / interval on the bar's slider; true once it ran out.
bool RunTimer(float &timer, float interval, float deltaTime, CanvasProgressBar *bar);
// 1 - timer / interval while the timer runs, else 0.
float Progress(bool isInProduceProcess, float timer, float interval);
void ShowProgressBar(CanvasProgressBar *bar, bool value);

// Stores in the record whether production is allowed (manual mode also
// needs a queued order) and shows the progress bar with it.
template <class Record>
bool StoreCanProduce(Record &record, bool isChecked, bool autoProduction, CanvasProgressBar *bar) {
    record.CanProduce = isChecked && (autoProduction || record.QueueProduction > 0);
    ShowProgressBar(bar, record.CanProduce);
    return record.CanProduce;
}

// What a barracks needs to make one soldier.
struct SoldierOrder {
    const CharacterData *data = nullptr;
    const engine::Transform *spawnPoint = nullptr;
    SquadFormation *layout = nullptr;
    const engine::Template *effect = nullptr; // optional
};

// One soldier at the spawn point into the layout, paid and saved with the
// level, with a pooled copy of the effect for the pool's default lifetime
// and the soldier's spawn sound.
void MakeSoldier(ICharactersController &registry, PoolController &pools, engine::SignalBus &signalBus,
                 const SoldierOrder &order);

} // namespace barracks
} // namespace game
