#pragma once
// Trade tents on a hand-ticked clock: the payment zones' level (real scene,
// trigger physics, tweens, pools, currency service and flying pieces) with
// small tents whose canvases make real counters, real display piles and
// customer queues, a market table of our own, the tent system, a top bar
// whose items the test sets, and a carrier with a real carried stack.

#include "../../buildings/zones/PaymentZoneFixture.h"

#include "game/battle/formations/CharacterFormation.h"
#include "game/battle/formations/StockFormation.h"
#include "game/config/tables/MarketsData.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/economy/trade/TradeTentAddedReactiveSystem.h"
#include "game/economy/trade/TradeTentLevelData.h"
#include "game/screens/common/UiBuildingMarketCapacityView.h"
#include "game/screens/common/UiWorldCanvasViews.h"
#include "game/screens/hud/IUiPlayerResourcesViewPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/kernel/Log.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace trade_test {

// The top bar's items as the test sets them; an id without an item is a
// currency the bar does not list.
class FakeTopBar final : public game::IUiPlayerResourcesViewPresenter {
public:
    engine::Observable<std::string> OnHasSetValueNotZero() const override { return shown.AsObservable(); }
    void ShowPanel() override {}
    void HidePanel() override {}
    const game::ResourceItemViews &GetResourceItems() const override { return items; }

    // Adds an item of the currency, shown non-zero or not yet.
    void List(const std::string &id, bool hasShownNonZero) {
        auto &item = *owned.emplace_back(std::make_unique<game::UiResourceItemView>());
        item.CurrencyId = id;
        item.HasSetValueNotZero = hasShownNonZero;
        items[id] = &item;
    }
    // The bar shows the currency non-zero for the first time.
    void ShowNonZero(const std::string &id) {
        items[id]->HasSetValueNotZero = true;
        shown.OnNext(id);
    }

    game::ResourceItemViews items;
    std::vector<std::unique_ptr<game::UiResourceItemView>> owned;
    engine::Subject<std::string> shown;
};

// Saved tent fills per currency id.
inline game::CurrencyAmountsTable SavedFills(std::initializer_list<std::pair<const char *, int32_t>> values) {
    game::CurrencyAmountsTable table = game::NewTable<std::string, int32_t>();
    for (auto [id, amount] : values)
        table->Set(id, amount);
    return table;
}

// A column of the market table: sold currency, capacity, order bounds, price.
struct Column {
    std::string currency;
    int32_t capacity = 0;
    int32_t minOrder = 1;
    int32_t maxOrder = 5;
    std::string payCurrency = "Gold";
    int32_t price = 1;
};

class TradeTentFixture : public payment_test::PaymentZoneFixture {
public:
    static constexpr float kHideClip = 0.5f;

    struct Tent {
        payment_test::PaymentZoneFixture::Site site;
        game::OcTradeTent *tent = nullptr;
        game::TriggerZone *collect = nullptr;
        game::TriggerZone *canvasZone = nullptr;
        game::TriggerZone *leaderCounter = nullptr;
        game::TriggerZone *sellerCounter = nullptr;
        game::UiBuildingMarketCapacityView *canvas = nullptr;
        engine::Animator *canvasAnimator = nullptr;
        std::vector<game::StockFormation *> piles;
        std::vector<game::CharacterFormation *> queues;

        game::GameEntity *Entity() const { return site.view->Entity(); }
        game::UiCurrencyView *Counter(const std::string &id) const {
            auto found = canvas->Currencies.find(id);
            return found != canvas->Currencies.end() ? found->second.Get() : nullptr;
        }
        int32_t Fill(const std::string &id) const {
            game::UiCurrencyView *counter = Counter(id);
            return counter != nullptr ? counter->AccumulatedProgressAmount : -1;
        }
        bool IsCounterShown(const std::string &id) const {
            game::UiCurrencyView *counter = Counter(id);
            return counter != nullptr && counter->GameObject().ActiveSelf();
        }
        bool IsCanvasShown() const { return canvas->GameObject().ActiveSelf(); }
        // Each slot of the pile as the currency of its item, "-" when empty.
        std::vector<std::string> Slots(size_t pile = 0) const {
            std::vector<std::string> slots;
            for (const game::StockData &slot : piles[pile]->items) {
                const game::LootAnimation *item = slot.LootAnimation.Get();
                slots.push_back(item != nullptr ? item->GetCurrencyAmount()->Id() : "-");
            }
            return slots;
        }
        // The currencies whose icons list what the next level adds.
        std::vector<std::string> NextLevelIcons() const {
            std::vector<std::string> ids;
            for (const game::UiCurrencyView *icon : canvas->collectionNeedUpgradeCurrencyView->GetItems())
                ids.push_back(icon->CurrencyId);
            return ids;
        }
    };

    TradeTentFixture() {
        markets.BindConfig(config);
        hideController.AddParameter({"hide", engine::AnimatorParameterType::Trigger, 0.0f});
        hideController.AddClip({"Idle", 1.0f, true, {}});
        hideController.AddClip({"CanvasHide", kHideClip, false, {}});
        hideController.AddState({"Idle", "Idle", 1.0f, "", ""});
        hideController.AddState({"Hide", "CanvasHide", 1.0f, "", ""});
        hideController.AddTransition({"", "Hide", "hide"});
    }
    ~TradeTentFixture() override {
        if (system)
            system->Dispose();
    }

    // A market row of the building at `level`; empty columns for the rest.
    void Row(const std::string &building, int32_t level, std::vector<Column> columns, int32_t maxQueue = 3) {
        game::MarketScheme &row = markets.MarketsTableData.emplace_back();
        row.BuildingID = building;
        row.BuildLV = level;
        row.ServiceSpeedPlayer = 1;
        row.ServiceSpeedBot = 2;
        row.MaxQueue = maxQueue;
        columns.resize(4);
        auto set = [](const Column &c, std::string &id, int32_t &cap, int32_t &minOrder, int32_t &maxOrder,
                      std::string &pay, int32_t &price) {
            id = c.currency;
            cap = c.capacity;
            minOrder = c.minOrder;
            maxOrder = c.maxOrder;
            pay = c.currency.empty() ? "" : c.payCurrency;
            price = c.currency.empty() ? 0 : c.price;
        };
        set(columns[0], row.Currency1, row.MaxCapacity1, row.MinOrder1, row.MaxOrder1, row.PayCurrency1,
            row.PayCurrencyAmount1);
        set(columns[1], row.Currency2, row.MaxCapacity2, row.MinOrder2, row.MaxOrder2, row.PayCurrency2,
            row.PayCurrencyAmount2);
        set(columns[2], row.Currency3, row.MaxCapacity3, row.MinOrder3, row.MaxOrder3, row.PayCurrency3,
            row.PayCurrencyAmount3);
        set(columns[3], row.Currency4, row.MaxCapacity4, row.MinOrder4, row.MaxOrder4, row.PayCurrency4,
            row.PayCurrencyAmount4);
        markets.ApplyData();
    }

    // A tent of building data `name` at `at`: collect zone with a drop point,
    // a canvas zone 6 units to its side, `slots` slots per pile and one
    // customer queue per level entry.
    Tent &MakeTent(const std::string &name, glm::vec3 at, int32_t level, std::vector<int> slots = {10},
                   int entries = 3) {
        Tent &t = *tents.emplace_back(std::make_unique<Tent>());
        payment_test::PaymentZoneFixture::Site &site = t.site;
        MakeBuilding(site, name, level);
        t.tent = &site.object->AddComponent<game::OcTradeTent>();
        t.tent->SetMarketsData(&markets);
        t.collect = &MakeZone(*site.object, name + " collect", at);
        t.tent->collectTriggerZone = t.collect;
        engine::SceneObject &drop = Child(*site.object, "Drop");
        drop.GetTransform().SetPosition(at + glm::vec3(0.0f, 1.0f, 2.0f));
        t.tent->collectDropPoint = &drop.GetTransform();
        t.canvasZone = &MakeZone(*site.object, name + " canvas zone", at + glm::vec3(6.0f, 0.0f, 0.0f));
        t.tent->playerActivateTriggerZone = t.canvasZone;
        t.leaderCounter = &MakeZone(*site.object, name + " leader counter", at + glm::vec3(-20.0f, 0.0f, 0.0f));
        t.tent->tradeTriggerZonePlayerLeader = t.leaderCounter;
        t.sellerCounter = &MakeZone(*site.object, name + " seller counter", at + glm::vec3(-30.0f, 0.0f, 0.0f));
        t.tent->tradeTriggerZonePlayer = t.sellerCounter;
        MakeCanvas(t, name);
        for (size_t p = 0; p < slots.size(); ++p) {
            engine::SceneObject &pileObject = Child(*site.object, "Pile " + std::to_string(p));
            auto &pile = pileObject.AddComponent<game::StockFormation>();
            for (int i = 0; i < slots[p]; ++i)
                Child(pileObject, "root_" + std::to_string(i + 1));
            t.tent->_stockFormations.emplace_back(&pile);
            t.piles.push_back(&pile);
        }
        for (int i = 0; i < entries; ++i) {
            engine::SceneObject &queueObject = Child(*site.object, "Queue " + std::to_string(i + 1));
            auto &queue = queueObject.AddComponent<game::CharacterFormation>();
            for (int k = 0; k < 3; ++k)
                Child(queueObject, "place_" + std::to_string(k + 1));
            queue.Init();
            t.tent->levelData.emplace_back().characterFormation = &queue;
            t.queues.push_back(&queue);
        }
        return t;
    }

    // The system, made once, then the tent's entity; the first frame wires it.
    void Inject(Tent &t) {
        if (!system) {
            system = std::make_unique<game::TradeTentAddedReactiveSystem>(bus, context, buildingsProvider, *controller,
                                                                          characters, &topBar, *pool, scope);
            system->SetLoadedData(gameData, false);
            system->Initialize();
        }
        t.site.view->Construct(scope, context, &bus, scope, pool.get(), &texts, &config, nullptr, &navMesh);
        system->Execute();
    }
    Tent &StartTent(const std::string &name, glm::vec3 at, int32_t level, std::vector<int> slots = {10},
                    int entries = 3) {
        Tent &t = MakeTent(name, at, level, std::move(slots), entries);
        Inject(t);
        journal.clear();
        return t;
    }

    // Stands the leader in the tent's collect zone until it activates.
    void StandInCollect(const Tent &t) {
        PlaceLeader(t.collect->GetTransform().Position());
        Run(0.05f);
    }
    void StandByCanvas(const Tent &t) {
        PlaceLeader(t.canvasZone->GetTransform().Position());
        Run(0.05f);
    }
    // Runs until nothing flies into the tent any more (at most `seconds`).
    void Settle(float seconds = 5.0f) { Run(seconds); }

    // A carrier whose stack holds pieces of `currency` with these amounts, oldest first.
    game::CharacterView &Carrier(const game::CurrencyData &currency, const std::vector<int32_t> &amounts) {
        auto &carrier = *carriers.emplace_back(
            std::make_unique<game::CharacterView>(std::make_unique<loot_test::FakeViewObject>()));
        engine::SceneObject &root = scenes->CreateObject("CarrierStack");
        root.GetTransform().SetPosition({0.0f, 1.0f, -6.0f});
        carrier.stackRoot = &root.GetTransform();
        for (int32_t units : amounts) {
            game::LootAnimation &piece = Piece(currency, {0.0f, 1.0f, -6.0f});
            piece.SetCurrencyAmount(Amount(currency, units));
            piece.SetShouldStack(true);
            carrier.StackLootAnimation(piece);
        }
        return carrier;
    }

    int32_t SavedFill(const Tent &t, const std::string &id) const {
        const auto &table = gameData->LevelVo->TradeTentCollectedZoneAccumulated;
        const game::CurrencyAmountsTable *filled = table != nullptr ? table->Find(t.site.view->Guid()) : nullptr;
        const int32_t *amount = filled != nullptr && *filled != nullptr ? (*filled)->Find(id) : nullptr;
        return amount != nullptr ? *amount : -1;
    }

    game::MarketsData markets;
    FakeTopBar topBar;
    engine::AnimatorController hideController;
    std::unique_ptr<game::TradeTentAddedReactiveSystem> system;
    std::vector<std::unique_ptr<Tent>> tents;
    std::vector<std::unique_ptr<game::CharacterView>> carriers;

private:
    // The capacity canvas: counters with amount, maximum and icon, the icons
    // of the next level, and a body animator whose "CanvasHide" clip the hide waits for.
    void MakeCanvas(Tent &t, const std::string &name) {
        engine::SceneObject &canvasObject = Child(*t.site.object, name + " capacity");
        auto &canvas = canvasObject.AddComponent<game::UiBuildingMarketCapacityView>();
        engine::SceneObject &body = Child(canvasObject, "Body");
        t.canvasAnimator = &body.AddComponent<engine::Animator>();
        t.canvasAnimator->SetController(&hideController);
        canvas.bodyRoot = &body;
        canvas.animatorBodyRoot = t.canvasAnimator;
        canvas.animatorTriggerHide = "hide";
        canvas.animationClipNameHide = "CanvasHide";
        canvas.collectionCurrencyView = &Collection(body, "Counters", true);
        canvas.collectionNeedUpgradeCurrencyView = &Collection(body, "Next", false);
        t.canvas = &canvas;
        t.tent->uiBuildingMarketCapacityView = &canvas;
    }
    game::CollectionCurrencyView &Collection(engine::SceneObject &parent, const std::string &name, bool withTexts) {
        engine::SceneObject &root = Child(parent, name);
        auto &collection = root.AddComponent<game::CollectionCurrencyView>();
        engine::SceneObject &templateObject = Child(root, "Template");
        auto &counter = templateObject.AddComponent<game::UiCurrencyView>();
        if (withTexts) {
            counter.textAmount = &Child(templateObject, "Amount").AddComponent<engine::Text>();
            counter.textMaximum = &Child(templateObject, "Maximum").AddComponent<engine::Text>();
        }
        counter.icon = &Child(templateObject, "Icon").AddComponent<engine::Image>();
        templateObject.SetActive(false);
        collection.SetCollection(&root.GetTransform(), &counter);
        return collection;
    }
};

} // namespace trade_test
