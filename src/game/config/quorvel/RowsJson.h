#pragma once
// JSON form of row lists and records: an array of objects keyed by field name.
// Reading is all or nothing: a member of the wrong type rejects the whole
// text and names the file and JSON path; missing members keep defaults and
// unknown members are ignored.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class DataContainerBase;
class FieldTableBase;
class RowListField;

struct ReadProblem {
    std::string file;
    std::string path; // JSON pointer, e.g. "/3/Value"
    std::string message;

    // "<file> <path>: <message>".
    std::string Text() const;
};

// Fills `record` from `object`; false (and `record` untouched) on a problem.
bool ReadRecord(const nlohmann::json &object, const FieldTableBase &fields, void *record, std::string_view file,
                const std::string &path, std::vector<ReadProblem> &problems);
nlohmann::ordered_json WriteRecord(const FieldTableBase &fields, const void *record);

// Replaces the container's rows of `list` with those of `array`, or changes
// nothing and reports why.
bool ReadRows(const nlohmann::json &array, const RowListField &list, DataContainerBase &container,
              std::string_view file, const std::string &path, std::vector<ReadProblem> &problems);
bool ReadRowsText(std::string_view text, const RowListField &list, DataContainerBase &container, std::string_view file,
                  std::vector<ReadProblem> &problems);
nlohmann::ordered_json WriteRows(const RowListField &list, const DataContainerBase &container);
// Indented JSON, fields in declaration order.
std::string WriteRowsText(const RowListField &list, const DataContainerBase &container);

} // namespace quorvel
