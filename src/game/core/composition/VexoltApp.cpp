/*
 * Reads the SDK settings from a JSON file and starts the SDK with them. Reading never stops the
 * start: on a bad file the fields stay empty and init still runs. The file's path is shared static
 * state, so a different path has to be set before init to have an effect.
 */
#include "game/core/composition/VexoltApp.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace game {
namespace {

constexpr const char *kOwner = "VexoltApp";

// The default path is built on the first call, and the same string is returned by reference
// afterwards, which lets the setter replace it in place.
std::string &SettingsPath() {
    static std::string path = std::string(CASTLE_CONTENT_DIR) + "/sdk/vexolt_settings.json";
    return path;
}

// Copies a text field; a wrong type is logged by name and leaves the target empty.
void ReadText(const nlohmann::json &object, const char *field, const std::string &where, std::string &target) {
    auto found = object.find(field);
    // An absent field is not an error: it returns without a log and the target keeps its value.
    if (found == object.end())
        return;
    if (found->is_string())
        target = found->get<std::string>();
    else
        engine::Log::Error(kOwner, where + " " + field + ": expected a text");
}

} // namespace

VexoltAppSettings VexoltAppSettings::Read(const std::string &path) {
    VexoltAppSettings settings;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Log::Error(kOwner, "no SDK settings file " + path + "; the SDK starts without an application key");
        return settings;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // The false turns off exceptions, so malformed text yields a discarded value, which the next
    // check catches along with roots such as an array.
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error(kOwner, path + ": expected a JSON object; the SDK starts without an application key");
        return settings;
    }
    ReadText(root, "appKey", path, settings.appKey);
    ReadText(root, "buildVersion", path, settings.buildVersion);
    auto other = root.find("otherPlatform");
    if (other != root.end() && other->is_object()) {
        const std::string where = path + " otherPlatform";
        ReadText(*other, "appName", where, settings.otherPlatform.appName);
        ReadText(*other, "bundle", where, settings.otherPlatform.bundle);
        ReadText(*other, "appKey", where, settings.otherPlatform.appKey);
        ReadText(*other, "secret", where, settings.otherPlatform.secret);
    }
    return settings;
}

void VexoltApp::init() {
    sdk::VexoltConfig config;
    const VexoltAppSettings settings = VexoltAppSettings::Read(SettingsPath());
    // Only the key and the build version reach the SDK configuration.
    config.appKey = settings.appKey;
    config.buildVersion = settings.buildVersion;
    sdk::Vexolt::init(config);
}

void VexoltApp::SetSettingsFile(std::string path) {
    SettingsPath() = std::move(path);
}

const std::string &VexoltApp::SettingsFile() {
    return SettingsPath();
}

} // namespace game
