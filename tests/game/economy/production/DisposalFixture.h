#pragma once
// Disposal buildings on a hand-ticked clock: the payment zones' level (real
// scene, trigger physics, tweens, pools, currency service and flying pieces)
// with a recycler whose panel makes real counters, a converters table of the
// test's own rows, and the disposal system. The panel zone is wide and holds
// the small drop zone, so the leader can leave the drop zone and still stand
// by the panel.

#include "../../buildings/zones/PaymentZoneFixture.h"

#include "game/config/tables/ConvertersData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/production/ResourcesDisposeAddedReactiveSystem.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/RectTransform.h"

#include <map>
#include <memory>
#include <string>

namespace disposal_test {

class DisposalFixture : public payment_test::PaymentZoneFixture {
public:
    static constexpr glm::vec3 kDrop{0.0f, 0.0f, 0.0f};
    // Inside the panel zone, outside the drop zone.
    static constexpr glm::vec3 kByThePanel{0.0f, 0.0f, 6.0f};

    struct Recycler {
        payment_test::PaymentZoneFixture::Site site;
        game::OcResourcesDispose *dispose = nullptr;
        game::TriggerZone *panelZone = nullptr;
        game::TriggerZone *dropZone = nullptr;
        game::UiResourcesDisposeView *panel = nullptr;

        game::GameEntity *Entity() const { return site.view->Entity(); }
        game::UiCurrencyView *Counter(const std::string &id) const {
            auto found = panel->Currencies.find(id);
            return found != panel->Currencies.end() ? found->second.Get() : nullptr;
        }
        // The counter's amount text, "-" without a counter.
        std::string Shown(const std::string &id) const {
            game::UiCurrencyView *counter = Counter(id);
            return counter != nullptr && counter->textAmount ? counter->textAmount->text : "-";
        }
        std::string Total() const { return panel->textCurrencyExchangeCount->text; }
        bool IsShown() const { return panel->IsShow(); }
        bool IsEmptyShown() const { return panel->rootIsEmpty->ActiveSelf(); }
        bool IsInventoryShown() const { return panel->rootInventory->ActiveSelf(); }
    };

    DisposalFixture() {
        resources.assets[game::GameConfig::PathConvertersData] = &converters;
        // Defined after the currency service was made: a currency it does not hold.
        meat = &Define("Meat");
    }
    ~DisposalFixture() override {
        if (system)
            system->Dispose();
    }

    // A converters row: `resource` given up at `level` for `price` of `exchange` each.
    void Row(const std::string &resource, int32_t level, int32_t price, const std::string &exchange = "Gold") {
        converters.ConvertersTableData.push_back({resource, level, price, exchange});
        converters.ApplyData();
    }

    Recycler &StartRecycler(int32_t level) {
        Recycler &r = *recyclers.emplace_back(std::make_unique<Recycler>());
        MakeBuilding(r.site, "Recycler", level);
        r.site.object->GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
        r.dispose = &r.site.object->AddComponent<game::OcResourcesDispose>();
        r.panelZone = &MakeZone(*r.site.object, "Panel zone", {0.0f, 0.0f, 4.0f});
        r.panelZone->GameObject().GetComponent<engine::BoxCollider>()->size = {12.0f, 2.0f, 12.0f};
        r.dropZone = &MakeZone(*r.site.object, "Drop zone", kDrop);
        r.dispose->activateUiTriggerZone = r.panelZone;
        r.dispose->dropTriggerZone = r.dropZone;
        r.panel = &MakePanel(*r.site.object);
        r.dispose->uiResourcesDisposeView = r.panel;
        if (!system) {
            system = std::make_unique<game::ResourcesDisposeAddedReactiveSystem>(
                context, config, *controller, characters, scheduler, &applicationState);
        }
        r.site.view->Construct(scope, context, &bus, scope, pool.get(), &texts, &config, nullptr, &navMesh);
        system->Execute();
        journal.clear();
        return r;
    }

    void StandInDrop() {
        PlaceLeader(kDrop);
        Run(0.05f);
    }
    void StandByThePanel() {
        PlaceLeader(kByThePanel);
        Run(0.05f);
    }
    // Gold credited so far, as the currency service reported it.
    int32_t Credited(const std::string &id = "Gold") const {
        int32_t sum = 0;
        const std::string prefix = id + " ";
        for (const std::string &credit : credits) {
            if (credit.rfind(prefix, 0) == 0)
                sum += std::stoi(credit.substr(prefix.size()));
        }
        return sum;
    }

    game::ConvertersData converters;
    const game::CurrencyData *meat = nullptr;
    std::unique_ptr<game::ResourcesDisposeAddedReactiveSystem> system;
    std::vector<std::unique_ptr<Recycler>> recyclers;

private:
    // The panel as its layout holds it: a fading body, the empty and
    // inventory roots, the exchange total with its icon, and a grid of
    // counters made from a template with an amount and an icon.
    game::UiResourcesDisposeView &MakePanel(engine::SceneObject &parent) {
        engine::SceneObject &panelObject = Child(parent, "Panel");
        panelObject.AddComponent<engine::RectTransform>();
        auto &group = panelObject.AddComponent<engine::CanvasGroup>();
        auto &panel = panelObject.AddComponent<game::UiResourcesDisposeView>();
        engine::SceneObject &body = Child(panelObject, "Body");
        panel.Body = &body.AddComponent<engine::RectTransform>();
        panel.CanvasGroup = &group;
        panel.rootIsEmpty = &Child(body, "Empty");
        engine::SceneObject &inventory = Child(body, "Inventory");
        panel.rootInventory = &inventory;
        engine::SceneObject &exchange = Child(inventory, "Exchange");
        panel.inventoryResourcesHorizontalLayout = &exchange.AddComponent<engine::HorizontalLayout>();
        panel.textCurrencyExchangeCount = &Child(exchange, "Amount").AddComponent<engine::Text>();
        panel.imageCurrencyExchange = &Child(exchange, "Icon").AddComponent<engine::Image>();
        engine::SceneObject &grid = Child(inventory, "Grid");
        grid.AddComponent<engine::RectTransform>();
        panel.inventoryResourcesGridLayout = &grid.AddComponent<engine::GridLayout>();
        auto &collection = grid.AddComponent<game::CollectionCurrencyView>();
        engine::SceneObject &templateObject = Child(grid, "Template");
        templateObject.AddComponent<engine::RectTransform>();
        auto &counter = templateObject.AddComponent<game::UiCurrencyView>();
        counter.textAmount = &Child(templateObject, "Amount").AddComponent<engine::Text>();
        counter.icon = &Child(templateObject, "Icon").AddComponent<engine::Image>();
        templateObject.SetActive(false);
        collection.SetCollection(&grid.GetTransform(), &counter);
        panel.collectionCurrencyViewIsInventory = &collection;
        return panel;
    }
};

} // namespace disposal_test
