#pragma once
// The level's save service as its users see it: read access to the saved
// game, save requests, the profile reset and the level's apply. Slots in
// their fixed order.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

#include <functional>
#include <memory>

namespace game {

struct GameDataVo;
struct NoAdsOfferVo;

class IGameDataController {
public:
    virtual ~IGameDataController() = default;

    // The one in-memory saved game.
    virtual std::shared_ptr<GameDataVo> CurrentGameData() const = 0;
    // Forwards to the load service.
    virtual void LoadLocalData(std::function<void(bool)> result = {}) = 0;
    // Published after a profile reset.
    virtual engine::Observable<engine::Unit> OnReset() const = 0;
    // A save request, the same as SignalSaveGame.
    virtual void Save() = 0;
    virtual void Reset() = 0;
    // Hands the saved game to the level's receivers.
    virtual void ApplyGameData() = 0;
    // Stamps the saved game as before a write and returns its no-ads offer.
    virtual std::shared_ptr<NoAdsOfferVo> GetNoAdsOffer() = 0;
    // Stamps the saved game and returns it.
    virtual std::shared_ptr<GameDataVo> GetActualGameDataForSave() = 0;
    // Writes the saved game now and waits for the disk: true only when the
    // file was written (false while writes are blocked). A store that
    // cannot write says false.
    virtual bool WriteNow() { return false; }
};

} // namespace game
