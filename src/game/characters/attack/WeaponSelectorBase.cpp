/*
 * Keeps the weapon models of one holder. An id is looked up among the content rows, and its model
 * is made on first use, cached under the id and merely switched on after that. A new model gets
 * its own clone of the weapon definition, whose attack settings are injected from the container.
 * Construct therefore has to come before the first model is made, or those settings go without
 * their services. Hiding the previous model is left to the caller.
 */
#include "game/characters/attack/WeaponSelectorBase.h"

#include "game/characters/AnimationHelper.h"
#include "game/characters/attack/WeaponData.h"
#include "game/characters/attack/WeaponView.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/audio/AudioSource.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

std::string WithoutCloneSuffix(std::string name) {
    // Repeated suffixes are removed too: "Bow(Clone)(Clone)" becomes "Bow".
    for (size_t at = name.find(kCloneSuffix); at != std::string::npos; at = name.find(kCloneSuffix))
        name.erase(at, kCloneSuffix.size());
    return name;
}

} // namespace

void WeaponSelectorBase::RegisterRowType(engine::TypeRegistry &registry) {
    registry.Type<WeaponSelectorData>("WeaponSelectorData")
        .Field("weaponData", &WeaponSelectorData::weaponData)
        .Field("root", &WeaponSelectorData::root)
        .Field("isDefaultWeapon", &WeaponSelectorData::isDefaultWeapon);
}

void WeaponSelectorBase::Construct(engine::Scope &container) {
    // Only the address is kept, so the container has to outlive the making of models.
    _diContainer = &container;
}

const WeaponSelectorData *WeaponSelectorBase::GetDefaultWeapon() const {
    // The first flagged row wins. If none is flagged the first row serves as the default, and only
    // an empty list gives null.
    for (const WeaponSelectorData &row : weaponSelectorData) {
        if (row.isDefaultWeapon)
            return &row;
    }
    return weaponSelectorData.empty() ? nullptr : &weaponSelectorData.front();
}

const WeaponSelectorData *WeaponSelectorBase::GetWeaponSelectorDataById(const std::string &id) const {
    for (const WeaponSelectorData &row : weaponSelectorData) {
        // Rows without a definition are passed over, and CreateWeaponView relies on that when it
        // dereferences weaponData.
        if (row.weaponData != nullptr && row.weaponData->Name() == id)
            return &row;
    }
    return nullptr;
}

void WeaponSelectorBase::SetDefaultWeapon() {
    const WeaponSelectorData *row = GetDefaultWeapon();
    if (row == nullptr) {
        engine::Log::Error("OcWeaponSelector",
                           "OcWeaponSelector error default weapon not found " + GameObject().Name());
        return;
    }
    if (row->weaponData == nullptr) {
        engine::Log::Error("OcWeaponSelector",
                           "the default weapon row of " + GameObject().Name() + " names no weapon definition");
        return;
    }
    _currentWeapon = GetOrCreateWeaponViewById(row->weaponData->Name());
}

WeaponView *WeaponSelectorBase::GetOrCreateWeaponViewById(const std::string &id) {
    auto found = _instantiateWeapons.find(id);
    // A cached model may have been destroyed since. Its entry must be erased, because emplace
    // below would not replace an existing key.
    if (found != _instantiateWeapons.end() && !found->second) {
        _instantiateWeapons.erase(found);
        found = _instantiateWeapons.end();
    }
    if (found == _instantiateWeapons.end()) {
        const WeaponSelectorData *row = GetWeaponSelectorDataById(id);
        if (row == nullptr) {
            engine::Log::Error("CcWeaponSelector", "ShowWeapon error not set weapon data id = " + id + ";");
            return nullptr;
        }
        WeaponView *made = CreateWeaponView(*row);
        // A failed attempt is not cached, so the next request for the id tries again.
        if (made == nullptr)
            return nullptr;
        found = _instantiateWeapons.emplace(id, made).first;
        // Animation events of the holder reach the new model's anchors.
        if (auto *helper = GameObject().GetComponentInChildren<AnimationHelper>(true))
            helper->UpdateCacheTransformByName();
    }
    WeaponView *model = found->second.Get();
    // A cached model may have been hidden by an earlier swap, so it is switched on at each
    // request.
    model->GameObject().SetActive(true);
    return model;
}

WeaponView *WeaponSelectorBase::CreateWeaponView(const WeaponSelectorData &row) {
    engine::SceneManager *scenes = GameObject().Manager();
    if (scenes == nullptr)
        return nullptr;
    const game::WeaponData &asset = *row.weaponData;
    engine::Transform *root = row.root.Get();
    engine::SceneObject *object = nullptr;
    if (asset.weaponView != nullptr) {
        object = scenes->Instantiate(*asset.weaponView, root);
    } else {
        object = &scenes->CreateObject(asset.Name());
        object->GetTransform().SetParent(root, false);
        object->AddComponent<WeaponView>();
    }
    if (object == nullptr)
        return nullptr;
    auto *model = object->GetComponent<WeaponView>();
    if (model == nullptr) {
        engine::Log::Warning("CcWeaponSelector", "the model of " + asset.Name() + " has no WeaponView; one is added");
        model = &object->AddComponent<WeaponView>();
    }
    for (engine::AudioSource *source : object->GetComponentsInChildren<engine::AudioSource>(true))
        source->SetEnabled(false);
    // The template's own placement is dropped, so that the model sits exactly on its root. The
    // quaternion takes w first, which makes this one the identity.
    engine::Transform &transform = object->GetTransform();
    transform.SetLocalScale(glm::vec3(1.0f));
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    std::unique_ptr<game::WeaponData> copy = scenes->GetResources().Registry().Clone(asset);
    if (copy != nullptr) {
        // The name doubles as the weapon's id, so a clone suffix left on it would keep it from
        // matching the id in the rows.
        copy->SetIdentity(copy->Path(), WithoutCloneSuffix(copy->Name()));
        // Injection has to happen before the copy is moved into the model, since the pointer is
        // empty afterwards.
        if (copy->AttackSettings() != nullptr && _diContainer != nullptr)
            copy->AttackSettings()->Inject(*_diContainer);
    }
    model->SetData(std::move(copy));
    return model;
}

} // namespace game
