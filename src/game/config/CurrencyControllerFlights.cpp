// The loot flights of the currency service. The loot pieces they fly do not
// exist yet, so each flight reports that it is unavailable, moves no balance
// and returns an empty timeline.

#include "game/config/CurrencyController.h"

#include "engine/kernel/Log.h"

namespace game {
namespace {

// The operation's name starts the message, so the log tells which flight was asked for. The empty
// braces return a default-constructed sequence, which the methods with another return type
// discard. The names are plain literals at the calls and must be changed by hand when a method is
// renamed.
engine::Sequence Unavailable(const char* operation) {
    engine::Log::Error("CurrencyController", std::string(operation) + " is not available: loot pieces are not built");
    return {};
}

} // namespace

// The parameters are unnamed because none is read. Both callbacks are dropped on return without
// being called, so a caller must not depend on work placed in them.
engine::Sequence CurrencyController::SpendGradualResources(UiCurrencyView&, const CurrencyAmountPtr&, const glm::vec3&,
                                                           engine::Transform*,
                                                           std::function<void(UiCurrencyView&, LootAnimation&)>,
                                                           std::function<void(UiCurrencyView&)>) {
    return Unavailable("SpendGradualResources");
}

engine::Sequence CurrencyController::SpendToResourcePanel(const CurrencyAmountPtr&, engine::Transform*) {
    return Unavailable("SpendToResourcePanel");
}

engine::Sequence CurrencyController::SpendGradualToResourcePanel(const CurrencyAmountPtr&, engine::Transform*,
                                                                 std::function<void(LootAnimation&)>) {
    return Unavailable("SpendGradualToResourcePanel");
}

// Neither callback runs, so code that waits for one of them to continue will not be resumed from
// here.
engine::Sequence CurrencyController::PlayerMainAddCurrency(const CurrencyAmountPtr&, const glm::vec3&,
                                                           engine::Transform*, std::function<void()>,
                                                           std::function<void(int32_t)>) {
    return Unavailable("PlayerMainAddCurrency");
}

// The list is not looked at, so an empty one is reported in the same way as a full one.
engine::Sequence CurrencyController::DropCurrencyByLootList(const LootPieces&, engine::Transform*, bool,
                                                            std::function<void(LootAnimation&)>) {
    return Unavailable("DropCurrencyByLootList");
}

engine::Sequence CurrencyController::DropCurrencyByLootListInCurrencyView(
    UiCurrencyView&, const LootPieces&, engine::Transform*, bool,
    std::function<void(UiCurrencyView&, LootAnimation&)>, std::function<void(UiCurrencyView&)>) {
    return Unavailable("DropCurrencyByLootListInCurrencyView");
}

engine::Sequence CurrencyController::DropCurrencyLoot(LootAnimation&, engine::Transform*, bool,
                                                      std::function<void(LootAnimation&)>) {
    return Unavailable("DropCurrencyLoot");
}

// Both zones and both transforms stay untouched. A null pointer among the arguments makes no
// difference, since none is dereferenced.
engine::Sequence CurrencyController::AddToDropZone(TriggerZone&, StockZone*, engine::Transform*, engine::Transform*,
                                                   const CurrencyAmountPtr&, std::function<void()>,
                                                   std::function<void(LootAnimation&)>, int32_t, int32_t) {
    return Unavailable("AddToDropZone");
}

engine::Sequence CurrencyController::GetSetCurrencyLootListByZone(TriggerZone&, const LootPieces&, engine::Transform*,
                                                                  bool, std::function<void()>,
                                                                  std::function<void(LootAnimation&)>,
                                                                  std::function<void(LootAnimation&)>, bool) {
    return Unavailable("GetSetCurrencyLootListByZone");
}

// The helper's sequence is discarded because this method returns a piece instead. That piece is
// null, so a caller has to test the result before using it.
LootAnimation* CurrencyController::DropOnTheGround(const CurrencyAmountPtr&, const glm::vec3&, bool) {
    Unavailable("DropOnTheGround");
    return nullptr;
}

// With no return value, the logged error is the caller's one sign that the character received
// nothing.
void CurrencyController::DropInCharacterStack(const CurrencyAmountPtr&, const glm::vec3&, CharacterView&) {
    Unavailable("DropInCharacterStack");
}

void CurrencyController::DropLootInGround(const CurrencyAmountPtr&, const glm::vec3&, bool, int32_t) {
    Unavailable("DropLootInGround");
}

} // namespace game
