/*
 * Builds the marker controller over two in-memory templates and places the buildings, zones and
 * collectables that missions look for. The constructor works from the bottom up: registered types,
 * templates, factories, renderer, then the controller that uses them. Wire() turns a mission's
 * streams into journal lines, and LiveMarkers() reads the scene back as text, so tests compare
 * plain strings. Missions are disposed in the destructor body, while the controllers they refer to
 * still exist.
 */
#include "MissionsFixture.h"

#include "engine/ui/RectTransform.h"

namespace missions_test {

namespace {

// A marker template: the marker component and one screen-edge indicator.
template <class T> std::unique_ptr<engine::Template> MarkerTemplate(const std::string &name, engine::Color color) {
    auto root = std::make_unique<engine::SceneObject>(name);
    root->GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    root->AddComponent<T>();
    root->AddComponent<engine::ScreenEdgeIndicator>().color = color;
    // The template takes over the whole object tree, so the caller has to keep the template alive
    // for as long as a factory points to it.
    return std::make_unique<engine::Template>(std::move(root));
}

} // namespace

MissionsFixture::MissionsFixture() {
    engine::RectTransform::RegisterFields(registry);
    engine::ScreenEdgeIndicator::RegisterFields(registry);
    engine::ScreenEdgeIndicatorRenderer::RegisterFields(registry);
    registry.Type<game::TargetIndicatorView>("TargetIndicatorView");
    registry.Type<game::TargetIndicatorUnlockView>("TargetIndicatorUnlockView");
    tutorialTemplate = MarkerTemplate<game::TargetIndicatorView>("TutorialMarker", engine::Color(1, 0.85f, 0, 1));
    commonTemplate = MarkerTemplate<game::TargetIndicatorUnlockView>("CommonMarker", engine::Color(0.2f, 0.5f, 1, 1));
    // The factories get plain pointers to the templates, so both templates have to exist before
    // this step and stay in place afterwards.
    tutorialFactory = std::make_unique<game::TargetIndicatorView::Factory>(tutorialTemplate.get(), *scenes, scope);
    commonFactory = std::make_unique<game::TargetIndicatorUnlockView::Factory>(commonTemplate.get(), *scenes, scope);
    engine::SceneObject &rendererObject = scenes->CreateObject("TargetIndicatorRenderer");
    rendererObject.AddComponent<engine::RectTransform>();
    renderer = &rendererObject.AddComponent<game::IndicatorRenderer>();
    markers = std::make_unique<game::TargetIndicatorsController>(tutorialFactory.get(), commonFactory.get(), renderer);
}

// Missions that completed have already disposed themselves and are skipped. Those still running,
// or ended with an error, are disposed here, before the vector frees them.
MissionsFixture::~MissionsFixture() {
    for (auto &mission : _missions)
        if (!mission->IsDispose())
            mission->Dispose();
    _missions.clear();
}

game::MissionData MissionsFixture::Row(int32_t number, const std::string &type, const std::string &x,
                                       const std::string &y, const std::string &z, const std::string &arrow) {
    game::MissionData row;
    row.Number = number;
    row.MissionType = type;
    row.ParamX = x;
    row.ParamY = y;
    row.ParamZ = z;
    row.ArrowType = arrow;
    return row;
}

// Each stream becomes one line: "complete", "error " with the message, or "progress " with the
// text the mission gives at that moment. The subscriptions are held by `taps`, not by the mission.
void MissionsFixture::Wire(game::Mission &mission) {
    mission.OnUpdateProgress()
        .Subscribe([this](game::Mission *updated) { journal.push_back("progress " + updated->GetProgressText()); })
        .AddTo(taps);
    mission.OnComplete().Subscribe([this] { journal.push_back("complete"); }).AddTo(taps);
    mission.OnCompleteWithError()
        .Subscribe([this](const std::string &error) { journal.push_back("error " + error); })
        .AddTo(taps);
}

// The optional zone is a child of the building, and the trigger component that points to it goes
// on the building itself. The view is then entered in the service under its data id, so a second
// building with the same id replaces the first in that lookup.
game::BuildingView &MissionsFixture::Building(const std::string &dataId, int32_t level, Zone zone, bool zoneShown,
                                              float x) {
    auto data = std::make_unique<game::BuildingData>();
    data->SetIdentity("Game/Buildings/" + dataId, dataId);
    // The plain pointer is taken before the move, since `data` is empty afterwards. The object
    // keeps its address while the vector grows.
    game::BuildingData *dataPointer = data.get();
    _buildingData.push_back(std::move(data));
    game::BuildingView &building = Injected<game::BuildingView>(dataId, [&](game::BuildingView &view) {
        engine::SceneObject &object = view.engine::Component::GameObject();
        object.GetTransform().SetPosition({x, 0.0f, 0.0f});
        view.level = level;
        view.guid = dataId;
        view.buildingData = dataPointer;
        if (zone == Zone::None)
            return;
        engine::SceneObject &zoneObject = scenes->CreateObject(dataId + (zone == Zone::Build ? " build" : " upgrade"));
        zoneObject.GetTransform().SetParent(&object.GetTransform(), false);
        // The offset is local to the building: with the default x of 10, and no rotation or
        // scaling, the zone stands at (10, 0, 2).
        zoneObject.GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});
        auto &trigger = zoneObject.AddComponent<game::TriggerZone>();
        if (zone == Zone::Build)
            object.AddComponent<game::OcBuildTrigger>().buildTriggerZone = &trigger;
        else
            object.AddComponent<game::OcUpgradeTrigger>().upgradeTriggerZone = &trigger;
        // Visibility is set last, once the trigger component refers to the zone, so a hidden zone
        // is still linked to its building.
        zoneObject.SetActive(zoneShown);
    });
    buildingsService.byDataId[dataId] = &building;
    return building;
}

// The building must have been made with Zone::Build, which is what adds the component read here.
game::TriggerZone *MissionsFixture::BuildZone(game::BuildingView &view) {
    return view.GetComponent<game::OcBuildTrigger>()->BuildTriggerZone();
}

// Needs a building made with Zone::Upgrade, for the same reason.
game::TriggerZone *MissionsFixture::UpgradeZone(game::BuildingView &view) {
    return view.GetComponent<game::OcUpgradeTrigger>()->UpgradeTriggerZone();
}

game::StartBattleTriggerZone &MissionsFixture::StartBattleZone() {
    engine::SceneObject &object = scenes->CreateObject("StartBattleZone");
    return object.AddComponent<game::StartBattleTriggerZone>();
}

// Adding the resource to `registered` is what lets the collectables double find it. The object's
// name cuts x down to a whole number, so Wood at x 3.7 is named "Wood at 3".
game::CollectedResource &MissionsFixture::Collectable(const std::string &currency, glm::vec3 at) {
    engine::SceneObject &object = scenes->CreateObject(currency + " at " + std::to_string(static_cast<int>(at.x)));
    object.GetTransform().SetPosition(at);
    auto &resource = object.AddComponent<game::CollectedResource>();
    collectables.registered.emplace_back(&resource, currency);
    return resource;
}

std::vector<std::string> MissionsFixture::LiveMarkers() const {
    std::vector<std::string> names;
    for (game::TargetIndicatorBase *marker : scenes->FindObjectsOfType<game::TargetIndicatorBase>(true)) {
        // A marker waiting to be destroyed can still be found in the scene. Skipping it lets a
        // test see the marker gone straight after Dispose().
        if (marker->GameObject().IsDestroyPending())
            continue;
        const engine::Transform *parent = marker->GetTransform().Parent();
        // Just two styles are told apart: a TargetIndicatorView reads as tutorial and every other
        // marker as common, giving for example "common under Goal".
        const char *style = dynamic_cast<game::TargetIndicatorView *>(marker) != nullptr ? "tutorial" : "common";
        names.push_back(std::string(style) + " under " + (parent != nullptr ? parent->GameObject().Name() : "none"));
    }
    return names;
}

} // namespace missions_test
