#pragma once
// Composite formatting of texts: "{0}", "{1}", ... take the arguments in
// order, "{0,5}" and "{0,-5}" pad to a width (right- or left-aligned), a
// ":format" part is accepted and, the arguments being texts, ignored;
// "{{" and "}}" stand for single braces.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Thrown for a placeholder without its argument or a malformed pattern.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string CompositeFormat(std::string_view pattern, const std::vector<std::string> &args);

} // namespace game
