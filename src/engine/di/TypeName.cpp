/*
 * Builds short type names for logs in two steps: the compiler's name is demangled, then qualifiers
 * are cut while template brackets and commas stay.
 */
#include "engine/di/TypeName.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace engine {
namespace {

std::string Demangle(const char *name) {
    int status = 0;
    // The demangler returns a malloc buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void *)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

bool IsNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

constexpr std::string_view kAnonymous = "(anonymous namespace)";

// Drops every "qualifier::" so only the innermost names remain.
std::string StripQualifiers(const std::string &name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // With "a::F<b::G>", the first "::" erases "a" and the second erases "b" back to '<',
        // leaving "F<G>".
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            // The loop below would stop at the closing parenthesis, so this qualifier is cut
            // whole.
            if (std::string_view(out).ends_with(kAnonymous))
                out.resize(out.size() - kAnonymous.size());
            while (!out.empty() && IsNamePart(out.back()))
                out.pop_back();
            ++i;
            continue;
        }
        out += name[i];
    }
    return out;
}

} // namespace

std::string ShortTypeName(const std::type_info &type) {
    return StripQualifiers(Demangle(type.name()));
}

} // namespace engine
