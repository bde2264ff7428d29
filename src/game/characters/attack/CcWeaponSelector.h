#pragma once
// The weapon models of a character: a swap hides the model in hand with its
// hide animation, then shows the new one with its show animation. At most
// one hide and one show wait at a time; a new one replaces the earlier.

#include "game/characters/attack/WeaponSelectorBase.h"

#include "engine/kernel/Scheduler.h"
#include "engine/scene/ObjectRef.h"

#include <functional>
#include <string>

namespace game {

class CharacterView;

class CcWeaponSelector : public WeaponSelectorBase {
public:
    ~CcWeaponSelector() override;

    bool AutohideAfterAttack() const { return autohideAfterAttack; }
    float DurationAutohideAfterAttack() const { return durationAutohideAfterAttack; }
    CharacterView *Character() const { return _characterView.Get(); }

    // Shows the weapon for the id, hiding the one in hand first; `completeShow`
    // runs when it is shown (at once when it already is, never when the id
    // has no model).
    void SetWeaponModel(const std::string &id, std::function<void()> completeShow);
    // Plays the hide of the model in hand, then puts it away.
    void HideActiveWeapon(std::function<void()> complete);
    // Puts the model in hand and plays its show.
    void ShowWeapon(WeaponView &weapon, std::function<void()> complete);
    // The model's attack trigger on the holder's animator and on the model's.
    void PlayAttackAnimation();
    // Hide or show steps still waiting.
    bool HasPendingHide() const { return _hideActiveWeaponTween.IsActive(); }
    bool HasPendingShow() const { return _showActiveWeaponTween.IsActive(); }

    bool autohideAfterAttack = true;
    float durationAutohideAfterAttack = 2.0f; // game seconds

protected:
    void Init() override;
    void OnDestroy() override;

private:
    // `step` after `delay` game seconds; at once without a scheduler.
    engine::CallHandle After(float delay, std::function<void()> step);

    engine::ObjectRef<CharacterView> _characterView;
    engine::CallHandle _hideActiveWeaponTween;
    engine::CallHandle _showActiveWeaponTween;
};

} // namespace game
