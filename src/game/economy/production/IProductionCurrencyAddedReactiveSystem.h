#pragma once
// What carriers ask of the converter system: unloading their stack into a
// converter's inputs.

namespace game {

class CharacterView;
class OcResourceConverter;

class IProductionCurrencyAddedReactiveSystem {
public:
    virtual ~IProductionCurrencyAddedReactiveSystem() = default;

    // Unloads what the carrier holds of the converter's inputs, as far as the
    // input counters have room.
    virtual void DropFromStack(OcResourceConverter &converter, CharacterView &carrier) = 0;
};

} // namespace game
