#pragma once
// What the tutorial graph needs of a step: the steps it waits for, and its start.

#include <vector>

namespace game {

class TutorialStep;

class ITutorialStep {
public:
    virtual ~ITutorialStep() = default;

    virtual const std::vector<TutorialStep *> &RequiredSteps() const = 0;
    virtual void Activate() = 0;
};

} // namespace game
