#include "game/buildings/zones/ZonePayment.h"

namespace game {

ZonePayment::ZonePayment(std::string owner, engine::SignalBus &signalBus, ICurrencyController &currencyController,
                         ICharactersController &charactersController, Rules rules)
    : _owner(std::move(owner)), _signalBus(signalBus), _currencyController(currencyController),
      _charactersController(charactersController), _rules(std::move(rules)) {}

} // namespace game
