#pragma once
// The saves tab of the developer console: exports the running saved game
// under a name to a remote JSON store, lists the stored names and loads one
// of them as the running game. What comes back is checked as a local save
// file would be before anything replaces the running save.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class IPreferences;
class IRestClient;
class InputField;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

class GameConfig;
class IGameDataController;
class IGameDataLoadController;
class IModalWindowController;
class ISceneController;
class UiDebugConsoleView;
struct GameDataVo;
template <class T> class ILocalStorageDao;

class UiDebugSavesExportView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::InputField> inputField;
    engine::ObjectRef<engine::Button> buttonExport;
    engine::ObjectRef<engine::Button> buttonCancel;
};

// One stored save in the list.
class UiDebugSaveItem : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> caption;
    engine::ObjectRef<engine::Button> buttonSelect;
};

class CollectionDebugSaveItem : public UiCollection<UiDebugSaveItem> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

class UiDebugSavesImportView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<CollectionDebugSaveItem> collectionDebugSaveItems;
    engine::ObjectRef<engine::Button> buttonCancel;
};

class UiDebugSavesView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonImport;
    engine::ObjectRef<engine::Button> buttonExport;
    engine::ObjectRef<UiDebugSavesExportView> exportView;
    engine::ObjectRef<UiDebugSavesImportView> importView;

    void Construct(const GameConfig &gameConfig, IModalWindowController &modalWindowController,
                   IGameDataController &gameDataController, IGameDataLoadController &gameDataLoadController,
                   ILocalStorageDao<GameDataVo> &localStorage, ISceneController &sceneController,
                   UiDebugConsoleView &console, engine::IRestClient &restClient, engine::IPreferences &preferences);
    void Initialize();

    void Export();
    void ShowImportView();
    void SelectSaveItem(UiDebugSaveItem &item);
    void ShowError(long statusCode);

    // The notification text of a failed request.
    static std::string GetErrorMessage(long statusCode);
    // `name` as one path segment: every byte but A-Z, a-z, 0-9 and "-_.~" percent-encoded.
    static std::string EscapeSegment(const std::string &name);
    // The stored names of a listing in the body's order; false, with the
    // reason, when the body is no listing. A null body lists none; entries
    // whose value is not true are skipped.
    static bool ParseSaveList(const std::string &body, std::vector<std::string> &names, std::string &error);
    // A random identifier kept in the preferences: the default export name.
    static std::string DeviceIdentifier(engine::IPreferences &preferences);

private:
    // Logs and answers false when there is no store to send to or no name.
    bool CanSend(const std::string &what, const std::string &name) const;
    std::string SaveUrl(const std::string &name) const;
    void AddSaveItem(const std::string &name);
    void LoadSave(const std::string &name, const std::string &body);

    std::string _dataBaseUrl;
    IModalWindowController *_modalWindowController = nullptr;
    IGameDataController *_gameDataController = nullptr;
    IGameDataLoadController *_gameDataLoadController = nullptr;
    ILocalStorageDao<GameDataVo> *_localStorage = nullptr;
    ISceneController *_sceneController = nullptr;
    engine::ObjectRef<UiDebugConsoleView> _console;
    engine::IRestClient *_restClient = nullptr;
    engine::IPreferences *_preferences = nullptr;
};

} // namespace game
