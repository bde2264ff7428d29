#pragma once
// The registry of views whose texts are written from their keys, in the
// current language and again on every language change.

namespace game {

class UiView;

class ILocalizationSetter {
public:
    virtual ~ILocalizationSetter() = default;

    // Views that live for the whole run.
    virtual void InitLocalizableProject(UiView *view) = 0;
    // Views of the current scene; the list empties when a scene unloads.
    virtual void InitLocalizable(UiView *view) = 0;
    // Out of every list that holds it.
    virtual void Remove(UiView *view) = 0;
    // Empties the scene list.
    virtual void Clear() = 0;
};

} // namespace game
