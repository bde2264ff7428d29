/*
 * Turns each row of the component table into a record class and defines the types that its fields
 * and parameters take. The table is expanded once here, with one macro for each row shape, so a
 * record's fields come from its row alone. Scene components are only forward declared, because the
 * records hold references and pointers to them. ComponentParam then tells GameEntity's generated
 * methods how to accept each kind of field.
 */
#pragma once
// The component records of the context "Game". Each is plain data; `Data`
// is always the scene component that added the record, held weakly so a
// record never reaches a destroyed scene component.

#include "engine/ecs/IComponent.h"
#include "engine/scene/ObjectRef.h"
#include "game/core/ecs/GameComponentTable.h"

#include <cstdint>
#include <vector>

namespace game {

// The scene components that add records (stand-ins until their subsystems fill them in).
class OcBallista;
class OcBuildingAttack;
class OcBuildingCharacterLevel;
class OcCharacterUpgrade;
class OcCollectionZone;
class OcSquadRepair;
class OcBuildingTarget;
class OcWeaponSelector;
class OcBuildTrigger;
class OcCastle;
class OcCastleExpandMain;
class OcCastleMainLevel;
class OcForgeZone;
class InteractiveObjectExtendProcess;
class OcOpenIsland;
class OcProduce;
class OcProductionAdvancedCharacter;
class OcProductionCharacter;
class OcProductionCurrency;
class OcProductionResourcesBot;
class OcProductionTransporterBot;
class OcProductionSellerBot;
class OcProductionTraderBot;
class OcResourceConverter;
class OcResourceExchanger;
class OcResourcesDispose;
class OcSetBotAllowedResourcesFromBuildingLevel;
class OcSetBotDamageFromBuildingLevel;
class OcSetBotPurchaseMultFromBuildingLevel;
class OcTownHall;
class OcTradeTent;
class OcUnitUpgrade;
class OcUnlockByCastleLevelUp;
class OcUpgradeByCastleLevelUp;
class OcUpgradeTrigger;
class OcWeaponTarget;
class CcResourceHarvest;
class CcResourceTransporter;
class CcSeller;
class CcTrader;
class CcWeaponSelector;
// The table writes the two view types as game::BuildingView and game::CharacterView because their
// records have a field of the same name, which would otherwise clash with the type inside the
// class.
class BuildingView;
class CharacterView;
class IEntityView;
class UiViewCanvasParent;

// Declares a component kind as one of the context "Game"; it has no behaviour.
struct GameAttribute {
    static constexpr const char *kContextName = "Game";
};

// Field kinds of the table.
template <class T> using ComponentRef = engine::ObjectRef<T>;
// Plain pointers, as are the elements of ComponentList: unlike ComponentRef, they do not track
// whether the target still exists.
template <class T> using ComponentPtr = T *;
template <class T> using ComponentList = std::vector<T *>;

// How an accessor takes a field: scene components by pointer, lists by
// const reference, scalars by value.
template <class T> struct ComponentParam { using type = T; };
// ComponentRef is an alias of engine::ObjectRef, so it matches here: ComponentRef<OcCastle> is
// taken as OcCastle *. A ComponentPtr field matches the general case and stays a pointer.
template <class T> struct ComponentParam<engine::ObjectRef<T>> { using type = T *; };
// The list is copied once, when the method assigns it to the record's field, and not also when it
// is passed.
template <class T> struct ComponentParam<std::vector<T>> { using type = const std::vector<T> &; };
template <class T> using ComponentParamT = typename ComponentParam<T>::type;

// The braces value-initialise each field, so a newly constructed record starts with zero, false,
// null or an empty list. The macro arguments i, Name and prop are unused here, but must be
// accepted because every expansion of the table shares the same rows.
#define CASTLE_RECORD_F1(i, Name, prop, Record, T1, N1)                                                                \
    class Record : public engine::IComponent {                                                                         \
    public:                                                                                                            \
        T1 N1{};                                                                                                       \
    };
// Fields are declared in row order: BuildingAttackComponent gets Data, then the float AttackTimer,
// which starts at 0.
#define CASTLE_RECORD_F2(i, Name, prop, Record, T1, N1, T2, N2)                                                        \
    class Record : public engine::IComponent {                                                                         \
    public:                                                                                                            \
        T1 N1{};                                                                                                       \
        T2 N2{};                                                                                                       \
    };
#define CASTLE_RECORD_F5(i, Name, prop, Record, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5)                                \
    class Record : public engine::IComponent {                                                                         \
    public:                                                                                                            \
        T1 N1{};                                                                                                       \
        T2 N2{};                                                                                                       \
        T3 N3{};                                                                                                       \
        T4 N4{};                                                                                                       \
        T5 N5{};                                                                                                       \
    };
// A flag record is empty; its presence on the entity is the whole information.
#define CASTLE_RECORD_FLAG(i, Name, prop, Record)                                                                      \
    class Record : public engine::IComponent {};

// Row 10, for example, becomes class CastleComponent with the single field ComponentRef<OcCastle>
// Data.
CASTLE_GAME_COMPONENTS(CASTLE_RECORD_F1, CASTLE_RECORD_F2, CASTLE_RECORD_F5, CASTLE_RECORD_FLAG)

#undef CASTLE_RECORD_F1
#undef CASTLE_RECORD_F2
#undef CASTLE_RECORD_F5
#undef CASTLE_RECORD_FLAG

} // namespace game
