#pragma once
// Authoring-time export of configuration rows as the JSON texts the game
// ships (content/<path>.json). The game itself never writes them.

#include "game/config/quorvel/FieldTable.h"

#include <string>
#include <vector>

namespace game {

class ConfigExport {
public:
    // The file of the text asset at a resource path: <content root>/<path>.json.
    static std::string GetPathSaveData(const std::string &path);
    // The content root; the build's content folder unless set (tools, tests).
    static void SetContentRoot(std::string root);
    static const std::string &ContentRoot();

    // Writes through a temporary file and a rename; a failure is logged and
    // the old file stays.
    static bool Save(const std::string &path, const std::string &text);

    // The rows as indented JSON, fields in declaration order; saved at
    // `path` when `shouldSave` is set.
    template <class T>
    static std::string GetExportData(const std::vector<T> &rows, const std::string &path, bool shouldSave) {
        std::vector<const void *> records;
        records.reserve(rows.size());
        for (const T &row : rows)
            records.push_back(&row);
        return Export(T::Fields(), records, path, shouldSave);
    }

private:
    static std::string Export(const quorvel::FieldTableBase &fields, const std::vector<const void *> &rows,
                              const std::string &path, bool shouldSave);
};

} // namespace game
