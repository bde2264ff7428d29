#pragma once
// Barracks on a small level: the squad formations' fixture (real units,
// layouts and a battle scope on a hand-ticked clock) with buildings made in
// code, a registry double that spawns real units into layouts and lists the
// two sides, and a wallet that holds balances and records each payment.

#include "../formations/FormationsFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/characters/CharacterData.h"
#include "game/core/services/SoundFxData.h"

#include "game/config/currencies/RecordingCurrencyController.h"

#include "engine/ecs/Systems.h"
#include "engine/kernel/Log.h"
#include "engine/reactive/Subject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace barracks_test {

using character_test::TestCharacterView;
using level_test::Journal;

// Balances by currency id; every payment goes into the journal.
class Wallet final : public currency_test::RecordingCurrencyController {
public:
    explicit Wallet(Journal &journal) : _journal(journal) {}
    std::map<std::string, int32_t> balance;

    bool HasCurrency(const game::CurrencyAmount &amount) const override {
        auto found = balance.find(amount.Id());
        return found != balance.end() && found->second >= amount.Amount();
    }
    void SpendCurrency(const game::CurrencyAmountPtr &amount, bool playSound) override {
        balance[amount->Id()] -= amount->Amount();
        _journal.push_back("spend " + amount->ToString() + (playSound ? " with sound" : ""));
    }

private:
    Journal &_journal;
};

// Spawns real units into the layout it is given, spending through the
// wallet when told; lists the two sides and the leader.
class SpawningRegistry final : public game::NullCharactersController {
public:
    using MakeUnit = std::function<TestCharacterView &(const std::string &id)>;
    SpawningRegistry(Journal &journal, Wallet &wallet) : _journal(journal), _wallet(wallet) {}

    CharacterList players;
    CharacterList enemies;
    game::CharacterView *leader = nullptr;
    MakeUnit make;
    int spawns = 0;

    engine::Observable<game::CharacterView *> OnCreateCharacter() const override { return created.AsObservable(); }
    const CharacterList &Players() const override { return players; }
    const CharacterList &Enemies() const override { return enemies; }
    game::CharacterView *PlayerMain() const override { return leader; }
    game::CharacterView *SpawnCharacterInSquadFormation(const std::string &id, const glm::vec3 &position,
                                                        bool spendResources, game::SquadFormation *squadFormation,
                                                        bool save) override;
    void ReAssignPlayerPosition(game::SquadFormationBase &squadFormation) override {
        _journal.push_back("reassign " + squadFormation.Name());
    }
    // Takes a unit out of its side, as the registry does after a death.
    void Remove(const game::CharacterView &unit);

    engine::Subject<game::CharacterView *> created;

private:
    Journal &_journal;
    Wallet &_wallet;
};

class BarracksFixture : public formations_test::FormationsFixture {
protected:
    BarracksFixture();
    ~BarracksFixture() override;

    struct Building {
        engine::SceneObject *object = nullptr;
        game::BuildingView *view = nullptr;
        game::GameEntity *entity = nullptr;
    };
    // A building at `level` whose components `setUp` adds and fills before it is injected, as content does.
    Building MakeBuilding(const std::string &name, int32_t level,
                          const std::function<void(engine::SceneObject &)> &setUp);
    // A soldier definition and a template whose unit carries it.
    game::CharacterData &Definition(const std::string &id, int32_t price, int sortOrder = 0);
    const engine::Template &SoldierTemplate(game::CharacterData &definition, bool isEnemy = false);
    // A layout object under `parent` with `slots` children, injected into the battle scope.
    game::SquadFormation &LayoutUnder(engine::SceneObject &parent, const std::string &name, int slots);
    // A unit of the player side already standing in `layout`.
    TestCharacterView &Standing(game::CharacterData &definition, game::SquadFormation &layout);

    // Frames on the fixture's clock, each running `systems` first; seconds at 1/8 s a frame.
    void Run(const std::vector<engine::IExecuteSystem *> &systems, int frames = 1);
    void RunSeconds(const std::vector<engine::IExecuteSystem *> &systems, double seconds) {
        Run(systems, static_cast<int>(seconds / kFrame + 0.5));
    }
    int Errors(const std::string &text) const;
    // The registry double's spawn and reassign lines, in order.
    Journal Spawns() const;
    std::vector<std::string> SquadNames(const game::SquadFormationBase &layout) const;

    Journal payments; // the wallet's lines only
    Wallet wallet{payments};
    SpawningRegistry spawning{journal, wallet};
    game::SoundFxData spawnSound;
    std::vector<game::SoundFxData *> soundsPlayed;
    std::map<std::string, game::CharacterData *> definitionsById;
    std::vector<std::unique_ptr<game::CharacterData>> definitions;
    engine::LogCapture log;
};

} // namespace barracks_test
