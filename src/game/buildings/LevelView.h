#pragma once
// Placeholder: a look with numbered levels. The buildings' owner replaces it.

#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace game {

class LevelView : public engine::Component {
public:
    virtual int32_t LevelsCount() const { return 0; }
    virtual void SetLevel(int32_t level) { (void)level; }
    virtual int32_t Level() const { return 0; }
    virtual void SetAnimationTrigger(const std::string &name) { (void)name; }
};

} // namespace game
