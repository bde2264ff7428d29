/*
 * Converts rows between their described fields and JSON. Reading goes from ReadRowsText through
 * ReadRows and ReadRecord down to ReadMember, which checks one member against its field kind. Each
 * level holds its results back until everything below it has succeeded: ReadRecord gathers values
 * before setting them, and ReadRows fills a RowBuffer before touching the container. Problems are
 * appended to the caller's vector, and reading goes on past a bad member or row so that one pass
 * reports them all. Writing follows the same levels through WriteRows, WriteRecord and WriteValue.
 */
#include "game/config/quorvel/RowsJson.h"

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace quorvel {
namespace {

using nlohmann::json;

// Keys and strings as they go into a JSON pointer.
std::string Escape(const std::string &key) {
    // Works on one character at a time, so the "~" of an inserted "~1" is not escaped again:
    // "a/b~c" becomes "a~1b~0c".
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::optional<CellValue> ReadMember(const json &value, const FieldInfo &info, std::string &problem) {
    switch (info.kind) {
    case FieldKind::Text:
        if (value.is_null())
            return CellValue(std::string());
        if (value.is_string())
            return CellValue(value.get<std::string>());
        problem = "expected string or null";
        break;
    case FieldKind::Int:
        // The parser stores non-negative integers as unsigned and negative ones as signed, hence
        // two branches. Comparing before the cast keeps 3000000000 from wrapping to a negative
        // number.
        if (value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t{INT32_MAX}) {
            return CellValue(static_cast<int32_t>(value.get<uint64_t>()));
        }
        if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() >= INT32_MIN &&
            value.get<int64_t>() <= INT32_MAX) {
            return CellValue(static_cast<int32_t>(value.get<int64_t>()));
        }
        problem = "expected 32-bit integer";
        break;
    case FieldKind::Float:
        // Integers are accepted too. The range is checked as double because a value such as 1e39
        // does not fit a float.
        if (value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()) {
            return CellValue(static_cast<float>(value.get<double>()));
        }
        problem = "expected 32-bit float";
        break;
    case FieldKind::Bool:
        if (value.is_boolean())
            return CellValue(value.get<bool>());
        problem = "expected boolean";
        break;
    case FieldKind::Enum:
        // Numbers are checked only for their 32-bit range, not against the listed names, so
        // combined flags written as a number can be read back.
        if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() >= INT32_MIN &&
            value.get<int64_t>() <= INT32_MAX) {
            return CellValue(EnumValue{static_cast<int32_t>(value.get<int64_t>())});
        }
        if (value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t{INT32_MAX}) {
            return CellValue(EnumValue{static_cast<int32_t>(value.get<uint64_t>())});
        }
        if (value.is_string() && info.enumType != nullptr) {
            // Takes the same text as a table cell does, including comma-joined names.
            if (auto parsed = Utilities::ParseEnum(value.get<std::string>(), *info.enumType)) {
                return CellValue(EnumValue{*parsed});
            }
        }
        problem = "expected a value of " + (info.enumType != nullptr ? info.enumType->name : std::string("enum"));
        break;
    case FieldKind::List:
        // A member present for such a field is a problem whatever it holds; only a missing one
        // lets the record pass.
        problem = "lists are not read";
        break;
    }
    // Reached only from the cases that found no usable value; `problem` already says what was
    // expected.
    problem += ", got " + value.dump();
    return std::nullopt;
}

nlohmann::ordered_json WriteValue(const CellValue &value) {
    if (auto *text = std::get_if<std::string>(&value))
        return *text;
    if (auto *number = std::get_if<int32_t>(&value))
        return *number;
    // JSON has no infinity or NaN; the library would write null, which ReadMember refuses for a
    // float, so 0 is written. Finite values are widened to double, so 0.1f appears as
    // 0.10000000149011612 and reads back as the same float.
    if (auto *real = std::get_if<float>(&value))
        return std::isfinite(*real) ? *real : 0.0f;
    if (auto *flag = std::get_if<bool>(&value))
        return *flag;
    // Enumerations are written as numbers, which also covers values that have no name.
    return std::get<EnumValue>(value).value;
}

} // namespace

std::string ReadProblem::Text() const {
    return file + " " + path + ": " + message;
}

bool ReadRecord(const json &object, const FieldTableBase &fields, void *record, std::string_view file,
                const std::string &path, std::vector<ReadProblem> &problems) {
    if (!object.is_object()) {
        problems.push_back({std::string(file), path.empty() ? "/" : path, "expected object, got " + object.dump()});
        return false;
    }
    // Holds the parsed values with their field indexes until all members have passed, which keeps
    // a refused record unchanged.
    std::vector<std::pair<size_t, CellValue>> values;
    bool ok = true;
    for (size_t i = 0; i < fields.Size(); ++i) {
        const FieldInfo &info = fields.Info(i);
        auto member = object.find(info.name);
        if (member == object.end())
            continue;
        std::string problem;
        if (auto value = ReadMember(*member, info, problem)) {
            values.emplace_back(i, std::move(*value));
        } else {
            // The member name is appended to the record's path: the field Value of row 3 is
            // reported as "/3/Value".
            problems.push_back({std::string(file), path + "/" + Escape(info.name), problem});
            ok = false;
        }
    }
    if (!ok)
        return false;
    for (auto &[index, value] : values)
        fields.SetErased(record, index, value);
    return true;
}

nlohmann::ordered_json WriteRecord(const FieldTableBase &fields, const void *record) {
    // The ordered object keeps insertion order, so members follow the field table instead of being
    // sorted by name.
    auto object = nlohmann::ordered_json::object();
    for (size_t i = 0; i < fields.Size(); ++i)
        object[fields.Info(i).name] = WriteValue(fields.GetErased(record, i));
    return object;
}

bool ReadRows(const json &array, const RowListField &list, DataContainerBase &container, std::string_view file,
              const std::string &path, std::vector<ReadProblem> &problems) {
    const FieldTableBase *fields = list.Fields();
    if (fields == nullptr) {
        problems.push_back(
            {std::string(file), path.empty() ? "/" : path, "row type of " + list.Name() + " is unknown"});
        return false;
    }
    if (!array.is_array()) {
        problems.push_back({std::string(file), path.empty() ? "/" : path, "expected array, got " + array.dump()});
        return false;
    }
    std::unique_ptr<RowBuffer> rows = list.NewRows();
    bool ok = true;
    for (size_t i = 0; i < array.size(); ++i) {
        void *row = rows->Append();
        // ReadRecord stands before `ok` on purpose: the other way round, && would skip the rows
        // after the first bad one and their problems would go unreported.
        ok = ReadRecord(array[i], *fields, row, file, path + "/" + std::to_string(i), problems) && ok;
    }
    if (!ok)
        return false;
    rows->MoveInto(container);
    return true;
}

bool ReadRowsText(std::string_view text, const RowListField &list, DataContainerBase &container, std::string_view file,
                  std::vector<ReadProblem> &problems) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported like any other problem.
    json array = json::parse(text.begin(), text.end(), nullptr, false);
    if (array.is_discarded()) {
        problems.push_back({std::string(file), "/", "not well-formed JSON"});
        return false;
    }
    return ReadRows(array, list, container, file, "", problems);
}

nlohmann::ordered_json WriteRows(const RowListField &list, const DataContainerBase &container) {
    auto array = nlohmann::ordered_json::array();
    const FieldTableBase *fields = list.Fields();
    // Without a field table the result is an empty array and no error, unlike ReadRows, which
    // reports the unknown row type.
    if (fields == nullptr)
        return array;
    for (size_t i = 0; i < list.RowCount(container); ++i)
        array.push_back(WriteRecord(*fields, list.RowAt(container, i)));
    return array;
}

std::string WriteRowsText(const RowListField &list, const DataContainerBase &container) {
    return WriteRows(list, container).dump(4);
}

} // namespace quorvel
