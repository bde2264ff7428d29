/*
 * Reads settings and table rows from JSON text into records and containers. Parsing does not
 * throw; problems are appended as text to the caller's list, which is not cleared first, and the
 * return value tells success. A settings text must pass the type check in `AssetFields` before its
 * fields reach the record.
 */
#include "game/config/SettingsJson.h"

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace game {
namespace {

void Collect(const std::vector<quorvel::ReadProblem>& problems, std::vector<std::string>& errors) {
    for (const auto& problem : problems) errors.push_back(problem.Text());
}

} // namespace

const nlohmann::json* AssetFields(const nlohmann::json& root, std::string_view typeName, std::string_view file,
                                  std::vector<std::string>& errors) {
    // Static because its address is returned. On the other successful path the result points into
    // `root`, which must outlive it.
    static const nlohmann::json kNoFields = nlohmann::json::object();
    if (root.is_discarded() || !root.is_object()) {
        errors.push_back(std::string(file) + " /: expected a JSON object");
        return nullptr;
    }
    auto type = root.find("type");
    if (type == root.end() || !type->is_string() || type->get<std::string>() != typeName) {
        errors.push_back(std::string(file) + " /type: expected \"" + std::string(typeName) + "\"");
        return nullptr;
    }
    auto fields = root.find("fields");
    // A missing `fields` is accepted as an empty object; one of another type is an error.
    if (fields == root.end()) return &kNoFields;
    if (!fields->is_object()) {
        errors.push_back(std::string(file) + " /fields: expected object, got " + fields->dump());
        return nullptr;
    }
    return &*fields;
}

bool ReadSettingsJson(std::string_view text, std::string_view file, const quorvel::FieldTableBase& fields,
                      void* record, std::vector<std::string>& errors, std::string* documentId) {
    auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const nlohmann::json* object = AssetFields(root, fields.TypeName(), file, errors);
    if (object == nullptr) return false;
    std::optional<std::string> document;
    // The id is checked only when the caller asks for it, and a wrong type stops the read before
    // the record is touched.
    if (auto id = object->find("documentID"); id != object->end() && documentId != nullptr) {
        if (!id->is_string()) {
            errors.push_back(std::string(file) + " /fields/documentID: expected string, got " + id->dump());
            return false;
        }
        document = id->get<std::string>();
    }
    std::vector<quorvel::ReadProblem> problems;
    bool ok = quorvel::ReadRecord(*object, fields, record, file, "/fields", problems);
    Collect(problems, errors);
    // Written only after the whole record was read, so a failed read or an absent id leaves the
    // caller's string as it was.
    if (ok && document) *documentId = *document;
    return ok;
}

bool ReadTableRowsJson(std::string_view text, std::string_view file, quorvel::DataContainerBase& container,
                       std::vector<std::string>& errors) {
    auto lists = container.RowLists();
    // A container without row lists succeeds without its text being parsed.
    if (lists.empty()) return true;
    std::vector<quorvel::ReadProblem> problems;
    // The rows go into the first list only, so the order of `RowLists` matters.
    bool ok = quorvel::ReadRowsText(text, *lists.front(), container, file, problems);
    Collect(problems, errors);
    return ok;
}

} // namespace game
