/*
 * Turns a list of feedback steps into one tween sequence and plays it. A running time, moved
 * forward only by pauses, gives each step its start, so the steps between two pauses run side by
 * side. Punches and fades become tweens inside the sequence, while a shake is only a callback that
 * hands its values to the camera rig, which then runs it by itself. The sequence is padded to the
 * full length of the list, and the handle kept in _play is what stopping and IsPlaying() work on.
 */
#include "engine/camera/FeedbackPlayer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>

namespace engine {

TweenRunner &FeedbackPlayer::Runner() const {
    return _runner != nullptr ? *_runner : TweenRunner::Main();
}

// Walks the list as PlayFeedbacks does, with `at` as the start of the next step and `end` as the
// latest finish so far. For a punch of 0.2, a pause of 0.2 and a shake of 0.5 the shake starts at
// 0.2 and the result is 0.7. Negative durations count as 0, and an empty list gives 0.
float FeedbackPlayer::TotalDuration() const {
    float at = 0.0f;
    float end = 0.0f;
    for (const FeedbackStep &step : _steps) {
        float duration = std::max(step.duration, 0.0f);
        if (step.kind == FeedbackKind::Pause)
            at += duration;
        end = std::max(end, at + (step.kind == FeedbackKind::Pause ? 0.0f : duration));
    }
    // A closing pause moves only the start time: a punch of 0.2 and then a pause of 0.5 last 0.5.
    return std::max(end, at);
}

void FeedbackPlayer::PlayFeedbacks() {
    // Ends the old play before the new tweens are made, so they start from settled values. It
    // comes before the empty check, so playing an empty list still stops what was running.
    StopFeedbacks();
    if (_steps.empty())
        return;
    TweenRunner &runner = Runner();
    Sequence play = runner.NewSequence();
    float at = 0.0f;
    for (const FeedbackStep &step : _steps) {
        switch (step.kind) {
        case FeedbackKind::Pause:
            at += std::max(step.duration, 0.0f);
            break;
        case FeedbackKind::PunchScale:
            AddPunch(play, step, at);
            break;
        case FeedbackKind::Fade:
            AddFade(play, step, at);
            break;
        case FeedbackKind::CameraShake:
            AddShake(play, step, at);
            break;
        }
    }
    // Trailing pauses and shakes (which run in the rig) still count as playing.
    float length = TotalDuration();
    // With a punch of 0.2 and a pause of 0.5 the tweens fill 0.2 s, so 0.3 s of empty time are
    // appended.
    if (play.Duration(false) < length)
        play.AppendInterval(length - play.Duration(false));
    TieTo(play, GameObject());
    _play = play;
}

void FeedbackPlayer::StopFeedbacks() {
    if (_play.IsActive())
        _play.Kill(true);
    _play = Sequence();
}

void FeedbackPlayer::AddPunch(Sequence &play, const FeedbackStep &step, float at) {
    Transform *target = step.target.Get();
    // Only this step is dropped. The others keep their start times, since those depend on pauses
    // alone, and TotalDuration() still counts the dropped step.
    if (target == nullptr) {
        Log::WarningF("FeedbackPlayer", "{0}: a punch scale step has no target", Name());
        return;
    }
    play.Insert(at, PunchScale(Runner(), *target, step.punch, step.duration, step.vibrato, step.elasticity));
}

// The step's own fader wins; otherwise the manager is searched, and the result is null when the
// object has no manager or the search finds nothing.
ScreenFader *FeedbackPlayer::FindFader(const FeedbackStep &step) const {
    if (ScreenFader *fader = step.fader.Get())
        return fader;
    SceneManager *manager = GameObject().Manager();
    return manager != nullptr ? manager->FindObjectOfType<ScreenFader>() : nullptr;
}

void FeedbackPlayer::AddFade(Sequence &play, const FeedbackStep &step, float at) {
    ScreenFader *found = FindFader(step);
    if (found == nullptr) {
        Log::WarningF("FeedbackPlayer", "{0}: a fade step has no screen fader", Name());
        return;
    }
    ObjectRef<ScreenFader> fader(found);
    Color color = step.color;
    // The handle is resolved at every update, so a fader destroyed during the fade is skipped. The
    // colour is set together with the alpha, which leaves the fader's old colour in place until
    // this step begins.
    Tween fade = Runner().FromTo<float>(step.fromAlpha, step.toAlpha, step.duration, [fader, color](float alpha) {
        if (ScreenFader *target = fader.Get()) {
            target->SetColor(color);
            target->SetAlpha(alpha);
        }
    });
    // Alpha moves evenly: from 0 to 1 over 0.2 s it is 0.5 after 0.1 s.
    fade.SetEase(Ease::Linear);
    play.Insert(at, fade);
}

void FeedbackPlayer::AddShake(Sequence &play, const FeedbackStep &step, float at) {
    ObjectRef<FeedbackPlayer> self(this);
    // The values are copied now, but the rig is looked up when the callback fires, so the shake
    // goes to the camera that is main at that moment. A null at one link of the chain passes down
    // to `rig` and ends in the warning.
    play.InsertCallback(at, [self, amplitude = step.amplitude, frequency = step.frequency, duration = step.duration] {
        FeedbackPlayer *player = self.Get();
        SceneManager *manager = player != nullptr ? player->GameObject().Manager() : nullptr;
        Camera *camera = manager != nullptr ? Camera::Main(*manager) : nullptr;
        CameraRig *rig = camera != nullptr ? camera->GetComponent<CameraRig>() : nullptr;
        if (rig == nullptr) {
            Log::Warning("FeedbackPlayer", "a camera shake step found no main camera with a rig");
            return;
        }
        rig->AddShake(amplitude, frequency, duration);
    });
}

void FeedbackPlayer::Register(TypeRegistry &registry) {
    registry.Enum<FeedbackKind>("FeedbackKind", {{"PunchScale", FeedbackKind::PunchScale},
                                                 {"Fade", FeedbackKind::Fade},
                                                 {"CameraShake", FeedbackKind::CameraShake},
                                                 {"Pause", FeedbackKind::Pause}});
    registry.Type<FeedbackStep>("FeedbackStep")
        .Field("kind", &FeedbackStep::kind)
        .Field("duration", &FeedbackStep::duration)
        .Field("target", &FeedbackStep::target)
        .Field("punch", &FeedbackStep::punch)
        .Field("vibrato", &FeedbackStep::vibrato)
        .Field("elasticity", &FeedbackStep::elasticity)
        .Field("fader", &FeedbackStep::fader)
        .Field("color", &FeedbackStep::color)
        .Field("fromAlpha", &FeedbackStep::fromAlpha)
        .Field("toAlpha", &FeedbackStep::toAlpha)
        .Field("amplitude", &FeedbackStep::amplitude)
        .Field("frequency", &FeedbackStep::frequency);
    registry.Type<FeedbackPlayer>("FeedbackPlayer").Field("steps", &FeedbackPlayer::_steps);
}

} // namespace engine
