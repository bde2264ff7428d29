/*
 * Wraps the JSON library in small helpers and keeps the pointer that says where reading has got
 * to. Each Step appends to that pointer and cuts it back on destruction, so Error must be called
 * while the step of the faulty value is alive.
 */
#include "engine/scene/FieldContext.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace content {

bool IsNull(const Json &json) {
    return json.is_null();
}
bool IsArray(const Json &json) {
    return json.is_array();
}
bool IsObject(const Json &json) {
    return json.is_object();
}
size_t Size(const Json &json) {
    // The library reports size 1 for a number or text, hence the check that gives 0 instead.
    return json.is_array() || json.is_object() ? json.size() : 0;
}
const Json &At(const Json &json, size_t index) {
    return json.at(index);
}

const Json *Member(const Json &json, std::string_view key) {
    if (!json.is_object())
        return nullptr;
    auto it = json.find(key);
    // Points into `json`, so it is valid only as long as that member exists.
    return it == json.end() ? nullptr : &*it;
}

std::vector<std::string> Keys(const Json &json) {
    std::vector<std::string> keys;
    if (!json.is_object())
        return keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

bool GetString(const Json &json, std::string &out) {
    if (!json.is_string())
        return false;
    out = json.get<std::string>();
    return true;
}

std::string Describe(const Json &json) {
    constexpr size_t kMax = 60;
    // With the replace handler, invalid UTF-8 is substituted; the default handler would throw
    // while a message is being built.
    std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kMax)
        text = text.substr(0, kMax) + "...";
    return text;
}

std::string PointerStep(std::string_view key) {
    std::string step;
    // "a/b~c" becomes "a~1b~0c", so a slash in a key cannot pass for a new step.
    for (char c : key) {
        if (c == '~')
            step += "~0";
        else if (c == '/')
            step += "~1";
        else
            step += c;
    }
    return step;
}

} // namespace content

FieldContext::FieldContext(const TypeRegistry &registry, ContentReport &report, std::string file, bool allowObjectRefs)
    : _registry(registry), _report(report), _file(std::move(file)), _allowObjectRefs(allowObjectRefs) {}

void FieldContext::Error(std::string message) {
    _report.Add(_file, _pointer, std::move(message));
}

FieldContext::Step::Step(FieldContext &context, std::string_view step)
    : _context(context), _length(context._pointer.size()) {
    _context._pointer += '/';
    _context._pointer += step;
}

// Restoring a saved length requires nested steps to end in reverse order, as scoped locals do.
FieldContext::Step::~Step() {
    _context._pointer.resize(_length);
}

} // namespace engine
