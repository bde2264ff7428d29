// The loot flights of the currency service: how an amount is split into
// pieces, how the pieces are spaced on a timeline, when their units are
// credited and how callers learn that pieces started and landed. The motion
// of a started piece is the piece's own. Arithmetic is single precision: the
// piece counts depend on it.

#include "game/config/currencies/CurrencyController.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterView.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ILootAnimationFactory.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/currencies/LootData.h"
#include "game/core/level/PoolController.h"
#include "game/screens/common/UiCurrencyView.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Random.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Used as the log source name throughout this unit, so messages from flights appear under the
// service and not under a separate name.
constexpr const char *kOwner = "CurrencyController";
// Seconds within which a paced stream must start when its settings give no positive limit.
constexpr float kDefaultSpendLimit = 3.0f;

// Defaults of the motion settings for a piece or currency without an asset.
const LootData &SettingsOf(const LootData *data) {
    // A function-local static, so the returned reference stays valid after the call; callers keep
    // it as a const reference while they build a timeline.
    static const LootData kDefaults;
    return data != nullptr ? *data : kDefaults;
}

// Goes through the pointer overload, so a piece without motion settings also gets the defaults.
const LootData &SettingsOf(const LootAnimation &piece) {
    return SettingsOf(piece.GetLootData());
}

// Zero and negative limits count as not configured. This also keeps the division in UnitsPerPiece
// away from zero.
float SpendLimit(float configured) {
    return configured <= 0.0f ? kDefaultSpendLimit : configured;
}

// Units per piece of a paced stream, so that it starts within `limit`:
// 1 unless delay × units exceeds it.
int32_t UnitsPerPiece(float delay, int32_t units, float limit) {
    // With a delay of 0.1 s, 100 units and a limit of 3 s the span is about 10 s. That is 3.33
    // times the limit, rounded up to 4 units per piece, so 25 pieces are sent and the last one
    // starts at about 2.4 s.
    const float span = delay * static_cast<float>(units);
    // A span equal to the limit still gives one unit per piece. The negated comparison also sends
    // a span that is not a number to this branch, before it could reach the cast to an integer.
    if (!(span > limit))
        return 1;
    return static_cast<int32_t>(std::ceil(span / limit));
}

// Piece sizes of a stream of `per` units each; the last carries what is left.
std::vector<int32_t> SplitEvenly(int32_t units, int32_t per) {
    // An empty result is a valid answer for nothing to send; the caller then gets a timeline
    // without pieces.
    std::vector<int32_t> sizes;
    if (units <= 0 || per <= 0)
        return sizes;
    const auto count = static_cast<int32_t>(std::ceil(static_cast<float>(units) / static_cast<float>(per)));
    sizes.reserve(static_cast<size_t>(count));
    int32_t sent = 0;
    // The second condition stops the loop if single-precision rounding made the count too high, so
    // no piece of zero units is produced.
    for (int32_t i = 0; i < count && sent < units; ++i) {
        // 10 units at 4 per piece give a count of 3 and the sizes 4, 4 and 2. The remainder
        // travels last here, while SpendToResourcePanel sends it first.
        const int32_t size = std::min(per, units - sent);
        sizes.push_back(size);
        sent += size;
    }
    return sizes;
}

// Guards the entry of methods that take an amount. After a false result the caller can return at
// once, since the error is already logged under the operation's name; past a true result the code
// reads Currency() without a further null check.
bool IsUsable(const CurrencyAmountPtr &amount, const char *operation) {
    if (amount != nullptr && amount->IsValid())
        return true;
    engine::Log::ErrorF(kOwner, "{0} was given no valid amount", operation);
    return false;
}

// Yields null once the referenced object is gone, so every use has to test the result or pass it
// to a call that takes a pointer.
engine::Transform *TransformOf(const engine::ObjectRef<engine::Transform> &ref) {
    return ref.Get();
}

} // namespace

// ---- shared steps ----

engine::Sequence CurrencyController::NewTimeline() {
    // The service is set as the target because DisposeFlights kills by target. A timeline created
    // without this step would outlive the service and run callbacks that hold a raw this pointer.
    engine::Sequence timeline = engine::TweenRunner::Main().NewSequence();
    timeline.SetTarget(this);
    return timeline;
}

// Three things end here in a fixed order: callbacks already handed to pieces are silenced through
// the shared flag, then timelines are killed, then the waiting amounts are dropped. Pieces already
// in flight are not touched, but their landings no longer reach the service.
void CurrencyController::DisposeFlights() {
    *_flightsAlive = false;
    // Older callbacks hold the previous flag object, which stays false for good. The new object
    // lets flights started after this point work without reviving the old ones.
    _flightsAlive = std::make_shared<bool>(true);
    // Must come before the queues are cleared: the timeline callbacks of FlyToPanel point straight
    // into the entries of _lootQueues.
    engine::TweenRunner::Main().KillAll(this);
    _lootQueues.clear();
}

// The failure is logged here, so callers only have to handle the null. They differ in what they do
// next: a panel flight leaves the units to the pending credit, while PlayerMainAddCurrency goes on
// with its sound and running total.
LootAnimation *CurrencyController::SpawnPiece(const game::CurrencyData &currency, const char *operation) {
    LootAnimation *piece = _poolController.SpawnLootAnimation(currency);
    if (piece == nullptr)
        engine::Log::ErrorF(kOwner, "{0}: no loot piece for {1}", operation, currency.Id());
    return piece;
}

void CurrencyController::OnLanding(LootAnimation &piece, std::function<void(LootAnimation &)> landing) {
    // The subscription ends with the piece's stream: a reused piece starts a new one.
    auto alive = _flightsAlive;
    // Allocated before Subscribe is called, because the callback must hold the handle that
    // Subscribe returns only afterwards.
    auto subscription = std::make_shared<engine::Subscription>();
    *subscription = piece.OnFlyComplete().Subscribe([alive, subscription, landing](LootAnimation *landed) {
        // Ending the subscription before the landing runs makes it a one-shot: if the landing
        // sends the same piece off again, the next arrival does not run this callback a second
        // time.
        auto keep = subscription; // the landing may be the last holder
        keep->Dispose();
        if (*alive && landed != nullptr)
            landing(*landed);
    });
}

// Silent when the piece carries no amount or the amount has no currency; a landing then goes on
// without a sound.
void CurrencyController::PlayPieceSound(const LootAnimation &piece) {
    const CurrencyAmountPtr &amount = piece.GetCurrencyAmount();
    if (amount != nullptr && amount->Currency() != nullptr)
        PlaySound(*amount->Currency());
}

// ---- flights to the top bar ----

engine::Sequence CurrencyController::FlyToPanel(const CurrencyAmountPtr &amount, engine::Transform *root,
                                                const std::vector<int32_t> &pieceUnits, float spacing,
                                                std::function<void(LootAnimation &)> flyComplete) {
    // Shared by both panel methods, which differ only in how they cut the amount and in the
    // spacing. Each piece goes through three steps: its units are recorded as a pending credit
    // now, StartOnPanel launches it at its time, and LandOnPanel turns the record into balance.
    engine::Sequence timeline = NewTimeline();
    std::string guid = engine::NewGuid();
    // References to map entries survive the insertion and removal of other entries, so several
    // flights can overlap while each timeline keeps its own reference.
    PanelFlight &flight = _lootQueues[guid];
    flight.guid = std::move(guid);
    flight.currency = amount->Currency();
    flight.root = root;
    flight.flyComplete = std::move(flyComplete);
    PanelFlight *flightRef = &flight; // the timeline dies with the service, before its flights
    for (size_t i = 0; i < pieceUnits.size(); ++i) {
        // A separate amount for each piece, because pending credits are recorded under an amount's
        // guid and each piece is credited on its own.
        auto pieceAmount = std::make_shared<CurrencyAmount>(flight.currency, pieceUnits[i]);
        // Recorded now: a piece that never lands is credited by the tick.
        AddCurrencyTransaction(*pieceAmount);
        flight.amounts.push_back(std::move(pieceAmount));
        // Times are absolute from the start of the timeline. Five pieces at a spacing of 0.1 s
        // start at 0, 0.1, 0.2, 0.3 and 0.4 s.
        timeline.InsertCallback(spacing * static_cast<float>(i), [this, flightRef] { StartOnPanel(*flightRef); });
    }
    return timeline;
}

// Launches the next waiting piece of a flight. The callbacks carry no index: each takes the front
// of the queue, so the order of creation is the order of flight.
void CurrencyController::StartOnPanel(PanelFlight &flight) {
    if (flight.amounts.empty())
        return;
    // Taken off the queue before the piece is requested. If no piece can be had, the units are not
    // lost, since their pending credit was recorded in FlyToPanel and the tick will add it.
    CurrencyAmountPtr pieceAmount = std::move(flight.amounts.front());
    flight.amounts.pop_front();
    // Taken from the pool only now: a piece hidden from the call to its start
    // would cost two activation walks, and a killed timeline would keep it.
    LootAnimation *next = SpawnPiece(*flight.currency, "SpendToResourcePanel");
    // A landing normally removes the flight's entry. When the last piece could not be created
    // there may be no later landing, so the entry is removed here, and flight must not be used
    // after the erase.
    if (next == nullptr) {
        if (flight.amounts.empty())
            _lootQueues.erase(flight.guid);
        return;
    }
    next->SetLayer(LootAnimation::kLayerFx);
    next->SetCurrencyAmount(std::move(pieceAmount));
    // If the root is gone, the piece keeps the position it came with and is still sent, with a
    // null root.
    engine::Transform *root = flight.root.Get();
    if (root != nullptr)
        next->GetTransform().SetPosition(root->Position());
    // Activated after layer, amount and position are set, so the piece does not show for a moment
    // at its former place.
    next->GameObject().SetActive(true);
    // The landing gets copies of the guid and the callback rather than a reference to the flight:
    // once the queue is empty the first landing erases the entry, while other pieces may still be
    // in the air.
    next->FlyToResourcesPanel(root, [this, alive = _flightsAlive, guid = flight.guid,
                                     flyComplete = flight.flyComplete](LootAnimation &landed) {
        if (*alive)
            LandOnPanel(guid, landed, flyComplete);
    });
}

void CurrencyController::LandOnPanel(const std::string &queueGuid, LootAnimation &piece,
                                     const std::function<void(LootAnimation &)> &flyComplete) {
    // Holds its own share of the amount, so the units and the guid stay available to the steps
    // below whatever happens to the piece.
    const CurrencyAmountPtr amount = piece.GetCurrencyAmount();
    // The pending credit decides who pays. If the piece took longer than the timeout and the tick
    // has already credited it, no record is found and nothing is added, so the units are not
    // counted twice.
    if (amount != nullptr && HasCurrencyTransaction(*amount)) {
        AddCurrency(amount, true, false, false);
        RemoveCurrencyTransaction(*amount);
    }
    // Runs whether or not units were added above, and before the piece is released, so the
    // callback can still read the piece's amount.
    if (flyComplete)
        flyComplete(piece);
    piece.DestroyFromFlyToPanel();
    // Looked up by guid because an earlier landing or a failed start may have removed the entry.
    // An entry with waiting amounts stays, since timeline callbacks still refer to it.
    auto found = _lootQueues.find(queueGuid);
    if (found != _lootQueues.end() && found->second.amounts.empty())
        _lootQueues.erase(found);
}

// Cuts the amount by the currency's fly rate, with no limit on how long the stream takes. The
// balance grows by the amount as the pieces land; nothing is deducted here.
engine::Sequence CurrencyController::SpendToResourcePanel(const CurrencyAmountPtr &amount, engine::Transform *root) {
    if (!IsUsable(amount, "SpendToResourcePanel"))
        return NewTimeline();
    const game::CurrencyData &currency = *amount->Currency();
    const int32_t rate = currency.ItemFlyRate();
    if (rate <= 0) {
        // No piece can carry the units: credit them at once rather than lose them.
        engine::Log::WarningF(kOwner, "{0} has fly rate {1}: {2} credited without a flight", currency.Id(), rate,
                              amount->Amount());
        AddCurrency(amount);
        return NewTimeline();
    }
    const int32_t units = amount->Amount();
    // Rounded up so that a partial piece is counted: 23 units at a rate of 10 give 3 pieces.
    const auto count = static_cast<int32_t>(std::ceil(static_cast<float>(units) / static_cast<float>(rate)));
    std::vector<int32_t> sizes;
    sizes.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t rest = units % rate;
        // The first piece takes the remainder and the others the full rate, so 23 units at a rate
        // of 10 travel as 3, 10 and 10. An exact multiple such as 20 has no remainder and travels
        // as 10 and 10.
        sizes.push_back(i == 0 && rest != 0 ? rest : rate);
    }
    const LootData &settings = SettingsOf(currency.GetLootData());
    return FlyToPanel(amount, root, sizes, settings.lootFlyToResourceData.spendDelayInSequence, {});
}

// Like SpendToResourcePanel, but the piece size follows from the time limit instead of the fly
// rate, and the caller hears of each landing. A small amount flies unit by unit; a larger one gets
// bigger pieces so that the stream starts within the limit.
engine::Sequence CurrencyController::SpendGradualToResourcePanel(const CurrencyAmountPtr &amount,
                                                                 engine::Transform *root,
                                                                 std::function<void(LootAnimation &)> flyComplete) {
    if (!IsUsable(amount, "SpendGradualToResourcePanel"))
        return NewTimeline();
    const LootFlyToResourceData &fly = SettingsOf(amount->Currency()->GetLootData()).lootFlyToResourceData;
    const float delay = fly.spendDelayInSequence;
    const int32_t per = UnitsPerPiece(delay, amount->Amount(), SpendLimit(fly.maxSpendDuration));
    return FlyToPanel(amount, root, SplitEvenly(amount->Amount(), per), delay, std::move(flyComplete));
}

// ---- payments and bursts ----

engine::Sequence
CurrencyController::SpendGradualResources(UiCurrencyView &currencyView, const CurrencyAmountPtr &amount,
                                          const glm::vec3 &position, engine::Transform *target,
                                          std::function<void(UiCurrencyView &, LootAnimation &)> onFlyComplete,
                                          std::function<void(UiCurrencyView &)> complete) {
    // The counters live in the view, which callers can read from their callbacks. They are reset
    // even when the amount turns out unusable, so no values of an earlier stream remain.
    currencyView.CompletedLootAnimationCount = 0;
    currencyView.ActivatedLootAnimationCount = 0;
    currencyView.AccumulatedItemCount = 0;
    currencyView.ItemCount = 1;
    engine::Sequence timeline = NewTimeline();
    if (!IsUsable(amount, "SpendGradualResources"))
        return timeline;

    const game::CurrencyData &currency = *amount->Currency();
    const LootData &settings = SettingsOf(currency.GetLootData());
    const float delay = settings.lootDropData.spendDelayInSequence;
    const int32_t units = amount->Amount();
    // ItemCount is both the planned piece size and the value each callback reads when it starts a
    // piece, so changing it on the view during the stream changes the pieces that follow.
    currencyView.ItemCount = UnitsPerPiece(delay, units, SpendLimit(settings.maxSpendDuration));
    const int32_t count =
        units <= 0
            ? 0
            : static_cast<int32_t>(std::ceil(static_cast<float>(units) / static_cast<float>(currencyView.ItemCount)));
    // Held as a raw pointer by the timeline and by the landings, so the view must stay alive until
    // the last piece has landed or the flights are disposed.
    UiCurrencyView *view = &currencyView;
    engine::ObjectRef<engine::Transform> targetRef(target);
    auto alive = _flightsAlive;
    // Counts a landing after the caller's callback has run, so onFlyComplete sees the number of
    // earlier landings. The end is judged against the pieces started so far and not against the
    // planned count.
    auto landed = [view, onFlyComplete, complete](LootAnimation &piece) {
        if (onFlyComplete)
            onFlyComplete(*view, piece);
        ++view->CompletedLootAnimationCount;
        if (view->CompletedLootAnimationCount == view->ActivatedLootAnimationCount && complete)
            complete(*view);
    };
    for (int32_t i = 0; i < count; ++i) {
        // Captures the currency definition by reference and not the amount, so the definition must
        // outlive the timeline. This method moves pieces and counts units; it does not change the
        // balance.
        timeline.InsertCallback(
            delay * static_cast<float>(i), [this, alive, view, units, &currency, targetRef, position, landed] {
                if (!*alive)
                    return;
                int32_t pieceUnits = view->ItemCount;
                // The last piece is cut to what is left: for 10 units at 4 per piece, the third
                // finds 8 accumulated, 8 + 4 exceeds 10, and it carries 2. ItemCount is lowered as
                // well, so the view shows the true size of that piece.
                if (view->AccumulatedItemCount + pieceUnits > units) {
                    pieceUnits = units - view->AccumulatedItemCount;
                    view->ItemCount = pieceUnits;
                }
                view->AccumulatedItemCount += pieceUnits;
                ++view->ActivatedLootAnimationCount;
                LootAnimation *piece = SpawnPiece(currency, "SpendGradualResources");
                if (piece == nullptr)
                    return;
                // Subscribed before Drop, so an arrival cannot be missed however short the motion
                // is.
                OnLanding(*piece, landed);
                if (engine::Transform *from = TransformOf(targetRef)) {
                    // Starts one unit above the target transform; the place it flies to is the
                    // given position, set below.
                    piece->GetTransform().SetPosition(from->Position() + glm::vec3(0.0f, 1.0f, 0.0f));
                }
                piece->SetFlyPosition(position);
                piece->Drop(true);
                piece->SetCurrencyAmount(std::make_shared<CurrencyAmount>(&currency, pieceUnits));
                piece->SetBlockShowResourceIndicator(true);
            });
    }
    return timeline;
}

engine::Sequence CurrencyController::PlayerMainAddCurrency(const CurrencyAmountPtr &amount, const glm::vec3 &position,
                                                           engine::Transform *target, std::function<void()> complete,
                                                           std::function<void(int32_t)> iteration) {
    engine::Sequence timeline = NewTimeline();
    if (!IsUsable(amount, "PlayerMainAddCurrency"))
        return timeline;
    const game::CurrencyData &currency = *amount->Currency();
    const LootData &settings = SettingsOf(currency.GetLootData());
    const int32_t units = amount->Amount();
    // A caller that follows the iterations gets one piece per unit, so the reported total rises
    // one by one up to the full amount. Without an iteration callback the burst is capped at
    // maxLootCount.
    const int32_t count = iteration ? units : std::min(units, settings.lootDropData.maxLootCount);
    const float delay = settings.lootDropData.spawnDelayInSequence;
    auto alive = _flightsAlive;
    if (count <= 0) {
        // Nothing to fly and nothing to divide; the caller still hears the end.
        timeline.InsertCallback(settings.GetDropFullDuration(), [alive, complete] {
            if (*alive && complete)
                complete();
        });
        return timeline;
    }
    // Count is positive here because of the branch above. With an iteration callback count equals
    // units and step is 1, so the integer division loses nothing in the totals that are reported.
    const int32_t step = units / count;
    // Shared by the callbacks of this burst, since each closure holds its own copy of whatever it
    // captures.
    auto total = std::make_shared<int32_t>(0);
    engine::ObjectRef<engine::Transform> targetRef(target);
    for (int32_t i = 0; i < count; ++i) {
        timeline.InsertCallback(delay * static_cast<float>(i),
                                [this, alive, &currency, position, targetRef, step, total, iteration] {
                                    if (!*alive)
                                        return;
                                    // A missing piece skips only the visual part. The sound and
                                    // the running total go on, so the caller's figures still reach
                                    // the end.
                                    if (LootAnimation *piece = SpawnPiece(currency, "PlayerMainAddCurrency")) {
                                        piece->GetTransform().SetPosition(position);
                                        piece->SetTarget(TransformOf(targetRef));
                                        piece->Drop(false);
                                    }
                                    PlaySound(currency);
                                    *total += step;
                                    if (iteration)
                                        iteration(*total);
                                });
    }
    // The end is a point in time and does not wait for landings: the start of the last piece plus
    // one full drop. With 10 pieces 0.1 s apart that is 0.9 s plus the drop duration. No balance
    // is changed in this method.
    timeline.InsertCallback(delay * static_cast<float>(count - 1) + settings.GetDropFullDuration(), [alive, complete] {
        if (*alive && complete)
            complete();
    });
    return timeline;
}

// ---- flights of given pieces ----

engine::Sequence CurrencyController::DropCurrencyByLootList(const LootPieces &pieces, engine::Transform *target,
                                                            bool playSound,
                                                            std::function<void(LootAnimation &)> iterationFlyComplete) {
    engine::Sequence timeline = NewTimeline();
    engine::ObjectRef<engine::Transform> targetRef(target);
    auto alive = _flightsAlive;
    int32_t k = 0;
    // Walks the list backwards, so the last piece leaves first, as when a stack is taken from the
    // top.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it, ++k) {
        const engine::ObjectRef<LootAnimation> pieceRef = *it;
        // Each piece is placed by its own delay: the third to leave starts at twice its own delay,
        // whatever the delays of the other two are. Mixed lists can therefore start out of list
        // order.
        const float spacing = pieceRef ? SettingsOf(*pieceRef).lootDropData.spawnDelayInSequence
                                       : SettingsOf(nullptr).lootDropData.spawnDelayInSequence;
        timeline.InsertCallback(static_cast<float>(k) * spacing,
                                [this, alive, pieceRef, targetRef, playSound, iterationFlyComplete] {
                                    // Resolved at the piece's turn, because it may have been
                                    // destroyed since the timeline was built; it is then skipped
                                    // and the others keep their times.
                                    LootAnimation *piece = pieceRef.Get();
                                    if (!*alive || piece == nullptr)
                                        return;
                                    OnLanding(*piece, [this, playSound, iterationFlyComplete](LootAnimation &landed) {
                                        if (playSound)
                                            PlayPieceSound(landed);
                                        if (iterationFlyComplete)
                                            iterationFlyComplete(landed);
                                    });
                                    piece->SetTarget(TransformOf(targetRef));
                                    piece->Drop(true);
                                });
    }
    return timeline;
}

engine::Sequence CurrencyController::DropCurrencyByLootListInCurrencyView(
    UiCurrencyView &currencyView, const LootPieces &pieces, engine::Transform *target, bool playSound,
    std::function<void(UiCurrencyView &, LootAnimation &)> onFlyComplete,
    std::function<void(UiCurrencyView &)> complete) {
    // Only the two flight counters are reset; ItemCount and AccumulatedItemCount belong to
    // SpendGradualResources and keep their values here.
    currencyView.CompletedLootAnimationCount = 0;
    currencyView.ActivatedLootAnimationCount = 0;
    engine::Sequence timeline = NewTimeline();
    UiCurrencyView *view = &currencyView;
    engine::ObjectRef<engine::Transform> targetRef(target);
    auto alive = _flightsAlive;
    int32_t k = 0;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it, ++k) {
        const engine::ObjectRef<LootAnimation> pieceRef = *it;
        const float spacing =
            SettingsOf(pieceRef.Get() != nullptr ? pieceRef->GetLootData() : nullptr).lootDropData.spawnDelayInSequence;
        timeline.InsertCallback(static_cast<float>(k) * spacing, [this, alive, view, pieceRef, targetRef, playSound,
                                                                  onFlyComplete, complete] {
            LootAnimation *piece = pieceRef.Get();
            if (!*alive || piece == nullptr)
                return;
            // Counted when the piece really starts, so a piece destroyed before its turn does not
            // hold back the completion test.
            ++view->ActivatedLootAnimationCount;
            OnLanding(*piece, [this, view, playSound, onFlyComplete, complete](LootAnimation &landed) {
                if (playSound)
                    PlayPieceSound(landed);
                if (onFlyComplete)
                    onFlyComplete(*view, landed);
                ++view->CompletedLootAnimationCount;
                if (view->CompletedLootAnimationCount == view->ActivatedLootAnimationCount && complete)
                    complete(*view);
            });
            piece->SetTarget(TransformOf(targetRef));
            piece->Drop(true);
            piece->SetBlockDestroy(false);
            piece->SetBlockShowResourceIndicator(true);
            piece->SetShouldStack(false);
        });
    }
    return timeline;
}

engine::Sequence CurrencyController::DropCurrencyLoot(LootAnimation &piece, engine::Transform *target, bool playSound,
                                                      std::function<void(LootAnimation &)> iterationFlyComplete) {
    // A list of one starts at time zero, so the piece leaves as soon as the timeline runs, with
    // the same sound and landing rules as a longer list.
    return DropCurrencyByLootList(LootPieces{engine::ObjectRef<LootAnimation>(piece)}, target, playSound,
                                  std::move(iterationFlyComplete));
}

engine::Sequence
CurrencyController::GetSetCurrencyLootListByZone(TriggerZone &zone, const LootPieces &pieces, engine::Transform *target,
                                                 bool playSound, std::function<void()> complete,
                                                 std::function<void(LootAnimation &)> iterationAdd,
                                                 std::function<void(LootAnimation &)> iterationFlyComplete, bool drop) {
    engine::Sequence timeline = NewTimeline();
    // The zone holds the running timeline until the started pieces have landed; the landing
    // callback clears it.
    zone.CurrencyTween = timeline;
    zone.CompletedLootAnimationCount = 0;
    zone.ActivatedLootAnimationCount = 0;
    // A raw pointer, so the zone must outlive both the timeline and the landings of its pieces.
    TriggerZone *zoneRef = &zone;
    engine::ObjectRef<engine::Transform> targetRef(target);
    auto alive = _flightsAlive;
    const auto n = static_cast<float>(pieces.size());
    int32_t k = 0;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it, ++k) {
        const engine::ObjectRef<LootAnimation> pieceRef = *it;
        const LootData &settings = SettingsOf(pieceRef.Get() != nullptr ? pieceRef->GetLootData() : nullptr);
        const float delay = settings.lootDropData.spawnDelayInSequence;
        // The whole stream starts within maxDropDuration.
        const float spacing = delay * n > settings.maxDropDuration ? settings.maxDropDuration / n : delay;
        timeline.InsertCallback(static_cast<float>(k) * spacing, [this, alive, zoneRef, pieceRef, targetRef, playSound,
                                                                  complete, iterationAdd, iterationFlyComplete, drop] {
            LootAnimation *piece = pieceRef.Get();
            if (!*alive || piece == nullptr)
                return;
            ++zoneRef->ActivatedLootAnimationCount;
            OnLanding(*piece, [this, zoneRef, playSound, complete, iterationFlyComplete](LootAnimation &landed) {
                if (playSound)
                    PlayPieceSound(landed);
                ++zoneRef->CompletedLootAnimationCount;
                if (iterationFlyComplete)
                    iterationFlyComplete(landed);
                if (zoneRef->CompletedLootAnimationCount == zoneRef->ActivatedLootAnimationCount) {
                    // Cleared before complete is called, so a new timeline that complete stores in
                    // the zone is not wiped afterwards.
                    zoneRef->CurrencyTween.reset();
                    if (complete)
                        complete();
                }
            });
            // With drop false the piece is only counted and watched. Setting it in motion is then
            // left to others, for instance to iterationAdd, which runs at the same moment.
            if (drop) {
                piece->SetTarget(TransformOf(targetRef));
                piece->Drop(true);
            }
            if (iterationAdd)
                iterationAdd(*piece);
        });
    }
    return timeline;
}

// ---- stock zones ----

engine::Sequence CurrencyController::AddToDropZone(TriggerZone &zone, StockZone *stockZone, engine::Transform *target,
                                                   engine::Transform *source, const CurrencyAmountPtr &amount,
                                                   std::function<void()> complete,
                                                   std::function<void(LootAnimation &)> flyComplete,
                                                   int32_t amountInLoot, int32_t additionalLast) {
    // The amount gives the number of pieces here, and amountInLoot the units each one carries.
    // Balances are not changed; what is recorded is the stock pile of the zone.
    zone.CompletedLootAnimationCount = 0;
    zone.ActivatedLootAnimationCount = 0;
    engine::Sequence timeline = NewTimeline();
    if (!IsUsable(amount, "AddToDropZone"))
        return timeline;
    const game::CurrencyData &currency = *amount->Currency();
    const float delay = SettingsOf(currency.GetLootData()).lootDropData.spawnDelayInSequence;
    const int32_t count = amount->Amount();
    TriggerZone *zoneRef = &zone;
    engine::ObjectRef<engine::Transform> sourceRef(source);
    // The last free slot's anchor stays the target of later pieces that find none.
    auto flightTarget = std::make_shared<engine::ObjectRef<engine::Transform>>(target);
    auto alive = _flightsAlive;
    for (int32_t i = 0; i < count; ++i) {
        // An amount of 4 with amountInLoot 5 and additionalLast 2 gives pieces of 5, 5, 5 and 7
        // units, 22 in total.
        const int32_t units = amountInLoot + (i == count - 1 ? additionalLast : 0);
        timeline.InsertCallback(delay * static_cast<float>(i), [this, alive, zoneRef, stockZone, &currency, units,
                                                                sourceRef, flightTarget, complete, flyComplete] {
            if (!*alive)
                return;
            LootAnimation *piece = _lootAnimationFactory.Create(currency);
            // Checked before the piece is counted as activated, so a failed creation does not keep
            // the landed count from catching up.
            if (piece == nullptr) {
                engine::Log::ErrorF(kOwner, "AddToDropZone: no loot piece for {0}", currency.Id());
                return;
            }
            ++zoneRef->ActivatedLootAnimationCount;
            auto pieceAmount = std::make_shared<CurrencyAmount>(&currency, units);
            piece->SetCurrencyAmount(pieceAmount);
            if (engine::Transform *from = TransformOf(sourceRef))
                piece->GetTransform().SetPosition(from->Position());
            piece->SetBlockShowResourceIndicator(true);
            piece->SetBlockDestroy(true);
            StockFormation *formation = stockZone != nullptr ? stockZone->stockFormation.Get() : nullptr;
            // Null without a stock zone, without a formation or without a free slot. The piece
            // then still flies, but it is neither saved nor placed in the pile.
            StockData *slot = formation != nullptr ? formation->GetFreeItem() : nullptr;
            if (slot != nullptr) {
                *flightTarget = slot->Indicator;
                // Saved when the piece starts and not when it lands, so a saved game already holds
                // the units of pieces still in the air.
                SaveAddToDropZoneStockData(*stockZone, pieceAmount);
                formation->Add(*piece, *slot);
                piece->SetStockData(slot);
            }
            // The formation and the slot are kept as raw pointers until the landing, so both must
            // outlive the flight.
            OnLanding(*piece, [zoneRef, formation, slot, complete, flyComplete](LootAnimation &landed) {
                if (slot != nullptr && formation != nullptr) {
                    formation->SetPositionInStock(landed, *slot);
                    // The order matters: the formation places the piece first, then its local
                    // offset and rotation are zeroed so that it rests exactly at that place. The
                    // quaternion 1, 0, 0, 0 is the identity.
                    landed.GetTransform().SetLocalPosition(glm::vec3(0.0f));
                    landed.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                    // The model has a transform of its own, so resetting the piece alone would
                    // leave any offset or turn of the model in place.
                    if (engine::Transform *model = landed.View()) {
                        model->SetLocalPosition(glm::vec3(0.0f));
                        model->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                    }
                    landed.SetBlockDestroy(true);
                }
                landed.SetShouldStack(false);
                if (flyComplete)
                    flyComplete(landed);
                ++zoneRef->CompletedLootAnimationCount;
                if (zoneRef->CompletedLootAnimationCount == zoneRef->ActivatedLootAnimationCount) {
                    // This method does not store its timeline in the zone, but a caller that keeps
                    // the returned one there gets it cleared, again before complete runs.
                    zoneRef->CurrencyTween.reset();
                    if (complete)
                        complete();
                }
            });
            piece->SetTarget(TransformOf(*flightTarget));
            piece->Drop(true);
        });
    }
    return timeline;
}

// ---- ground drops ----

LootAnimation *CurrencyController::DropOnTheGround(const CurrencyAmountPtr &amount, const glm::vec3 &position,
                                                   bool shouldStack) {
    if (!IsUsable(amount, "DropOnTheGround"))
        return nullptr;
    const game::CurrencyData &currency = *amount->Currency();
    LootAnimation *piece =
        shouldStack ? _lootAnimationFactory.Create(currency) : SpawnPiece(currency, "DropOnTheGround");
    if (piece == nullptr) {
        if (shouldStack)
            engine::Log::ErrorF(kOwner, "DropOnTheGround: no loot piece for {0}", currency.Id());
        return nullptr;
    }
    piece->GetTransform().SetPosition(position);
    piece->SetShouldStack(shouldStack);
    if (!shouldStack) {
        // A piece that does not stack pays its amount into the balance when it lands. For a
        // stacking piece nothing is credited here. The subscription is made before the drop
        // starts.
        OnLanding(*piece, [this, amount](LootAnimation &) { AddCurrency(amount); });
    }
    piece->DropOnTheGround(amount);
    return piece;
}

// Hands the amount and the character to the piece, which does the rest. No landing is watched and
// no balance is changed here.
void CurrencyController::DropInCharacterStack(const CurrencyAmountPtr &amount, const glm::vec3 &position,
                                              CharacterView &character) {
    if (!IsUsable(amount, "DropInCharacterStack"))
        return;
    LootAnimation *piece = _lootAnimationFactory.Create(*amount->Currency());
    if (piece == nullptr) {
        engine::Log::ErrorF(kOwner, "DropInCharacterStack: no loot piece for {0}", amount->Currency()->Id());
        return;
    }
    piece->GetTransform().SetPosition(position);
    piece->SetBlockShowResourceIndicator(true);
    piece->DropInCharacterStack(amount, character);
}

void CurrencyController::DropLootInGround(const CurrencyAmountPtr &amount, const glm::vec3 &position, bool shouldStack,
                                          int32_t maxInDrop) {
    if (!IsUsable(amount, "DropLootInGround"))
        return;
    const game::CurrencyData *currency = amount->Currency();
    const int32_t units = amount->Amount();
    // Fewer units than allowed piles: each unit becomes a piece of its own, so 7 units with a
    // maximum of 10 give 7 pieces. Zero or negative units drop nothing.
    if (units < maxInDrop) {
        for (int32_t i = 0; i < units; ++i) {
            DropOnTheGround(std::make_shared<CurrencyAmount>(currency, 1), position, shouldStack);
        }
        return;
    }
    // Guards the division below; a maximum of zero or less drops nothing.
    if (maxInDrop <= 0)
        return;
    const float share = static_cast<float>(units) / static_cast<float>(maxInDrop);
    int32_t dropped = 0;
    for (int32_t i = 0; i < maxInDrop; ++i) {
        // Even piles round half to even, odd ones up.
        auto size = static_cast<int32_t>(i % 2 == 0 ? std::nearbyint(share) : std::ceil(share));
        if (dropped + size > units)
            size = units - dropped;
        // The piles can run out early: 26 units in 10 piles give a share of 2.6 and piles of 3, so
        // the ninth is cut to 2 and the tenth has size 0 and is skipped.
        if (size >= 1)
            DropOnTheGround(std::make_shared<CurrencyAmount>(currency, size), position, shouldStack);
        dropped += size;
    }
}

} // namespace game
