// The carried stack of CharacterView: items laid in columns on the stack
// root, and the unloads into the resources panel, onto the ground and into
// stock piles.

#include "game/characters/CharacterView.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/currencies/LootData.h"
#include "game/config/tables/GameConfig.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {
namespace {

constexpr float kDropIntervalMax = 0.1f; // seconds between two unloaded items
constexpr float kDefaultSizeInStack = 0.5f;

// Height an item adds to its column. An item without loot data still takes kDefaultSizeInStack, so
// the next one does not sink into it.
float SizeInStack(const LootAnimation &item) {
    return item.GetLootData() != nullptr ? item.GetLootData()->sizeInStack : kDefaultSizeInStack;
}

bool ShouldRotateInStack(const LootAnimation &item) {
    return item.GetLootData() != nullptr && item.GetLootData()->shouldRotateInStack;
}

// Removes the first reference to this very object, compared by address, from either the stack or
// the reservations. References whose object is gone never match and stay in the list. Returns
// false when nothing was found.
template <class List> bool Erase(List &list, const LootAnimation &item) {
    auto found = std::find_if(list.begin(), list.end(), [&item](const auto &ref) { return ref.Get() == &item; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// A slot is free while its LootAnimation reference is empty. DropLootInStockZone uses the count to
// limit how many items set off.
int32_t FreeSlotCount(StockFormation &formation) {
    return static_cast<int32_t>(std::count_if(formation.items.begin(), formation.items.end(),
                                              [](const StockData &slot) { return !slot.LootAnimation; }));
}

} // namespace

// ---- room and placement ----

bool CharacterView::CanStack() const {
    // Reserved places count as taken, so items still on their way cannot overfill the stack: with
    // a maximum of 10, 7 carried and 3 reserved, 10 < 10 is false and nothing more is accepted.
    return static_cast<int32_t>(_stack.size() + _reservedPlaces.size()) < _maxStack;
}

bool CharacterView::CanDrop() const {
    // False while an unload is running; the sequence started by DropLoot clears the field when it
    // completes.
    return !_stack.empty() && !_dropSequence.has_value();
}

// Holds a place for an item that has not arrived yet; StackLootAnimation trades it for a real
// entry. Reserving the same item twice takes two places, of which one arrival frees only one.
void CharacterView::ReserveStackPlace(LootAnimation &item) {
    _reservedPlaces.emplace_back(&item);
}

// Gives the world position for the next item, counting only what is in _stack now, so it must be
// called before the item is added. With 10 per column, width 0.5 and 12 items of height 0.5, the
// column is 1, items 10 and 11 give a base of 1.0, and a new item of 0.5 goes 1.5 up and 0.5 back
// from the root.
glm::vec3 CharacterView::GetStackPosition(float nextElementHeight) const {
    const int32_t perColumn = _gameConfig != nullptr ? _gameConfig->PlayerStackMaxHeight() : 10;
    const float columnWidth = _gameConfig != nullptr ? _gameConfig->StackElementWidth() : 0.5f;
    const auto count = static_cast<int32_t>(_stack.size());
    // A column height of zero or less would divide by zero; everything then goes into one endless
    // column.
    const int32_t column = perColumn > 0 ? count / perColumn : 0;
    float base = 0.0f;
    for (int32_t index = column * perColumn; index < count; ++index) {
        // An item that has been destroyed adds no height but still counts towards the column until
        // ReApplyStack drops it.
        if (const LootAnimation *item = _stack[static_cast<size_t>(index)].Get())
            base += SizeInStack(*item);
    }
    // Falls back to the unit's own transform, and to the origin when the view is detached and has
    // none to offer.
    const engine::Transform *root = stackRoot.Get();
    if (root == nullptr && !IsDetached())
        root = &GetTransform();
    if (root == nullptr)
        return glm::vec3(0.0f);
    return root->Position() + root->Up() * (base + nextElementHeight) -
           root->Forward() * (static_cast<float>(column) * columnWidth);
}

void CharacterView::StackLootAnimation(LootAnimation &item) {
    // The reservation goes first; otherwise the item would count twice in CanStack below, and the
    // stack would look full one item early.
    Erase(_reservedPlaces, item);
    engine::Transform &transform = item.GetTransform();
    transform.SetPosition(GetStackPosition(SizeInStack(item)));
    if (engine::Transform *root = stackRoot.Get()) {
        // The world position is kept on parenting because GetStackPosition returns world
        // coordinates.
        transform.SetParent(root, true);
        // A rotated item looks along the root's up axis with its own top turned backwards; the
        // others look along the root's right axis and stay upright.
        const glm::vec3 forward = ShouldRotateInStack(item) ? root->Up() : root->Right();
        const glm::vec3 up = ShouldRotateInStack(item) ? -root->Forward() : root->Up();
        transform.SetRotation(glm::quatLookAtLH(forward, up));
    }
    _stack.emplace_back(&item);
    _onStack.OnNext(item.GetCurrencyAmount());
    // Asked after the item was added, so the indicator appears when this item took the last place.
    if (IsMainPlayer() && !CanStack() && _uiCharactersIndicatorViewPresenter != nullptr)
        _uiCharactersIndicatorViewPresenter->ShowMaxStackIndicator(transform);
}

// Closes the gaps left by removed items. GetStackPosition measures the current stack, so the stack
// is emptied and refilled one item at a time, each placed on those before it. References to
// destroyed items are dropped on the way; parents and rotations stay as they are.
void CharacterView::ReApplyStack() {
    _stackCopy = _stack;
    _stack.clear();
    for (const engine::ObjectRef<LootAnimation> &ref : _stackCopy) {
        LootAnimation *item = ref.Get();
        if (item == nullptr)
            continue;
        item->GetTransform().SetPosition(GetStackPosition(SizeInStack(*item)));
        _stack.push_back(ref);
    }
    _stackCopy.clear();
}

// Lists the matching items from the top of the stack down. The result is a shared buffer that the
// next call overwrites, so copy it if it must last longer.
const std::vector<LootAnimation *> &
CharacterView::GetLootAnimationsFromStackByCurrencyId(const std::string &currencyId) {
    _currencyItems.clear();
    for (auto it = _stack.rbegin(); it != _stack.rend(); ++it) {
        LootAnimation *item = it->Get();
        if (item != nullptr && item->GetCurrencyAmount() && item->GetCurrencyAmount()->Id() == currencyId)
            _currencyItems.push_back(item);
    }
    return _currencyItems;
}

void CharacterView::HideMaxStackIndicator() {
    if (IsMainPlayer() && !CanStack() && _uiCharactersIndicatorViewPresenter != nullptr)
        _uiCharactersIndicatorViewPresenter->HideMaxStackIndicator();
}

// Does nothing for an item that is not on the stack, so a repeated removal is harmless. An item
// laid in a stock slot has ShouldStack off and keeps its parent, which belongs to the pile by
// then.
void CharacterView::RemoveLootFromStack(LootAnimation &item) {
    if (!Erase(_stack, item))
        return;
    if (item.ShouldStack())
        item.GetTransform().SetParent(nullptr, true);
}

void CharacterView::ClearStack() {
    // The stack is emptied before the items are destroyed, and the loop runs over the copy, so
    // changes to _stack during DestroyProcess cannot upset it.
    _stackCopy = _stack;
    _stack.clear();
    for (const engine::ObjectRef<LootAnimation> &ref : _stackCopy) {
        if (LootAnimation *item = ref.Get())
            item->DestroyProcess();
    }
    _stackCopy.clear();
}

// ---- unloading the whole stack ----

void CharacterView::DropLoot(std::optional<glm::vec3> target) {
    // An unload still running is stopped first, so that two sequences do not work through the same
    // stack.
    if (_dropSequence)
        _dropSequence->Kill();
    engine::Sequence sequence = engine::TweenRunner::Main().NewSequence();
    _dropSequence = sequence;
    const size_t count = _stack.size();
    const float maxDuration = _gameConfig != nullptr ? _gameConfig->MaxDropDuration() : 1.0f;
    // Items leave 0.1 seconds apart, or faster when a large stack would exceed the maximum
    // duration: with 1 second, 5 items use 0.1 and 20 items use 0.05. The zero case avoids
    // dividing by an empty stack.
    const float interval = count == 0 ? 0.0f : std::min(maxDuration / static_cast<float>(count), kDropIntervalMax);
    engine::ObjectRef<CharacterView> self(this);
    size_t k = 0;
    // Runs from the top of the stack down. Each callback keeps its own reference, because the
    // stack changes while the sequence plays and the iterator would no longer hold.
    for (auto it = _stack.rbegin(); it != _stack.rend(); ++it, ++k) {
        engine::ObjectRef<LootAnimation> itemRef = *it;
        sequence.InsertCallback(static_cast<float>(k) * interval, [self, itemRef, target] {
            CharacterView *view = self.Get();
            LootAnimation *item = itemRef.Get();
            if (view == nullptr || item == nullptr)
                return;
            // Without a target point the item flies to the resources panel and stays on the stack
            // until it lands; with one it is dropped towards that point and leaves the stack at
            // once.
            if (!target) {
                view->DropLootInResourcePanel(item);
                return;
            }
            item->SetFlyPosition(*target);
            item->SetNeedCheckPlayerMainDropTriggerZoneActive(true);
            item->DropOnTheGround(item->GetCurrencyAmount());
            view->RemoveLootFromStack(*item);
        });
    }
    sequence.OnComplete([self] {
        if (CharacterView *view = self.Get()) {
            view->_dropSequence.reset();
            view->HideMaxStackIndicator();
        }
    });
    // Ties the sequence to the view: the link reports whether the unit still exists.
    sequence.SetLink([self] { return static_cast<bool>(self); });
}

void CharacterView::DropLootInResourcePanel(LootAnimation *item) {
    if (item == nullptr)
        return;
    item->SetLayer(LootAnimation::kLayerFx);
    engine::ObjectRef<CharacterView> self(this);
    // The currency is added on landing, not at take-off. If the unit is gone by then, the item is
    // destroyed and nothing is credited.
    item->FlyToResourcesPanel(stackRoot.Get(), [self](LootAnimation &landed) {
        CharacterView *view = self.Get();
        if (view == nullptr) {
            landed.DestroyFromFlyToPanel();
            return;
        }
        if (view->_currencyController != nullptr)
            view->_currencyController->AddCurrency(landed.GetCurrencyAmount(), true, false, false);
        // Removal comes before the emptiness check below, so the landing of the last item is the
        // one that can lead to ShowAd.
        view->RemoveLootFromStack(landed);
        landed.DestroyFromFlyToPanel();
        if (view->IsEmptyStack())
            view->ShowAd();
    });
}

void CharacterView::DropLootFromStackOnGround(LootAnimation &item) {
    item.DropOnTheGround(item.GetCurrencyAmount());
    RemoveLootFromStack(item);
}

// ---- stock piles ----

std::optional<engine::Sequence> CharacterView::DropLootInStockZone(int32_t dropCount, TriggerZone &triggerZone,
                                                                   StockZone &stockZone) {
    if (IsMainPlayer() && _uiCharactersIndicatorViewPresenter != nullptr)
        _uiCharactersIndicatorViewPresenter->HideMaxStackIndicator();
    StockFormation *formation = stockZone.stockFormation.Get();
    if (formation == nullptr || _currencyController == nullptr)
        return std::nullopt;
    // Only what the pile can hold leaves the stack: an item with no slot
    // would be saved with no item to show for it.
    const int32_t count = std::min({dropCount, static_cast<int32_t>(_stack.size()), FreeSlotCount(*formation)});
    if (count <= 0)
        return std::nullopt;
    // Takes the top of the stack: asked for 8 with 5 carried and 3 slots free, the last 3 go. They
    // stay in _stack until LandInStockSlot removes them.
    _unloadItems.assign(_stack.end() - count, _stack.end());
    engine::ObjectRef<CharacterView> self(this);
    engine::ObjectRef<TriggerZone> zoneRef(&triggerZone);
    engine::ObjectRef<StockZone> stockRef(&stockZone);
    engine::Sequence sequence = _currencyController->GetSetCurrencyLootListByZone(
        triggerZone, _unloadItems, nullptr, false,
        [zoneRef] {
            if (TriggerZone *zone = zoneRef.Get())
                zone->CurrencyTween.reset();
        },
        [self, stockRef](LootAnimation &item) {
            // Both the unit and the pile may disappear while items are in flight, so each callback
            // checks its references before it touches either.
            if (self && stockRef)
                self->LayInStockSlot(item, *stockRef);
        },
        [self, stockRef](LootAnimation &item) {
            if (self && stockRef)
                self->LandInStockSlot(item, *stockRef);
        },
        true);
    triggerZone.CurrencyTween = sequence;
    _unloadItems.clear();
    return sequence;
}

// Assigns the item a slot and prepares it to belong to the pile. LandInStockSlot finishes the job
// and relies on the stock data set here.
void CharacterView::LayInStockSlot(LootAnimation &item, StockZone &stockZone) {
    StockFormation *formation = stockZone.stockFormation.Get();
    StockData *slot = formation != nullptr ? formation->GetFreeItem() : nullptr;
    // Without a slot the item stays this unit's: its arrival lays it back on the stack.
    if (slot == nullptr)
        return;
    item.SetTarget(slot->Indicator.Get());
    item.SetStockData(slot);
    item.GetTransform().SetParent(nullptr, true);
    // Besides marking the item as no longer carried, this keeps RemoveLootFromStack from detaching
    // it from the pile after it has landed.
    item.SetShouldStack(false);
    item.SetBlockDestroy(true);
    formation->Add(item, *slot);
    if (engine::Animator *animator = item.Animator())
        animator->SetEnabled(false);
}

void CharacterView::LandInStockSlot(LootAnimation &item, StockZone &stockZone) {
    StockFormation *formation = stockZone.stockFormation.Get();
    StockData *slot = item.GetStockData();
    // The slot must still hold this very item. If it was given to another item or the pile is
    // gone, nothing is placed and nothing is saved.
    if (formation == nullptr || slot == nullptr || slot->LootAnimation.Get() != &item) {
        // Taken off the stack so that its own arrival lays it on top again, unsaved.
        RemoveLootFromStack(item);
        return;
    }
    formation->SetPositionInStock(item, *slot);
    // Zeroed after SetPositionInStock so that the item and its model sit exactly on the place they
    // were given, without an offset or turn left from the flight.
    item.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    item.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::Transform *model = item.View())
        model->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    item.SetNeedPlayFeedback(false);
    // Saved only once the item rests in its slot, so the stored stock counts what has really
    // arrived.
    if (_currencyController != nullptr)
        _currencyController->SaveAddToDropZoneStockData(stockZone, item.GetCurrencyAmount());
    RemoveLootFromStack(item);
}

std::optional<engine::Sequence> CharacterView::DropLootFromStockZone(const std::string &guildBuilding,
                                                                     TriggerZone &triggerZone, StockZone &stockZone,
                                                                     std::function<void()> complete) {
    StockFormation *formation = stockZone.stockFormation.Get();
    if (formation == nullptr)
        return std::nullopt;
    // The unit takes no more than it has room for: with a maximum of 10, 7 carried and 5 in the
    // pile, the last 3 of the pile are loaded. A full unit or an empty pile gives nullopt.
    const int32_t room = _maxStack - static_cast<int32_t>(_stack.size());
    const int32_t count = std::min(static_cast<int32_t>(formation->lootAnimations.size()), room);
    if (count <= 0)
        return std::nullopt;
    _unloadItems.assign(formation->lootAnimations.end() - count, formation->lootAnimations.end());
    return LoadFromStockZone(guildBuilding, triggerZone, stockZone, std::move(complete), false);
}

// Like the overload above, but takes only items whose currency is among the required ones. The
// required amounts are not looked at, only their ids, so the room on the stack is the sole limit
// on the number.
std::optional<engine::Sequence>
CharacterView::DropLootFromStockZone(const std::string &guildBuilding,
                                     const std::vector<CurrencyAmountPtr> &requiredCurrencyAmount,
                                     TriggerZone &triggerZone, StockZone &stockZone, std::function<void()> complete) {
    StockFormation *formation = stockZone.stockFormation.Get();
    if (formation == nullptr)
        return std::nullopt;
    const int32_t room = _maxStack - static_cast<int32_t>(_stack.size());
    const int32_t count = std::min(static_cast<int32_t>(formation->lootAnimations.size()), room);
    if (count <= 0)
        return std::nullopt;
    auto isRequired = [&requiredCurrencyAmount](const LootAnimation &item) {
        const CurrencyAmountPtr &amount = item.GetCurrencyAmount();
        return amount && std::any_of(requiredCurrencyAmount.begin(), requiredCurrencyAmount.end(),
                                     [&amount](const CurrencyAmountPtr &required) {
                                         return required && required->Id() == amount->Id();
                                     });
    };
    _unloadItems.clear();
    // Searches from the newest item back and skips other currencies until the room is used up or
    // the pile ends.
    for (auto it = formation->lootAnimations.rbegin();
         it != formation->lootAnimations.rend() && static_cast<int32_t>(_unloadItems.size()) < count; ++it) {
        if (const LootAnimation *item = it->Get(); item != nullptr && isRequired(*item))
            _unloadItems.push_back(*it);
    }
    if (_unloadItems.empty())
        return std::nullopt;
    // Taken newest first; the zone sequence starts the list from its end.
    std::reverse(_unloadItems.begin(), _unloadItems.end());
    // Picking by currency can leave holes in the middle of the pile, so true asks for it to be
    // laid out again after each item. The other overload takes from the end and passes false.
    return LoadFromStockZone(guildBuilding, triggerZone, stockZone, std::move(complete), true);
}

// Expects _unloadItems to be filled by the caller and leaves it empty on every path, so no stale
// list reaches the next transfer.
std::optional<engine::Sequence> CharacterView::LoadFromStockZone(const std::string &guildBuilding,
                                                                 TriggerZone &triggerZone, StockZone &stockZone,
                                                                 std::function<void()> complete, bool reapplyPile) {
    if (_currencyController == nullptr) {
        _unloadItems.clear();
        return std::nullopt;
    }
    engine::ObjectRef<CharacterView> self(this);
    // The pile is held by reference because it may be gone when an item arrives; the item still
    // joins the stack then, and only the slot work is skipped.
    engine::ObjectRef<StockFormation> formationRef(stockZone.stockFormation.Get());
    engine::Sequence sequence = _currencyController->GetSetCurrencyLootListByZone(
        triggerZone, _unloadItems, nullptr, false, std::move(complete),
        [self, formationRef, guildBuilding, reapplyPile](LootAnimation &item) {
            CharacterView *view = self.Get();
            if (view == nullptr)
                return;
            // The item is handed to the unit first and only then released from its slot and the
            // pile's list.
            item.DropInCharacterStack(item.GetCurrencyAmount(), *view);
            if (StockFormation *formation = formationRef.Get()) {
                formation->FreeItem(item);
                formation->RemoveLootAnimation(item);
                if (reapplyPile)
                    formation->ReapplyItems();
            }
            // Takes the item out of the saved stock, the counterpart of the save in
            // LandInStockSlot; without it, loaded items would still be recorded in the pile.
            if (view->_currencyController != nullptr && item.GetCurrencyAmount())
                view->_currencyController->ClearDataDropZoneStockData(guildBuilding, *item.GetCurrencyAmount());
        },
        {}, false);
    triggerZone.CurrencyTween = sequence;
    _unloadItems.clear();
    return sequence;
}

} // namespace game
