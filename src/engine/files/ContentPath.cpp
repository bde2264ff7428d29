/*
 * Accepts a path only when it is relative, holds no backslash, colon or NUL, and has no empty, "."
 * or ".." segment.
 */
#include "engine/files/IContentFiles.h"

namespace engine {

bool IsSafeContentPath(std::string_view path, bool allowEmpty) {
    if (path.empty())
        return allowEmpty;
    if (path.front() == '/')
        return false;
    for (char c : path) {
        if (c == '\\' || c == ':' || c == '\0')
            return false;
    }
    size_t start = 0;
    // The bound includes the size so that "a/" yields a last, empty segment and is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

} // namespace engine
