/*
 * Turns JSON texts into configuration assets. ReadConfigAssetJson picks the class by "type", then
 * hands the text to that class's ReadJson or to the shared settings and table readers. Those check
 * the outer object through AssetFields and read the rest by field table. Problems are appended to
 * the caller's `errors`, which is never cleared here, so one list can gather the problems of many
 * files.
 */
#include "game/config/tables/SettingsJson.h"

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/config/tables/Placeholders.h"
#include "game/config/tables/UiSettings.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace game {
namespace {

// Flattens structured problems to text, keeping their order and whatever `errors` already holds.
void Collect(const std::vector<quorvel::ReadProblem> &problems, std::vector<std::string> &errors) {
    for (const auto &problem : problems)
        errors.push_back(problem.Text());
}

} // namespace

const nlohmann::json *AssetFields(const nlohmann::json &root, std::string_view typeName, std::string_view file,
                                  std::vector<std::string> &errors) {
    // Static so that the pointer returned for a file without "fields" stays valid after the call.
    static const nlohmann::json kNoFields = nlohmann::json::object();
    // A text that failed to parse arrives here as a discarded value, so syntax errors and a
    // non-object root share one message.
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
    // Leaving out "fields" is allowed and reads as an empty object; a "fields" of another kind is
    // an error.
    if (fields == root.end())
        return &kNoFields;
    if (!fields->is_object()) {
        errors.push_back(std::string(file) + " /fields: expected object, got " + fields->dump());
        return nullptr;
    }
    // Points into `root`, so the caller must keep the parsed document alive while it uses the
    // result.
    return &*fields;
}

bool ReadSettingsJson(std::string_view text, std::string_view file, const quorvel::FieldTableBase &fields, void *record,
                      std::vector<std::string> &errors, std::string *documentId) {
    // The last argument turns off parse exceptions; bad text gives a discarded value, which
    // AssetFields reports.
    auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const nlohmann::json *object = AssetFields(root, fields.TypeName(), file, errors);
    if (object == nullptr)
        return false;
    std::optional<std::string> document;
    // The id is looked at only when the caller asked for it. A wrong kind stops the read before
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
    // The id is handed out only after the record has read well, so a failure changes neither.
    // Without a "documentID" the caller's string keeps its value.
    if (ok && document)
        *documentId = *document;
    return ok;
}

bool ReadTableAssetJson(std::string_view text, std::string_view file, std::string_view typeName,
                        quorvel::DataContainerBase &container, std::vector<std::string> &errors) {
    auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const nlohmann::json *object = AssetFields(root, typeName, file, errors);
    if (object == nullptr)
        return false;
    // Starts from the id the container already has, so a file without "documentID" leaves it as it
    // was.
    std::string documentId = container.DocumentId();
    if (auto id = object->find("documentID"); id != object->end()) {
        if (!id->is_string()) {
            errors.push_back(std::string(file) + " /fields/documentID: expected string, got " + id->dump());
            return false;
        }
        documentId = id->get<std::string>();
    }
    // Read into buffers first so that a later list's problem changes nothing.
    std::vector<std::unique_ptr<quorvel::RowBuffer>> filled;
    // Kept apart from `errors`, which may already hold problems of other files and so can't decide
    // whether this one succeeded.
    std::vector<quorvel::ReadProblem> problems;
    for (const quorvel::RowListField *list : container.RowLists()) {
        auto rows = object->find(list->Name());
        // A list the file doesn't name is no problem: no buffer is made for it, and its present
        // rows stay.
        if (rows == object->end())
            continue;
        const quorvel::FieldTableBase *fields = list->Fields();
        std::string path = "/fields/" + list->Name();
        // A list without a field table can't be read from here, so naming it in the file is
        // reported like a value that is not an array.
        if (fields == nullptr || !rows->is_array()) {
            problems.push_back(
                {std::string(file), path, "expected array of " + list->Name() + " rows, got " + rows->dump()});
            // Goes on to the next list, so one run reports the problems of all lists.
            continue;
        }
        auto buffer = list->NewRows();
        for (size_t i = 0; i < rows->size(); ++i) {
            // The result is not needed, since any problem lands in `problems`. The path carries
            // the row number from 0: the fourth offer row reports under
            // "/fields/RwUiOfferTableData/3".
            quorvel::ReadRecord((*rows)[i], *fields, buffer->Append(), file, path + "/" + std::to_string(i), problems);
        }
        filled.push_back(std::move(buffer));
    }
    Collect(problems, errors);
    if (!problems.empty())
        return false;
    // From here nothing is rejected any more: the buffers move into the container, then the id is
    // set.
    for (auto &buffer : filled)
        buffer->MoveInto(container);
    container.SetDocumentId(documentId);
    return true;
}

bool ReadTableRowsJson(std::string_view text, std::string_view file, quorvel::DataContainerBase &container,
                       std::vector<std::string> &errors) {
    auto lists = container.RowLists();
    // A container without row lists has nothing to fill, so this counts as success and the text is
    // not even parsed.
    if (lists.empty())
        return true;
    std::vector<quorvel::ReadProblem> problems;
    bool ok = quorvel::ReadRowsText(text, *lists.front(), container, file, problems);
    Collect(problems, errors);
    return ok;
}

namespace {

template <class T>
std::unique_ptr<engine::Asset> ReadTable(std::string_view text, std::string_view file, std::string_view type,
                                         std::vector<std::string> &errors) {
    // The read result is dropped on purpose: the reader leaves the container alone on failure, so
    // a default table is returned and `errors` tells the rest.
    auto table = std::make_unique<T>();
    ReadTableAssetJson(text, file, type, *table, errors);
    return table;
}

template <class T>
std::unique_ptr<engine::Asset> ReadSettings(std::string_view text, std::string_view file,
                                            const quorvel::FieldTable<T> &fields, std::vector<std::string> &errors) {
    // As with ReadTable, a failed read still returns the asset with its default values.
    auto asset = std::make_unique<T>();
    ReadSettingsJson(text, file, fields, asset.get(), errors);
    return asset;
}

} // namespace

std::unique_ptr<engine::Asset>
ReadConfigAssetJson(std::string_view text, const std::string &path,
                    const std::function<CurrencyAmountPtr(const std::string &, int32_t)> &resolve,
                    std::vector<std::string> &errors) {
    const std::string file = path + ".json";
    auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    // This first parse serves only to learn the type; the chosen reader parses the text again and
    // checks the type itself.
    auto typeMember = root.is_object() ? root.find("type") : root.end();
    if (!root.is_object() || typeMember == root.end() || !typeMember->is_string()) {
        errors.push_back(file + " /type: expected the name of an asset type");
        return nullptr;
    }
    const std::string type = typeMember->get<std::string>();
    std::unique_ptr<engine::Asset> asset;
    if (type == "GameConfig") {
        auto config = std::make_unique<GameConfig>();
        config->ReadJson(text, file, errors);
        // Handed over whatever ReadJson reported, so problems inside a known type don't lose the
        // asset.
        asset = std::move(config);
    } else if (type == "AdConfig") {
        auto ads = std::make_unique<AdConfig>();
        ads->ReadJson(text, file, resolve, errors);
        asset = std::move(ads);
    } else if (type == "ConfigIAP") {
        asset = ReadSettings(text, file, ConfigIAP::Settings(), errors);
    } else if (type == "UiSettings") {
        asset = ReadSettings(text, file, UiSettings::Settings(), errors);
    } else if (type == "BuildingData") {
        auto building = std::make_unique<BuildingData>();
        building->ReadJson(text, file, errors);
        asset = std::move(building);
    } else if (type == "UpgradeBuildingData") {
        asset = ReadSettings(text, file, UpgradeBuildingData::Fields(), errors);
    } else {
        using Reader = std::unique_ptr<engine::Asset> (*)(std::string_view, std::string_view, std::string_view,
                                                          std::vector<std::string> &);
        // To add a plain table type, add a row here; the name must equal the file's "type", which
        // is also passed on as the expected name.
        static const std::pair<const char *, Reader> tables[] = {
            {"ConfigOffers", &ReadTable<ConfigOffers>},
            {"LevelsConfig", &ReadTable<LevelsConfig>},
            {"BuildingsTableData", &ReadTable<BuildingsTableData>},
            {"MissionsData", &ReadTable<MissionsData>},
            {"MarketsData", &ReadTable<MarketsData>},
            {"RwChestsData", &ReadTable<RwChestsData>},
            {"RwUiOfferData", &ReadTable<RwUiOfferData>},
            {"BallistaData", &ReadTable<BallistaData>},
            {"IslandsData", &ReadTable<IslandsData>},
            {"MapData", &ReadTable<MapData>},
            {"CharactersData", &ReadTable<CharactersData>},
            {"KeepsData", &ReadTable<KeepsData>},
            {"HousesData", &ReadTable<HousesData>},
            {"ConvertersData", &ReadTable<ConvertersData>},
        };
        for (const auto &[name, read] : tables) {
            if (type == name)
                asset = read(text, file, type, errors);
        }
    }
    // Reached with null only when no branch or table row knew the type, since the known readers
    // return an object even after problems.
    if (asset == nullptr) {
        errors.push_back(file + " /type: no configuration asset type " + type);
        return nullptr;
    }
    // The name is the part after the last slash: "Game/ConfigsData/UiSettings" gives "UiSettings".
    // Without a slash, find_last_of returns npos, npos + 1 wraps to 0, and the whole path is the
    // name.
    asset->SetIdentity(path, path.substr(path.find_last_of('/') + 1));
    return asset;
}

} // namespace game
