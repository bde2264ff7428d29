#pragma once
// Reading a settings asset's own JSON object through its field table.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/quorvel/RowsJson.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Asset;
}

namespace game {

// Reads a settings asset file, {"type": <type name>, "fields": {...}}: the
// settings of simple kinds by name and, for tables, "documentID". All or
// nothing; problems go to `errors` as "<file> <path>: <problem>".
bool ReadSettingsJson(std::string_view text, std::string_view file, const quorvel::FieldTableBase &fields, void *record,
                      std::vector<std::string> &errors, std::string *documentId = nullptr);

// The "fields" object of a parsed asset file of `typeName`; nullptr, with a
// problem added, when the file is not one.
const nlohmann::json *AssetFields(const nlohmann::json &root, std::string_view typeName, std::string_view file,
                                  std::vector<std::string> &errors);

// Reads a table asset file, {"type": <type name>, "fields": {...}}: the
// document id and every row list the file names, by the list's name (the
// rows that have no JSON text of their own). All or nothing.
bool ReadTableAssetJson(std::string_view text, std::string_view file, std::string_view typeName,
                        quorvel::DataContainerBase &container, std::vector<std::string> &errors);

// Reads the rows of the container's first row list from a JSON text.
bool ReadTableRowsJson(std::string_view text, std::string_view file, quorvel::DataContainerBase &container,
                       std::vector<std::string> &errors);

// Makes the asset that a content file under "Game/" describes by its "type":
// a settings or table asset of "Game/ConfigsData", or a building, upgrade or
// character definition. Rewards of the ads settings resolve through
// `resolve`. A file of a known type that does not read still gives its
// asset, at its defaults, so that its table texts can fill it; an unknown
// type gives nothing. Problems go to `errors`. Currencies are read apart.
std::unique_ptr<engine::Asset>
ReadConfigAssetJson(std::string_view text, const std::string &path,
                    const std::function<CurrencyAmountPtr(const std::string &, int32_t)> &resolve,
                    std::vector<std::string> &errors);

} // namespace game
