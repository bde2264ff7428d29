/*
 * Turns cell text into typed values and cuts CSV lines into cells. Parse hands a text to the
 * parser for its field kind and wraps the result in the matching alternative of CellValue. Whole
 * numbers and the numeric parts of enumerations both go through ReadDecimal and so share its
 * limits. The parsers differ on unreadable input: numbers and booleans fall back to 0 or false,
 * while enumerations give nothing.
 */
#include "game/config/quorvel/Utilities.h"

#include "engine/kernel/InvariantText.h"
#include "engine/kernel/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace quorvel {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Returns a view into the caller's text, which must stay alive while the result is used.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A plain decimal 32-bit integer with an optional sign; nothing else.
std::optional<int32_t> ReadDecimal(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only digits may follow the sign, so "- 5", "+-5" and "1.5" are refused, as is a lone sign.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // Allows one more than INT32_MAX so that "-2147483648" gets through to the negation.
        // Stopping here also keeps very long digit strings from overflowing the 64-bit value.
        if (value > int64_t{INT32_MAX} + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Refuses 2147483648 without a minus sign, which the loop let pass.
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

// Returns the first name with exactly this number, or null. A combination of flags has a name only
// if it is listed itself. The pointer refers into `values`.
const std::string *EnumType::NameOf(int32_t value) const {
    for (const auto &[name, number] : values) {
        if (number == value)
            return &name;
    }
    return nullptr;
}

// Nothing means that the caller should leave the field alone. Int, Float and Bool always give a
// value, even for absent text, so an unreadable cell of these kinds replaces the field's default.
std::optional<CellValue> Utilities::Parse(std::optional<std::string_view> text, FieldKind kind,
                                          const EnumType *enumType) {
    switch (kind) {
    case FieldKind::Text:
        if (!text)
            return std::nullopt;
        return CellValue(std::string(*text));
    case FieldKind::Int:
        return CellValue(ParseInt(text));
    case FieldKind::Float:
        return CellValue(ParseFloat(text));
    case FieldKind::Bool:
        return CellValue(ParseBool(text));
    case FieldKind::Enum: {
        if (enumType == nullptr)
            return std::nullopt;
        auto value = ParseEnum(text, *enumType);
        if (!value)
            return std::nullopt;
        return CellValue(EnumValue{*value});
    }
    case FieldKind::List:
        return std::nullopt;
    }
    return std::nullopt;
}

int32_t Utilities::ParseInt(std::optional<std::string_view> text) {
    if (!text || text->empty())
        return 0;
    // Text of spaces only is not empty, so it gets past the check above and ends in the warning.
    if (auto value = ReadDecimal(*text))
        return *value;
    engine::Log::Warning("Utilities", "Error at parsing '" + std::string(*text) + "' to Integer");
    return 0;
}

float Utilities::ParseFloat(std::optional<std::string_view> text) {
    if (!text)
        return 0.0f;
    std::string dotted(Trim(*text));
    // "1,5" reads as 1.5, but "1.234,5" becomes "1.234.5", which from_chars does not read to its
    // end, so the result is 0.
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    std::string_view body(dotted);
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        // The sign is taken off by hand because from_chars does not accept a leading "+".
        body.remove_prefix(1);
    }
    // from_chars would accept "inf" and "nan"; a cell holds digits only.
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
        return 0.0f;
    float value = 0.0f;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // Refuses trailing characters as well as values out of range: "12kg" and "1e40" both give 0.
    if (error != std::errc() || end != body.data() + body.size())
        return 0.0f;
    return negative ? -value : value;
}

bool Utilities::ParseBool(std::optional<std::string_view> text) {
    if (!text)
        return false;
    for (const char *option : TrueOptions) {
        if (engine::EqualsIgnoreCaseAscii(*text, option))
            return true;
    }
    return false;
}

std::optional<int32_t> Utilities::ParseEnum(std::optional<std::string_view> text, const EnumType &type) {
    if (!text)
        return std::nullopt;
    std::string_view rest = Trim(*text);
    if (rest.empty())
        return std::nullopt;
    // Parts are joined bit by bit, unsigned. With Fire = 1 and Ice = 4, "Fire, ice" gives 1 | 4 =
    // 5.
    uint32_t combined = 0;
    while (true) {
        size_t comma = rest.find(',');
        std::string_view part = Trim(rest.substr(0, comma));
        // An empty part refuses the whole text, so "Fire," gives nothing rather than Fire alone.
        if (part.empty())
            return std::nullopt;
        // Numbers are tried before names and need not be listed in the type.
        std::optional<int32_t> value = ReadDecimal(part);
        if (!value) {
            auto found = std::find_if(type.values.begin(), type.values.end(), [&](const auto &entry) {
                return engine::EqualsIgnoreCaseAscii(entry.first, part);
            });
            if (found == type.values.end())
                return std::nullopt;
            value = found->second;
        }
        combined |= static_cast<uint32_t>(*value);
        if (comma == std::string_view::npos)
            break;
        rest = rest.substr(comma + 1);
    }
    return static_cast<int32_t>(combined);
}

// Gives at least one cell: an empty line yields one empty cell and "a," yields two. The line
// a,"b,""c""",d yields a, then b,"c" and then d.
std::vector<std::string> Utilities::Split(std::string_view line) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            // A doubled quote counts only inside quotes. Outside them, two quotes open and close
            // an empty stretch and add nothing.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            cells.push_back(std::move(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no comma after it, so it is added here; if a quote was left open, it holds
    // the rest of the line, commas included.
    cells.push_back(std::move(cell));
    return cells;
}

} // namespace quorvel
