#pragma once
// Assets by resource path under the content folder: "Game/Currency/Wood" is
// content/Game/Currency/Wood.json, and its file name "Wood" is the asset's
// name and id. JSON files are definition assets ({"type": ..., "fields":
// ...}), templates ({"root": ...}) or plain text; other files go to the
// loaders the platform adds (sprites, sounds). Each path gives one instance
// for the whole run. A missing asset logs and gives none; a path that would
// leave the content folder is refused with a log line.

#include "engine/kernel/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ContentReport.h"
#include "engine/scene/FieldContext.h"
#include "engine/scene/Template.h"
#include "engine/scene/TextAsset.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class IContentFiles;
class TypeRegistry;

class Resources {
public:
    // Makes an asset from a file's bytes; nullptr when they do not fit.
    using Loader = std::function<std::unique_ptr<Asset>(std::string_view filePath, const std::string &bytes)>;

    Resources(IContentFiles &files, TypeRegistry &registry);
    ~Resources();
    Resources(const Resources &) = delete;
    Resources &operator=(const Resources &) = delete;

    // The asset at `path` when it is a T; nullptr (logged) otherwise.
    template <class T> T *Load(std::string_view path);
    // Every T under the folder and its subfolders, in resource path order.
    template <class T> std::vector<T *> LoadAll(std::string_view folder);

    // The asset at `path`, whatever it is.
    Asset *LoadAsset(std::string_view path);
    // The text of the file at `path` (.json, .txt or .csv).
    TextAsset *LoadText(std::string_view path);
    // A scene file by content file path ("scenes/game.json"), read once.
    const SceneAsset *LoadSceneFile(std::string_view filePath);

    // Files with this extension (no dot: "png") go to `loader`.
    void AddLoader(std::string extension, Loader loader);

    IContentFiles &Files() const { return _files; }
    TypeRegistry &Registry() const { return _registry; }
    ContentReport &Report() { return _report; }

    // Binds the asset references collected while reading one file.
    void ResolveAssetRefs(FieldContext &context);

private:
    // The content file for a resource path; none when there is no such file.
    std::optional<std::string> FindFile(std::string_view path, bool textOnly);
    std::vector<std::string> ResourcePathsUnder(std::string_view folder);
    bool CheckPath(std::string_view path, bool allowEmpty);
    std::unique_ptr<Asset> MakeFromJson(const std::string &path, const std::string &file, const std::string &text,
                                        bool &isText);
    std::unique_ptr<Asset> MakeDefinition(const std::string &file, const Json &json, FieldContext &context);
    std::unique_ptr<Asset> MakeTemplate(const std::string &path, const std::string &file, const Json &json,
                                        FieldContext &context);
    static std::string NameOf(std::string_view path);

    IContentFiles &_files;
    TypeRegistry &_registry;
    ContentReport _report;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> _assets;
    std::map<std::string, std::unique_ptr<TextAsset>, std::less<>> _texts;
    std::map<std::string, std::unique_ptr<SceneAsset>, std::less<>> _scenes;
    std::map<std::string, Loader, std::less<>> _loaders;
    std::set<std::string, std::less<>> _loading; // paths being built, to stop a template holding itself
};

template <class T> T *Resources::Load(std::string_view path) {
    static_assert(std::is_base_of_v<Asset, T>, "Load takes an Asset type");
    if constexpr (std::is_same_v<T, TextAsset>) {
        return LoadText(path);
    } else {
        Asset *asset = LoadAsset(path);
        if (asset == nullptr)
            return nullptr;
        T *typed = dynamic_cast<T *>(asset);
        if (typed == nullptr)
            Log::ErrorF("Resources", "Load: \"{0}\" holds another kind of asset", path);
        return typed;
    }
}

template <class T> std::vector<T *> Resources::LoadAll(std::string_view folder) {
    std::vector<T *> found;
    for (const std::string &path : ResourcePathsUnder(folder)) {
        Asset *asset = std::is_same_v<T, TextAsset> ? static_cast<Asset *>(LoadText(path)) : LoadAsset(path);
        if (T *typed = dynamic_cast<T *>(asset))
            found.push_back(typed);
    }
    return found;
}

} // namespace engine
