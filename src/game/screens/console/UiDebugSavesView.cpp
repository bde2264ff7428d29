/*
 * Wires the panel's buttons to three HTTP requests: a PUT that stores the running save, a GET of
 * the stored names and a GET of one save. Each request passes CanSend first and is tied to the
 * view's lifetime with TieTo, which is why its callback may use `this`. An import runs through
 * ShowImportView, ParseSaveList, AddSaveItem, SelectSaveItem and LoadSave, with an item's caption
 * carrying the name from the first GET to the second. Construct has to run before Initialize,
 * which already reads the preferences.
 */
#include "game/screens/console/UiDebugSavesView.h"

#include "game/config/tables/GameConfig.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/IDao.h"
#include "game/core/save/SaveRecordJson.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/screens/console/SaveData.h"
#include "game/screens/console/UiDebugConsoleView.h"
#include "game/ui_framework/IModalWindowController.h"

#include "engine/kernel/Log.h"
#include "engine/net/IRestClient.h"
#include "engine/prefs/IPreferences.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <random>

namespace game {
namespace {

constexpr std::string_view kOwner = "UiDebugSavesView";
constexpr const char *kDeviceIdKey = "DebugDeviceId";
// Success means exactly this status; a 204, for instance, would be shown as an error.
constexpr long kStatusOk = 200;

void SetInteractable(const engine::ObjectRef<engine::Button> &button, bool value) {
    if (engine::Button *b = button.Get())
        b->interactable = value;
}

void SetShown(UiView *view, bool value) {
    if (view != nullptr)
        view->Show(value);
}

// The action is copied into the handler and the subscription ends with the owner's lifetime, so
// what the action captures must live at least as long as the owner. A missing button is skipped.
template <class T> void OnClick(const engine::ObjectRef<engine::Button> &button, const UiView &owner, T action) {
    if (engine::Button *b = button.Get())
        b->OnClick().Subscribe([action](engine::Unit) { action(); }).AddTo(owner.Lifetime());
}

// Ties a request to the panel: its continuation is dropped once the panel is gone.
void TieTo(const UiView &owner, const engine::RestRequest &request) {
    engine::Subscription(std::make_shared<engine::RestRequest>(request)).AddTo(owner.Lifetime());
}

} // namespace

void UiDebugSavesExportView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiDebugSavesExportView;
    registry.Type<U>("UiDebugSavesExportView")
        .Base<UiView>()
        .Field("inputField", &U::inputField)
        .Field("buttonExport", &U::buttonExport)
        .Field("buttonCancel", &U::buttonCancel);
}

void UiDebugSaveItem::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiDebugSaveItem>("UiDebugSaveItem")
        .Base<UiView>()
        .Field("caption", &UiDebugSaveItem::caption)
        .Field("buttonSelect", &UiDebugSaveItem::buttonSelect);
}

// AddFields is inherited from UiCollection, so the registered fields follow the base class and not
// a list kept here.
void CollectionDebugSaveItem::RegisterType(engine::TypeRegistry &registry) {
    auto type = registry.Type<CollectionDebugSaveItem>("CollectionDebugSaveItem");
    AddFields(type);
}

void UiDebugSavesImportView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiDebugSavesImportView;
    registry.Type<U>("UiDebugSavesImportView")
        .Base<UiView>()
        .Field("collectionDebugSaveItems", &U::collectionDebugSaveItems)
        .Field("buttonCancel", &U::buttonCancel);
}

void UiDebugSavesView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiDebugSavesView;
    registry.Type<U>("UiDebugSavesView")
        .Base<UiView>()
        .Field("buttonImport", &U::buttonImport)
        .Field("buttonExport", &U::buttonExport)
        .Field("exportView", &U::exportView)
        .Field("importView", &U::importView);
}

// The services are kept as plain pointers and must outlive this view. The base address is copied
// out of the config, while the console is held by reference object and looked up again at each
// use, since it may be gone by then.
void UiDebugSavesView::Construct(const GameConfig &gameConfig, IModalWindowController &modalWindowController,
                                 IGameDataController &gameDataController,
                                 IGameDataLoadController &gameDataLoadController,
                                 ILocalStorageDao<GameDataVo> &localStorage, ISceneController &sceneController,
                                 UiDebugConsoleView &console, engine::IRestClient &restClient,
                                 engine::IPreferences &preferences) {
    _dataBaseUrl = gameConfig.Firebasedb();
    _modalWindowController = &modalWindowController;
    _gameDataController = &gameDataController;
    _gameDataLoadController = &gameDataLoadController;
    _localStorage = &localStorage;
    _sceneController = &sceneController;
    _console = engine::ObjectRef<UiDebugConsoleView>(console);
    _restClient = &restClient;
    _preferences = &preferences;
}

void UiDebugSavesView::Initialize() {
    // Showing the tab closes both sub-panels, so it reopens on its two main buttons even if it was
    // hidden with one of them open.
    OnShow()
        .Subscribe([this](UiView *) {
            SetShown(exportView.Get(), false);
            SetShown(importView.Get(), false);
        })
        .AddTo(Lifetime());
    OnClick(buttonImport, *this, [this] { ShowImportView(); });
    OnClick(buttonExport, *this, [this] { SetShown(exportView.Get(), true); });
    if (UiDebugSavesExportView *view = exportView.Get()) {
        OnClick(view->buttonExport, *this, [this] { Export(); });
        OnClick(view->buttonCancel, *this, [this] { SetShown(exportView.Get(), false); });
        // The identifier is only a starting value: Export reads the field again, so a typed name
        // replaces it.
        if (engine::InputField *input = view->inputField.Get())
            input->SetText(DeviceIdentifier(*_preferences));
    }
    if (UiDebugSavesImportView *view = importView.Get())
        OnClick(view->buttonCancel, *this, [this] { SetShown(importView.Get(), false); });
    SetShown(exportView.Get(), false);
    SetShown(importView.Get(), false);
}

void UiDebugSavesView::Export() {
    UiDebugSavesExportView *view = exportView.Get();
    engine::InputField *input = view != nullptr ? view->inputField.Get() : nullptr;
    const std::string name = input != nullptr ? input->GetText() : std::string();
    // A missing view or input leaves the name empty, which CanSend refuses. Past this point `view`
    // is therefore not null and can be used without another test.
    if (!CanSend("Export", name))
        return;
    // Off until the reply comes, so a second press cannot start another PUT while this one is
    // running.
    SetInteractable(view->buttonExport, false);
    std::shared_ptr<GameDataVo> record = _gameDataController->GetActualGameDataForSave();
    // The record travels as JSON text inside a second JSON object that also holds the name;
    // LoadSave unpacks the two layers in the reverse order.
    const SaveData saveData{name, record ? _localStorage->GetJson(*record) : std::string()};
    engine::RestRequest request = _restClient->Put(SaveUrl(name), saveData.ToJson());
    request.Then([this](const engine::RestResponse &response) {
        // The panel is looked up again because the reply comes later, when the one from the start
        // of Export may no longer exist. The button is restored whatever the status.
        if (UiDebugSavesExportView *shown = exportView.Get()) {
            SetInteractable(shown->buttonExport, true);
            shown->Hide();
        }
        engine::Log::InfoF(kOwner, "Status : {0}", response.status);
        if (response.status == kStatusOk)
            _modalWindowController->UiNotificationOk(
                "<color=#008000ff>Congratulations</color>\nthe save was successful", {});
        else
            ShowError(response.status);
    });
    TieTo(*this, request);
}

void UiDebugSavesView::ShowImportView() {
    UiDebugSavesImportView *view = importView.Get();
    if (view == nullptr)
        return;
    view->Show(true);
    // Emptied before the request goes out, so names from an earlier opening are not listed twice
    // and a failed request leaves an empty list.
    if (CollectionDebugSaveItem *list = view->collectionDebugSaveItems.Get())
        list->Clear();
    // A listing has no save name; the fixed word "list" just satisfies the name test, leaving the
    // address test to decide.
    if (!CanSend("ShowImportView", "list"))
        return;
    // With shallow=true the store answers with the keys and `true` in place of nested content, so
    // the saves themselves are not downloaded to show their names.
    engine::RestRequest request = _restClient->Get(_dataBaseUrl + "/DebugSaves/.json?shallow=true");
    request.Then([this](const engine::RestResponse &response) {
        if (response.status != kStatusOk) {
            ShowError(response.status);
            return;
        }
        std::vector<std::string> names;
        std::string error;
        if (!ParseSaveList(response.body, names, error)) {
            engine::Log::ErrorF(kOwner, "the stored saves cannot be listed: {0}", error);
            return;
        }
        for (const std::string &name : names)
            AddSaveItem(name);
    });
    TieTo(*this, request);
}

void UiDebugSavesView::AddSaveItem(const std::string &name) {
    UiDebugSavesImportView *view = importView.Get();
    CollectionDebugSaveItem *list = view != nullptr ? view->collectionDebugSaveItems.Get() : nullptr;
    UiDebugSaveItem *item = list != nullptr ? list->AddItem() : nullptr;
    if (item == nullptr)
        return;
    if (engine::Text *caption = item->caption.Get()) {
        // A stored name is shown as it is, never as markup.
        caption->richText = false;
        caption->text = name;
    }
    // The handler keeps a reference object rather than a pointer and is bound to the item's
    // lifetime, so a click on a row that has been removed finds nothing to select.
    engine::ObjectRef<UiDebugSaveItem> itemRef(*item);
    OnClick(item->buttonSelect, *item, [this, itemRef] {
        if (UiDebugSaveItem *selected = itemRef.Get())
            SelectSaveItem(*selected);
    });
}

// The name is read back from the caption, so the caption must hold the exact stored name: any
// prefix or shortening added for display would end up in the requested address.
void UiDebugSavesView::SelectSaveItem(UiDebugSaveItem &item) {
    engine::Text *caption = item.caption.Get();
    const std::string name = caption != nullptr ? caption->text : std::string();
    if (!CanSend("SelectSaveItem", name))
        return;
    SetInteractable(item.buttonSelect, false);
    engine::RestRequest request = _restClient->Get(SaveUrl(name));
    // The name is captured by value because the item may be gone when the reply arrives.
    request.Then([this, name](const engine::RestResponse &response) {
        if (response.status != kStatusOk) {
            ShowError(response.status);
            return;
        }
        LoadSave(name, response.body);
    });
    TieTo(*this, request);
}

// Two parsing steps share `error`: the outer object first, then the record text in its Data. If
// either fails, `record` stays null, the reason is logged and the running save is left alone.
void UiDebugSavesView::LoadSave(const std::string &name, const std::string &body) {
    std::string error;
    std::optional<SaveData> saveData = SaveData::FromJson(body, error);
    std::shared_ptr<GameDataVo> record;
    if (saveData)
        record = SaveRecordJson<GameDataVo>::FromJson(saveData->Data, error);
    if (!record) {
        engine::Log::ErrorF(kOwner, "save '{0}' not loaded: {1}", name, error);
        return;
    }
    // The record is handed over before the level load is requested, and only once it has parsed
    // completely. It is moved from, so it must not be used below.
    _gameDataLoadController->SetCloudSave(std::move(record));
    if (UiDebugConsoleView *console = _console.Get())
        console->Hide();
    _sceneController->LoadGameLevel();
}

void UiDebugSavesView::ShowError(long statusCode) {
    _modalWindowController->UiNotificationOk(GetErrorMessage(statusCode), {});
}

// Builds the text without any object state; 404 gives a red first line and ends in "StatusCode:"
// with 404 on the line below.
std::string UiDebugSavesView::GetErrorMessage(long statusCode) {
    return "<color=#ff0000ff>Ups</color>\nSomething went wrong\nStatusCode:\n" + std::to_string(statusCode);
}

bool UiDebugSavesView::CanSend(const std::string &what, const std::string &name) const {
    if (_dataBaseUrl.empty()) {
        engine::Log::ErrorF(kOwner, "{0}: no store address (firebasedb is empty), nothing sent", what);
        return false;
    }
    // "/DebugSaves/.json" is the whole store: a PUT there would replace every save.
    if (name.empty()) {
        engine::Log::ErrorF(kOwner, "{0}: the save name is empty, nothing sent", what);
        return false;
    }
    return true;
}

// The base address is joined as it is, so it should not end in a slash. With base "B" and name "my
// save" the result is "B/DebugSaves/my%20save.json".
std::string UiDebugSavesView::SaveUrl(const std::string &name) const {
    return _dataBaseUrl + "/DebugSaves/" + EscapeSegment(name) + ".json";
}

std::string UiDebugSavesView::EscapeSegment(const std::string &name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // The byte is taken as unsigned so that values above 0x7F give valid table indexes; a signed
    // char could shift to a negative one.
    for (unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            // High half first, then low: '/' is 0x2F, giving 2 and 15 and so "%2F", which keeps a
            // slash in a name from adding a path level. UTF-8 characters become one such triple
            // per byte.
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    return escaped;
}

bool UiDebugSavesView::ParseSaveList(const std::string &body, std::vector<std::string> &names, std::string &error) {
    names.clear();
    // Ordered, so the list keeps the store's order.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(body, nullptr, false);
    // Parsing runs with exceptions off, so malformed text shows up as a discarded value and has to
    // be tested before any other use.
    if (json.is_discarded()) {
        error = "the listing is not JSON";
        return false;
    }
    // An empty store answers null, which counts as a valid listing with no names.
    if (json.is_null())
        return true;
    if (!json.is_object()) {
        error = "the listing is not a JSON object";
        return false;
    }
    for (const auto &[name, value] : json.items()) {
        // The type is tested before the value is read, because get<bool> throws on other types.
        // From {"a":true,"b":1} only "a" is kept.
        if (value.is_boolean() && value.get<bool>())
            names.push_back(name);
    }
    return true;
}

// The first call creates the identifier and later ones return the stored text, so the default
// export name stays the same between runs and a repeated export replaces the same entry.
std::string UiDebugSavesView::DeviceIdentifier(engine::IPreferences &preferences) {
    std::string id = preferences.GetString(kDeviceIdKey);
    if (!id.empty())
        return id;
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    // Each pass keeps the low four bits of a random number as one hex digit, so 32 passes give 128
    // bits.
    for (int i = 0; i < 32; ++i)
        id += kHex[random() & 0x0F];
    preferences.SetString(kDeviceIdKey, id);
    preferences.Save();
    return id;
}

} // namespace game
