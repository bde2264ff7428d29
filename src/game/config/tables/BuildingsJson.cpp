/*
 * Converts building definitions and upgrade tables between JSON text and structs. The read
 * functions share Reader, which checks each member's type and records problems with their JSON
 * path. They fill a local result, carry on past bad members to collect further problems, and hand
 * the result over only if there were none. Amounts and requirements come out with ids but no
 * linked definitions. The write functions use ordered JSON so that members keep the order in which
 * they are added.
 */
#include "game/config/tables/BuildingsJson.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

namespace game {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Built by appending: GCC 12 at -O3 warns falsely on `"/" + std::to_string(i)`.
std::string Child(const std::string &path, size_t index) {
    std::string child = path;
    child += '/';
    child += std::to_string(index);
    return child;
}

// Reads one JSON document and reports what went wrong with its place.
class Reader {
public:
    Reader(std::string_view file, std::vector<quorvel::ReadProblem> &problems) : _file(file), _problems(problems) {}

    // Returning false lets a caller report and fail in one statement. An empty path stands for the
    // document root and is shown as "/".
    bool Fail(const std::string &path, const std::string &message) {
        _problems.push_back({std::string(_file), path.empty() ? "/" : path, message});
        return false;
    }

    // A missing or null member counts as success and leaves `out` untouched, so the caller's
    // initial value acts as the default.
    bool Text(const json &object, const char *key, const std::string &path, std::string &out) {
        auto found = object.find(key);
        if (found == object.end() || found->is_null())
            return true;
        if (!found->is_string())
            return Fail(path + "/" + key, "expected string or null, got " + found->dump());
        out = found->get<std::string>();
        return true;
    }

    // Unlike Text, this rejects null; only a missing member keeps the default. A number written as
    // 5.0 is a float to the parser and is rejected too.
    bool Int(const json &object, const char *key, const std::string &path, int32_t &out) {
        auto found = object.find(key);
        if (found == object.end())
            return true;
        // The unsigned test catches values beyond the int64 range: 18446744073709551615 would
        // convert to -1 and pass the two signed comparisons.
        if (!found->is_number_integer() || found->get<int64_t>() < INT32_MIN || found->get<int64_t>() > INT32_MAX ||
            (found->is_number_unsigned() && found->get<uint64_t>() > uint64_t{INT32_MAX})) {
            return Fail(path + "/" + key, "expected 32-bit integer, got " + found->dump());
        }
        out = static_cast<int32_t>(found->get<int64_t>());
        return true;
    }

    // `read` fills one element from an object; a missing or null list is empty.
    template <class T, class Read>
    bool List(const json &object, const char *key, const std::string &path, std::vector<T> &out, Read read) {
        auto found = object.find(key);
        if (found == object.end() || found->is_null())
            return true;
        std::string at = path + "/" + key;
        if (!found->is_array())
            return Fail(at, "expected array or null, got " + found->dump());
        bool ok = true;
        // A bad element is reported under its index, such as "/0/PricesBuild/1", and the loop goes
        // on. `out` may then hold only the good elements, so callers must discard it when this
        // returns false.
        for (size_t i = 0; i < found->size(); ++i) {
            const json &item = (*found)[i];
            std::string itemPath = Child(at, i);
            if (!item.is_object()) {
                ok = Fail(itemPath, "expected object, got " + item.dump()) && ok;
                continue;
            }
            if (auto value = read(item, itemPath))
                out.push_back(std::move(*value));
            else
                ok = false;
        }
        return ok;
    }

    std::optional<CurrencyAmountPtr> Amount(const json &object, const std::string &path) {
        std::string id;
        int32_t units = 0;
        bool ok = Text(object, "Id", path, id);
        // The call stands before `&& ok` on purpose: with the operands swapped, a bad Id would
        // skip this read and hide a bad Amount. The readers below use the same order.
        ok = Int(object, "Amount", path, units) && ok;
        if (!ok)
            return std::nullopt;
        // No currency is linked here, only its id is kept. A missing "Amount" gives 0 units.
        auto amount = std::make_shared<CurrencyAmount>(nullptr, units);
        amount->SetId(std::move(id));
        return amount;
    }

    std::optional<RequiredBuildingData> Required(const json &object, const std::string &path) {
        std::string id;
        int32_t level = 0;
        bool ok = Text(object, "BuildingId", path, id);
        ok = Int(object, "Level", path, level) && ok;
        if (!ok)
            return std::nullopt;
        // As with amounts, the building stays unlinked and only its id and level are known.
        RequiredBuildingData required(nullptr, level);
        required.SetBuildingId(std::move(id));
        return required;
    }

    bool Amounts(const json &object, const char *key, const std::string &path, std::vector<CurrencyAmountPtr> &out) {
        return List(object, key, path, out,
                    [this](const json &item, const std::string &at) { return Amount(item, at); });
    }

    bool Requirements(const json &object, const char *key, const std::string &path,
                      std::vector<RequiredBuildingData> &out) {
        return List(object, key, path, out,
                    [this](const json &item, const std::string &at) { return Required(item, at); });
    }

private:
    // Both members are borrowed, so the file name and the problem list must outlive the reader.
    // Fail copies the name into each problem, so the problems do not depend on it afterwards.
    std::string_view _file;
    std::vector<quorvel::ReadProblem> &_problems;
};

// The parsed array, or nothing with the problem reported.
std::optional<json> ParseArray(std::string_view text, Reader &reader) {
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // which is tested next.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        reader.Fail("/", "not well-formed JSON");
        return std::nullopt;
    }
    if (!root.is_array()) {
        reader.Fail("/", "expected array, got " + root.dump());
        return std::nullopt;
    }
    return root;
}

// Accepts a key only if all of it is one 32-bit decimal number: "12" gives 12 and "-3" gives -3,
// while "12a", "+3", an empty key and 99999999999 give nothing.
std::optional<int32_t> ReadLevelKey(const std::string &key) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (key.empty() || error != std::errc() || end != key.data() + key.size())
        return std::nullopt;
    return value;
}

// Starting from an explicit array makes an empty list write as [] and not as null. Null amounts
// are skipped.
ordered_json WriteAmounts(const std::vector<CurrencyAmountPtr> &amounts) {
    auto array = ordered_json::array();
    for (const auto &amount : amounts) {
        if (amount != nullptr)
            array.push_back({{"Id", amount->Id()}, {"Amount", amount->Amount()}});
    }
    return array;
}

ordered_json WriteRequirements(const std::vector<RequiredBuildingData> &requirements) {
    auto array = ordered_json::array();
    for (const auto &required : requirements) {
        array.push_back({{"BuildingId", required.BuildingId()}, {"Level", required.Level}});
    }
    return array;
}

// Both upgrade forms share the layout: id, then the steps under decimal keys.
template <class Entry, class WriteStep>
std::string WriteUpgradeTables(const std::vector<Entry> &entries, WriteStep writeStep) {
    auto array = ordered_json::array();
    for (const auto &entry : entries) {
        auto levels = ordered_json::object();
        // The map yields levels in numeric order and ordered_json keeps it, so "2" is written
        // before "10"; a plain json object would sort the keys as text and put "10" first.
        for (const auto &[level, step] : entry.ResourceLevels)
            levels[std::to_string(level)] = writeStep(step);
        array.push_back({{"Id", entry.Id}, {"ResourceLevels", std::move(levels)}});
    }
    return array.dump(4);
}

} // namespace

bool ReadBuildingsJson(std::string_view text, std::string_view file, std::vector<BuildingDataJson> &entries,
                       std::vector<quorvel::ReadProblem> &problems) {
    Reader reader(file, problems);
    auto root = ParseArray(text, reader);
    if (!root)
        return false;
    std::vector<BuildingDataJson> read;
    bool ok = true;
    for (size_t i = 0; i < root->size(); ++i) {
        const json &object = (*root)[i];
        std::string path = Child("", i);
        if (!object.is_object()) {
            ok = reader.Fail(path, "expected object, got " + object.dump()) && ok;
            continue;
        }
        // The reference stays valid only until the next emplace_back, so the entry is filled
        // completely within this pass.
        BuildingDataJson &entry = read.emplace_back();
        ok = reader.Text(object, "Id", path, entry.Id) && ok;
        ok = reader.Amounts(object, "PricesBuild", path, entry.PricesBuild) && ok;
        ok = reader.Amounts(object, "AddCurrencyOnBuild", path, entry.AddCurrencyOnBuild) && ok;
        ok = reader.Requirements(object, "RequiredBuildings", path, entry.RequiredBuildings) && ok;
        ok = reader.Int(object, "MaxLevel", path, entry.MaxLevel) && ok;
    }
    if (!ok)
        return false;
    // Replaces the caller's list as a whole; the old entries are not merged with the new ones.
    entries = std::move(read);
    return true;
}

// Text that is malformed, is not an object, or has no "fields" succeeds here with `entry`
// untouched and no problem reported. BuildingData::ReadJson passes the same text to
// ReadSettingsJson afterwards.
bool ReadBuildingAssetData(std::string_view text, std::string_view file, BuildingDataJson &entry,
                           std::vector<quorvel::ReadProblem> &problems) {
    Reader reader(file, problems);
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    // The contains test must come first, because operator[] on a non-const object would insert a
    // missing key.
    const json *fields = root.is_object() && root.contains("fields") ? &root["fields"] : nullptr;
    if (fields == nullptr || fields->is_null())
        return true;
    if (!fields->is_object())
        return reader.Fail("/fields", "expected object, got " + fields->dump());
    BuildingDataJson read;
    // Carried over because the move at the end replaces the whole entry. The other members start
    // empty, so a list missing from "fields" clears the one in `entry`.
    read.Id = entry.Id;
    bool ok = reader.Int(*fields, "maxLevel", "/fields", read.MaxLevel);
    ok = reader.Amounts(*fields, "pricesBuild", "/fields", read.PricesBuild) && ok;
    ok = reader.Amounts(*fields, "addCurrencyOnBuild", "/fields", read.AddCurrencyOnBuild) && ok;
    ok = reader.Requirements(*fields, "requiredBuildings", "/fields", read.RequiredBuildings) && ok;
    if (!ok)
        return false;
    entry = std::move(read);
    return true;
}

bool ReadBuildingsUpgradeJson(std::string_view text, std::string_view file,
                              std::vector<BuildingUpgradeDataJsonImport> &entries,
                              std::vector<quorvel::ReadProblem> &problems) {
    Reader reader(file, problems);
    auto root = ParseArray(text, reader);
    if (!root)
        return false;
    std::vector<BuildingUpgradeDataJsonImport> read;
    bool ok = true;
    for (size_t i = 0; i < root->size(); ++i) {
        const json &object = (*root)[i];
        std::string path = Child("", i);
        if (!object.is_object()) {
            ok = reader.Fail(path, "expected object, got " + object.dump()) && ok;
            continue;
        }
        BuildingUpgradeDataJsonImport &entry = read.emplace_back();
        ok = reader.Text(object, "Id", path, entry.Id) && ok;
        auto levels = object.find("ResourceLevels");
        // A building without levels is still a valid entry and stays in the result with no steps.
        if (levels == object.end() || levels->is_null())
            continue;
        if (!levels->is_object()) {
            ok = reader.Fail(path + "/ResourceLevels", "expected object, got " + levels->dump()) && ok;
            continue;
        }
        // The items come in text order, "10" before "2"; storing them in a map keyed by number
        // restores the numeric order.
        for (const auto &[key, step] : levels->items()) {
            std::string at = path + "/ResourceLevels/" + key;
            auto level = ReadLevelKey(key);
            if (!level) {
                ok = reader.Fail(at, "expected a 32-bit level number as key") && ok;
                continue;
            }
            if (!step.is_object()) {
                ok = reader.Fail(at, "expected object, got " + step.dump()) && ok;
                continue;
            }
            // Creates the step even when both of its lists are missing, so an empty object still
            // counts as a level.
            UpgradeBuildingJson &upgrade = entry.ResourceLevels[*level];
            ok = reader.Amounts(step, "UpgradePrices", at, upgrade.UpgradePrices) && ok;
            ok = reader.Requirements(step, "RequiredBuildings", at, upgrade.RequiredBuildings) && ok;
        }
    }
    if (!ok)
        return false;
    entries = std::move(read);
    return true;
}

std::string WriteBuildingsJson(const std::vector<BuildingDataJson> &entries) {
    auto array = ordered_json::array();
    for (const auto &entry : entries) {
        // These names must match the ones ReadBuildingsJson looks up. A key renamed on one side
        // only would read back without any problem reported, as an empty list or a MaxLevel of 0.
        array.push_back({{"Id", entry.Id},
                         {"PricesBuild", WriteAmounts(entry.PricesBuild)},
                         {"AddCurrencyOnBuild", WriteAmounts(entry.AddCurrencyOnBuild)},
                         {"RequiredBuildings", WriteRequirements(entry.RequiredBuildings)},
                         {"MaxLevel", entry.MaxLevel}});
    }
    return array.dump(4);
}

// Takes steps in the form ReadBuildingsUpgradeJson produces, so a table that was read can be
// written back under the same keys.
std::string WriteBuildingsUpgradeJson(const std::vector<BuildingUpgradeDataJsonImport> &entries) {
    return WriteUpgradeTables(entries, [](const UpgradeBuildingJson &step) {
        return ordered_json{{"UpgradePrices", WriteAmounts(step.UpgradePrices)},
                            {"RequiredBuildings", WriteRequirements(step.RequiredBuildings)}};
    });
}

// Writes the same layout from UpgradeBuilding steps, which offer their lists through accessors.
// The keys here and in the overload above must stay the same, since one reader serves both.
std::string WriteBuildingsUpgradeJson(const std::vector<BuildingUpgradeDataJson> &entries) {
    return WriteUpgradeTables(entries, [](const UpgradeBuilding &step) {
        return ordered_json{{"UpgradePrices", WriteAmounts(step.UpgradePrices())},
                            {"RequiredBuildings", WriteRequirements(step.RequiredBuildings())}};
    });
}

} // namespace game
