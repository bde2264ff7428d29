/*
 * Builds matchers from component indices, tests entities against them and prints them. Each
 * builder merges its input into one part as a sorted list without duplicates, then rebuilds the
 * combined index list. Because the parts are sorted, matchers built from the same indices in a
 * different order compare equal. Component names travel along only for printing and play no part
 * in matching or equality.
 */
#include "engine/ecs/Matcher.h"

#include "engine/ecs/Entity.h"

#include <algorithm>

namespace engine {

// Sorting has to come first, since std::unique drops only neighbouring duplicates: merging {5, 2}
// into {2, 3} gives 2, 2, 3, 5 and then 2, 3, 5.
void Matcher::Merge(std::vector<int> &into, std::initializer_list<int> indices) {
    into.insert(into.end(), indices.begin(), indices.end());
    std::sort(into.begin(), into.end());
    into.erase(std::unique(into.begin(), into.end()), into.end());
}

// Takes the combined indices of each matcher, whichever part they came from. AllOf over a matcher
// made as AllOf({1}).NoneOf({3}) therefore requires both 1 and 3; the exclusion is not carried
// over.
void Matcher::Merge(std::vector<int> &into, std::initializer_list<Matcher> matchers) {
    for (const Matcher &matcher : matchers)
        into.insert(into.end(), matcher._indices.begin(), matcher._indices.end());
    std::sort(into.begin(), into.end());
    into.erase(std::unique(into.begin(), into.end()), into.end());
}

// Must follow each change to a part, or Indices() would miss components. An index named in two
// parts appears once.
void Matcher::Refresh() {
    _indices.clear();
    _indices.insert(_indices.end(), _allOf.begin(), _allOf.end());
    _indices.insert(_indices.end(), _anyOf.begin(), _anyOf.end());
    _indices.insert(_indices.end(), _noneOf.begin(), _noneOf.end());
    std::sort(_indices.begin(), _indices.end());
    _indices.erase(std::unique(_indices.begin(), _indices.end()), _indices.end());
}

// The first names found win, and names already set on this matcher are kept.
void Matcher::TakeNames(std::initializer_list<Matcher> matchers) {
    for (const Matcher &matcher : matchers) {
        if (_componentNames == nullptr)
            _componentNames = matcher._componentNames;
    }
}

Matcher Matcher::AllOf(std::initializer_list<int> indices) {
    Matcher matcher;
    Merge(matcher._allOf, indices);
    matcher.Refresh();
    return matcher;
}

Matcher Matcher::AllOf(std::initializer_list<Matcher> matchers) {
    Matcher matcher;
    Merge(matcher._allOf, matchers);
    matcher.TakeNames(matchers);
    matcher.Refresh();
    return matcher;
}

Matcher Matcher::AnyOf(std::initializer_list<int> indices) {
    Matcher matcher;
    Merge(matcher._anyOf, indices);
    matcher.Refresh();
    return matcher;
}

Matcher Matcher::AnyOf(std::initializer_list<Matcher> matchers) {
    Matcher matcher;
    Merge(matcher._anyOf, matchers);
    matcher.TakeNames(matchers);
    matcher.Refresh();
    return matcher;
}

Matcher &Matcher::AnyOfAlso(std::initializer_list<int> indices) {
    Merge(_anyOf, indices);
    Refresh();
    return *this;
}

Matcher &Matcher::NoneOf(std::initializer_list<int> indices) {
    Merge(_noneOf, indices);
    Refresh();
    return *this;
}

Matcher &Matcher::NoneOf(std::initializer_list<Matcher> matchers) {
    Merge(_noneOf, matchers);
    TakeNames(matchers);
    Refresh();
    return *this;
}

// An empty part sets no condition, so a default matcher accepts every entity. With AllOf({1,
// 2}).NoneOf({3}), an entity holding 1 and 2 passes until it gains 3.
bool Matcher::Matches(const Entity &entity) const {
    if (!_allOf.empty() && !entity.HasComponents(_allOf))
        return false;
    if (!_anyOf.empty() && !entity.HasAnyComponent(_anyOf))
        return false;
    if (!_noneOf.empty() && entity.HasAnyComponent(_noneOf))
        return false;
    return true;
}

std::string Matcher::ToString() const {
    auto part = [this](const char *label, const std::vector<int> &indices) {
        std::string text(label);
        text.push_back('(');
        for (size_t i = 0; i < indices.size(); ++i) {
            if (i > 0)
                text += ", ";
            int index = indices[i];
            // An index beyond the names prints as a number; so does a negative one, because the
            // cast turns it into a huge value.
            if (_componentNames != nullptr && static_cast<size_t>(index) < _componentNames->size()) {
                text += (*_componentNames)[static_cast<size_t>(index)];
            } else {
                text += std::to_string(index);
            }
        }
        text.push_back(')');
        return text;
    };
    std::string text;
    auto append = [&text](const std::string &piece) {
        // The dot goes only between parts, so a matcher with just NoneOf prints without a leading
        // dot.
        if (!text.empty())
            text.push_back('.');
        text.append(piece);
    };
    if (!_allOf.empty())
        append(part("AllOf", _allOf));
    if (!_anyOf.empty())
        append(part("AnyOf", _anyOf));
    if (!_noneOf.empty())
        append(part("NoneOf", _noneOf));
    return text;
}

} // namespace engine
