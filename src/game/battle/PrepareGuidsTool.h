#pragma once
// The offline guid authoring of a hand-written level scene file: reads the
// scene with the game's content registrations, applies the level's guid
// authoring step (or its removal) and writes back only the MapGuid entries
// that changed, leaving every other member, its order and its value as it was.
// A guid of another form is kept (saves may use it) and logged.

#include <string>

namespace engine {
class Resources;
}

namespace game {

class PrepareGuidsTool {
public:
    // False, logged with the path, when the file cannot be read, parsed or
    // written, or holds a content problem; such a file is left untouched.
    // `resources` gives the registrations and the templates scenes name.
    static bool Run(const std::string &path, bool remove, engine::Resources &resources);
};

} // namespace game
