#pragma once
// The weapon models a unit or a building holds: one row per weapon, each
// model made on first use under the row's mount point and reused after.

#include "game/characters/attack/WeaponView.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/ObjectRef.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Scope;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

// One weapon a selector can show, as the scene sets it.
struct WeaponSelectorData {
    const game::WeaponData *weaponData = nullptr;
    engine::ObjectRef<engine::Transform> root; // the mount point of the model
    bool isDefaultWeapon = false;
};

class WeaponSelectorBase : public ObjectComponent {
public:
    // The rows, for the selectors' own registrations.
    static void RegisterRowType(engine::TypeRegistry &registry);

    void Construct(engine::Scope &container);
    void Inject(engine::Scope &container) override { Construct(container); }

    // The row marked default, else the first row, else none.
    const WeaponSelectorData *GetDefaultWeapon() const;
    // The first row whose weapon asset is named `id`, else none.
    const WeaponSelectorData *GetWeaponSelectorDataById(const std::string &id) const;
    // Shows the default row's model, made when needed.
    void SetDefaultWeapon();
    // The model for the id, made on first use and shown; none (logged) for an unknown id.
    WeaponView *GetOrCreateWeaponViewById(const std::string &id);

    // The model in hand, or none.
    WeaponView *CurrentWeapon() const { return _currentWeapon.Get(); }

    std::vector<WeaponSelectorData> weaponSelectorData;

protected:
    WeaponView *CreateWeaponView(const WeaponSelectorData &row);

    engine::ObjectRef<WeaponView> _currentWeapon;
    std::map<std::string, engine::ObjectRef<WeaponView>> _instantiateWeapons;
    engine::Scope *_diContainer = nullptr;
};

} // namespace game
