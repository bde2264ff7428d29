#pragma once
// A list of authored feedback steps played together by PlayFeedbacks(): a
// punch of a transform's scale, a screen fade, a camera shake, and pauses.
// Steps start where the pauses before them end, so
//
//     [punch, pause 0.2, shake]
//
// punches at once and shakes 0.2 s later while the punch goes on. The play
// is tied to the player's object; copies of the object play alike (their
// steps keep pointing at the originals' targets outside the copy).

#include "engine/camera/ScreenFader.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Transform;
class TweenRunner;
class TypeRegistry;

enum class FeedbackKind { PunchScale, Fade, CameraShake, Pause };

// One step; each kind reads the fields named for it, plus `duration`.
struct FeedbackStep {
    FeedbackKind kind = FeedbackKind::PunchScale;
    float duration = 0.2f;
    // PunchScale: the punch added to the target's local scale at the peak.
    ObjectRef<Transform> target;
    glm::vec3 punch{0.2f};
    int vibrato = 10;
    float elasticity = 1.0f;
    // Fade: the fader's alpha from..to in this colour; no fader: the scene's first.
    ObjectRef<ScreenFader> fader;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    float fromAlpha = 0.0f;
    float toAlpha = 1.0f;
    // CameraShake of the main camera's rig.
    float amplitude = 0.3f;
    float frequency = 12.0f;
};

class FeedbackPlayer final : public Component {
public:
    // Starts every step; a play still running ends first, its values landing
    // where they would end.
    void PlayFeedbacks();
    // Ends the play with every value at its end.
    void StopFeedbacks();
    bool IsPlaying() const { return _play.IsActive(); }
    // From the first step to the end of the last, pauses included.
    float TotalDuration() const;

    const std::vector<FeedbackStep> &Steps() const { return _steps; }
    void AddStep(const FeedbackStep &step) { _steps.push_back(step); }
    // The runner the steps tween on; TweenRunner::Main() unless set.
    void SetTweenRunner(TweenRunner &runner) { _runner = &runner; }

    static void Register(TypeRegistry &registry);

private:
    TweenRunner &Runner() const;
    void AddPunch(Sequence &play, const FeedbackStep &step, float at);
    void AddFade(Sequence &play, const FeedbackStep &step, float at);
    void AddShake(Sequence &play, const FeedbackStep &step, float at);
    ScreenFader *FindFader(const FeedbackStep &step) const;

    std::vector<FeedbackStep> _steps;
    TweenRunner *_runner = nullptr;
    Sequence _play;
};

} // namespace engine
