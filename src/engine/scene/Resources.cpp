#include "engine/scene/Resources.h"

#include "engine/files/IContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/ObjectTreeReader.h"
#include "engine/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <set>

namespace engine {
namespace {

// Lower ranks win when several files share a resource path.
int ExtensionRank(std::string_view extension, bool hasLoader, bool textOnly) {
    if (extension == "json")
        return 0;
    if (extension == "txt")
        return 1;
    if (extension == "csv")
        return 2;
    if (hasLoader && !textOnly)
        return 3;
    return -1;
}

std::string_view ExtensionOf(std::string_view file) {
    size_t slash = file.rfind('/');
    size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return file.substr(dot + 1);
}

std::optional<Json> ParseJson(const std::string &file, const std::string &text, ContentReport &report) {
    try {
        return Json::parse(text);
    } catch (const Json::exception &error) {
        report.Add(file, "", std::string("not valid JSON: ") + error.what());
        return std::nullopt;
    }
}

} // namespace

Resources::Resources(IContentFiles &files, TypeRegistry &registry) : _files(files), _registry(registry) {}

Resources::~Resources() = default;

void Resources::AddLoader(std::string extension, Loader loader) {
    _loaders[std::move(extension)] = std::move(loader);
}

bool Resources::CheckPath(std::string_view path, bool allowEmpty) {
    if (IsSafeContentPath(path, allowEmpty))
        return true;
    Log::ErrorF("Resources", "refused path outside content: \"{0}\"", path);
    return false;
}

std::string Resources::NameOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::string> Resources::FindFile(std::string_view path, bool textOnly) {
    size_t slash = path.rfind('/');
    std::string folder(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
    std::string stem = NameOf(path);
    std::optional<std::string> best;
    int bestRank = 1 << 30;
    for (const std::string &file : _files.List(folder, false)) {
        std::string_view name = std::string_view(file).substr(folder.empty() ? 0 : folder.size() + 1);
        std::string_view extension = ExtensionOf(name);
        if (extension.empty() || name.substr(0, name.size() - extension.size() - 1) != stem)
            continue;
        int rank = ExtensionRank(extension, _loaders.find(extension) != _loaders.end(), textOnly);
        if (rank >= 0 && rank < bestRank) {
            bestRank = rank;
            best = file;
        }
    }
    return best;
}

std::vector<std::string> Resources::ResourcePathsUnder(std::string_view folder) {
    std::set<std::string> paths;
    if (!CheckPath(folder, true))
        return {};
    for (const std::string &file : _files.List(folder, true)) {
        std::string_view extension = ExtensionOf(file);
        if (extension.empty() || ExtensionRank(extension, _loaders.count(std::string(extension)) != 0, false) < 0) {
            continue;
        }
        paths.insert(file.substr(0, file.size() - extension.size() - 1));
    }
    return {paths.begin(), paths.end()};
}

TextAsset *Resources::LoadText(std::string_view path) {
    if (!CheckPath(path, false))
        return nullptr;
    if (auto it = _texts.find(path); it != _texts.end())
        return it->second.get();
    std::optional<std::string> file = FindFile(path, true);
    std::optional<std::string> text = file ? _files.Read(*file) : std::nullopt;
    if (!text) {
        Log::ErrorF("Resources", "Load: no text asset at \"{0}\"", path);
        return nullptr;
    }
    auto asset = std::make_unique<TextAsset>(std::move(*text));
    asset->SetIdentity(std::string(path), NameOf(path));
    TextAsset *raw = asset.get();
    _texts.emplace(std::string(path), std::move(asset));
    return raw;
}

Asset *Resources::LoadAsset(std::string_view path) {
    if (!CheckPath(path, false))
        return nullptr;
    if (auto it = _assets.find(path); it != _assets.end())
        return it->second.get();
    if (auto it = _texts.find(path); it != _texts.end())
        return it->second.get();
    if (_loading.count(path) != 0) {
        Log::ErrorF("Resources", "Load: \"{0}\" refers to itself while it loads", path);
        return nullptr;
    }
    std::optional<std::string> file = FindFile(path, false);
    std::optional<std::string> bytes = file ? _files.Read(*file) : std::nullopt;
    if (!bytes) {
        Log::ErrorF("Resources", "Load: no asset at \"{0}\"", path);
        return nullptr;
    }
    std::string key(path);
    std::string_view extension = ExtensionOf(*file);
    if (extension != "json") {
        auto loader = _loaders.find(extension);
        if (loader == _loaders.end())
            return LoadText(path);
        std::unique_ptr<Asset> made = loader->second(*file, *bytes);
        if (!made) {
            Log::ErrorF("Resources", "Load: \"{0}\" could not be read", *file);
            return nullptr;
        }
        made->SetIdentity(key, NameOf(path));
        Asset *raw = made.get();
        _assets.emplace(key, std::move(made));
        return raw;
    }

    std::optional<Json> json = ParseJson(*file, *bytes, _report);
    if (!json)
        return nullptr;
    bool isDefinition = json->is_object() && json->contains("type");
    bool isTemplate = json->is_object() && json->contains("root");
    if (!isDefinition && !isTemplate) {
        auto text = std::make_unique<TextAsset>(std::move(*bytes));
        text->SetIdentity(key, NameOf(path));
        TextAsset *raw = text.get();
        _texts.emplace(key, std::move(text));
        return raw;
    }
    FieldContext context(_registry, _report, *file, isTemplate);
    std::unique_ptr<Asset> made;
    if (isDefinition) {
        made = MakeDefinition(*file, *json, context);
    } else {
        _loading.insert(key);
        made = MakeTemplate(key, *file, *json, context);
        _loading.erase(key);
    }
    if (!made)
        return nullptr;
    made->SetIdentity(key, NameOf(path));
    Asset *raw = made.get();
    // Cached before its references resolve, so an asset may refer back to itself.
    _assets.emplace(key, std::move(made));
    ResolveAssetRefs(context);
    return raw;
}

std::unique_ptr<Asset> Resources::MakeDefinition(const std::string &file, const Json &json, FieldContext &context) {
    (void)file;
    std::string typeName;
    const TypeInfo *info = nullptr;
    {
        auto step = context.At("type");
        if (!content::GetString(json["type"], typeName)) {
            context.Error("expected a type name, got " + content::Describe(json["type"]));
            return nullptr;
        }
        info = _registry.Find(typeName);
        if (info == nullptr || info->kind != TypeKind::Asset || !info->createAsset) {
            context.Error("unknown definition type \"" + typeName + "\"; skipped");
            return nullptr;
        }
    }
    std::unique_ptr<Asset> asset = info->createAsset();
    for (auto it = json.begin(); it != json.end(); ++it) {
        auto step = context.At(it.key());
        if (it.key() == "fields")
            _registry.ReadFields(*info, info->fromAsset(asset.get()), *it, context);
        else if (it.key() != "type")
            context.Error("unknown key \"" + it.key() + "\"");
    }
    return asset;
}

std::unique_ptr<Asset> Resources::MakeTemplate(const std::string &path, const std::string &file, const Json &json,
                                               FieldContext &context) {
    (void)file;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == "root")
            continue;
        auto step = context.At(it.key());
        context.Error("unknown key \"" + it.key() + "\"");
    }
    ObjectTreeReader reader(*this, context);
    std::unique_ptr<SceneObject> root;
    {
        auto step = context.At("root");
        root = reader.ReadObject(json["root"], NameOf(path));
    }
    if (!root)
        return nullptr;
    reader.ResolveObjectRefs({root.get()});
    return std::make_unique<Template>(std::move(root));
}

const SceneAsset *Resources::LoadSceneFile(std::string_view filePath) {
    if (!CheckPath(filePath, false))
        return nullptr;
    if (auto it = _scenes.find(filePath); it != _scenes.end())
        return it->second.get();
    std::string file(filePath);
    std::optional<std::string> text = _files.Read(file);
    if (!text) {
        Log::ErrorF("Resources", "LoadScene: no scene file \"{0}\"", file);
        return nullptr;
    }
    std::optional<Json> json = ParseJson(file, *text, _report);
    if (!json)
        return nullptr;
    FieldContext context(_registry, _report, file, true);
    const Json *objects = content::Member(*json, "objects");
    if (objects == nullptr || !objects->is_array()) {
        context.Error("expected {\"objects\": [...]}");
        return nullptr;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (it.key() == "objects")
            continue;
        auto step = context.At(it.key());
        context.Error("unknown key \"" + it.key() + "\"");
    }
    ObjectTreeReader reader(*this, context);
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<SceneObject *> rootPointers;
    {
        auto listStep = context.At("objects");
        for (size_t i = 0; i < objects->size(); ++i) {
            auto step = context.At(i);
            if (auto root = reader.ReadObject((*objects)[i], "GameObject")) {
                rootPointers.push_back(root.get());
                roots.push_back(std::move(root));
            }
        }
    }
    reader.ResolveObjectRefs(rootPointers);
    auto scene = std::make_unique<SceneAsset>(std::move(roots));
    std::string stem = NameOf(file);
    scene->SetIdentity(file, stem.substr(0, stem.find('.')));
    SceneAsset *raw = scene.get();
    _scenes.emplace(file, std::move(scene));
    ResolveAssetRefs(context);
    return raw;
}

void Resources::ResolveAssetRefs(FieldContext &context) {
    // Loading a referenced asset may read other files, each with its own context.
    std::vector<PendingAssetRef> pending = std::move(context.AssetRefs());
    context.AssetRefs().clear();
    for (const PendingAssetRef &ref : pending) {
        Asset *asset = ref.wantsText ? LoadText(ref.path) : LoadAsset(ref.path);
        if (asset == nullptr) {
            _report.Add(context.File(), ref.pointer, "no asset at \"" + ref.path + "\"");
        } else if (!ref.bind(*asset)) {
            _report.Add(context.File(), ref.pointer, "the asset at \"" + ref.path + "\" has another type");
        }
    }
}

} // namespace engine
