#pragma once
// The cell parser and the comma-separated line splitter of the table library.
// Both hold no state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel {

// The kinds of value a row field may hold. `List` stands for every type the
// parser does not know: it always parses to nothing.
enum class FieldKind { Text, Int, Float, Bool, Enum, List };

// Names and numbers of one enumeration; enumerations are 32-bit.
struct EnumType {
    std::string name;
    std::vector<std::pair<std::string, int32_t>> values;

    const std::string *NameOf(int32_t value) const;
};

// A parsed cell: text, integer, float, boolean, or an enumeration's number.
struct EnumValue {
    int32_t value = 0;
    bool operator==(const EnumValue &) const = default;
};
using CellValue = std::variant<std::string, int32_t, float, bool, EnumValue>;

class Utilities {
public:
    static constexpr const char *TrueOptions[] = {"true", "yes"};
    static constexpr const char *FalseOptions[] = {"false", "no"};

    // A value of `kind`, or nothing. An absent text is std::nullopt.
    static std::optional<CellValue> Parse(std::optional<std::string_view> text, FieldKind kind,
                                          const EnumType *enumType = nullptr);

    // 0 silently for an absent or empty text; 0 and a warning for text that
    // is not a plain decimal 32-bit integer.
    static int32_t ParseInt(std::optional<std::string_view> text);
    // Commas read as decimal points; locale-free; 0 silently when unreadable.
    static float ParseFloat(std::optional<std::string_view> text);
    // "true"/"yes" in any case; everything else is false.
    static bool ParseBool(std::optional<std::string_view> text);
    // Names (any case), numbers, or comma-joined names combined.
    static std::optional<int32_t> ParseEnum(std::optional<std::string_view> text, const EnumType &type);

    // The cells of one CSV line. Quotes are dropped; inside quotes a doubled
    // quote gives one quote character.
    static std::vector<std::string> Split(std::string_view line);
};

} // namespace quorvel
