#pragma once
// A sound emitter on a scene object: one clip played from its start with
// `Play`, plus any number of layered one-shots. It plays only while active
// and enabled; disabling or destroying it stops everything it started.
// Its service comes from injection (`Construct`) or, for objects made from
// content and their copies, the process default the composition root sets.

#include "engine/audio/IAudioService.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class AudioClip;
class TypeRegistry;

class AudioSource final : public Component {
public:
    void Construct(IAudioService &service) { _service = &service; }
    // The service sources use when none was injected; nullptr for none.
    static void SetDefaultService(IAudioService *service);

    // Settings
    const AudioClip *Clip() const { return _clip; }
    // Takes effect at the next Play.
    void SetClip(const AudioClip *clip) { _clip = clip; }
    bool Loop() const { return _loop; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    float Volume() const;
    // Clamped to 0..1; applies to what is playing too.
    void SetVolume(float volume);

    // Playback
    // Starts the clip from its beginning, ending its previous Play.
    void Play();
    // Plays `clip` once over whatever is playing.
    void PlayOneShot(const AudioClip &clip, float volumeScale = 1.0f);
    // Ends the clip and every one-shot.
    void Stop();
    // True while the clip or any one-shot plays.
    bool IsPlaying() const;

    static void RegisterType(TypeRegistry &registry);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        AudioVoice voice;
        float scale;
    };

    IAudioService *Service() const;
    bool CanPlay(const char *call) const;
    void PruneOneShots();

    const AudioClip *_clip = nullptr;
    bool _loop = false;
    float _volume = 1.0f;
    IAudioService *_service = nullptr;
    AudioVoice _voice;
    std::vector<OneShot> _oneShots;
};

} // namespace engine
