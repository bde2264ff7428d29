#pragma once
// Something loaded from content by resource path: a definition, a template,
// a sprite, a sound. The resource cache owns one instance per path for the
// whole run, so holders keep plain pointers.

#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;

    // The file name without extension; it is the asset's id.
    const std::string &Name() const { return _name; }
    // The resource path it was loaded from, e.g. "Game/Currency/Wood".
    const std::string &Path() const { return _path; }

    void SetIdentity(std::string path, std::string name) {
        _path = std::move(path);
        _name = std::move(name);
    }

private:
    std::string _name;
    std::string _path;
};

} // namespace engine
