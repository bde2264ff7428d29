#pragma once
// Misuse of the entity world (reading a missing component, adding one twice,
// touching a destroyed entity) is a programmer mistake raised as this error.

#include <stdexcept>

namespace engine {

class EcsError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace engine
