/*
 * Converts save data to JSON text and back by choosing, at compile time, a JsonValue
 * specialization from the type of each field. ToJsonText and ReadJsonText are the ways in; they
 * hand a record to WriteRecord or ReadRecordInto and other types to JsonValue, which returns to
 * those functions for pointers to records, so nesting follows the types. One writer or reader
 * moves forward through the whole text, so each Read has to consume exactly one value. Dictionary
 * keys go through JsonKey, because JSON member names are text. A misfit ends in JsonReader::Fail,
 * which does not return, so fields read before it keep their new values.
 */
#pragma once
// How each saved value type becomes JSON and back. Records list their fields
// once, in file order (RecordFields); writing walks that list, reading matches
// members to it by name (exactly, else ignoring case), skips unknown members,
// leaves missing ones at the constructor's value and fills sub-records that
// already exist in place. Include only where records are written or read.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/save/DateTime.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/LevelVo.h"
#include "game/core/save/OrderedDictionary.h"
#include "game/core/save/SaveJson.h"
#include "game/core/save/SavedRecords.h"

#include "engine/kernel/InvariantText.h"

#include <array>
#include <charconv>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

// ---- record field lists ----

template <class R, class T> struct SavedField {
    // This is a view, so it has to point at text that lives as long as the table, as the string
    // literals below do.
    std::string_view name;
    T R::*member;
};

// Deduces the record and value types from the member pointer, so the tables need not spell them
// out, and is constexpr so that the tables can be built at compile time.
template <class R, class T> constexpr SavedField<R, T> Field(std::string_view name, T R::*member) {
    return {name, member};
}

// Left undefined on purpose of the concept below: a type without a specialization has no kFields
// and so does not count as a record. Specialize it before the concept is first tested for that
// type.
template <class R> struct RecordFields;

// Tests that a field list exists, not that each field's type has a JsonValue. A field without one
// stops the build when the record is first written or read.
template <class R>
concept SavedRecordType = requires {
    RecordFields<R>::kFields;
};

// A new instance to read members into. Records whose only constructor takes
// arguments get null or zero for each, as the file's members fill them next.
template <class R> std::shared_ptr<R> MakeForRead() {
    // Needs a default constructor. A record without one needs its own specialization, like those
    // that follow.
    return std::make_shared<R>();
}
// A full specialization of a function template is an ordinary function, so inline is needed to let
// several source files include this header.
template <> inline std::shared_ptr<CurrencyTransaction> MakeForRead<CurrencyTransaction>() {
    return std::make_shared<CurrencyTransaction>(std::nullopt, 0, std::nullopt);
}
template <> inline std::shared_ptr<MissionProgressDto> MakeForRead<MissionProgressDto>() {
    return std::make_shared<MissionProgressDto>(std::nullopt, 0.0f);
}
template <> inline std::shared_ptr<MissionAnalyticsDto> MakeForRead<MissionAnalyticsDto>() {
    return std::make_shared<MissionAnalyticsDto>(0);
}

// The texts are the names in the file and are independent of the C++ names, so a C++ member can be
// renamed freely. Changing a text changes the format: with "Level" renamed to "Rank", an existing
// "Level":3 would be skipped as unknown and Level would keep its initial value.
template <> struct RecordFields<BuildingVo> {
    static constexpr auto kFields =
        std::make_tuple(Field("Level", &BuildingVo::Level), Field("IsDestroy", &BuildingVo::IsDestroy),
                        Field("ShouldTransfer", &BuildingVo::ShouldTransfer));
};

template <> struct RecordFields<ArmyTransferVo> {
    static constexpr auto kFields = std::make_tuple(Field("BuildingId", &ArmyTransferVo::BuildingId),
                                                    Field("Characters", &ArmyTransferVo::Characters),
                                                    Field("SquadIndex", &ArmyTransferVo::SquadIndex));
};

template <> struct RecordFields<CurrencyTransaction> {
    static constexpr auto kFields = std::make_tuple(
        Field("Id", &CurrencyTransaction::Id), Field("Amount", &CurrencyTransaction::Amount),
        Field("Guid", &CurrencyTransaction::Guid), Field("CreatedDateTime", &CurrencyTransaction::CreatedDateTime));
};

template <> struct RecordFields<RwChestVo> {
    static constexpr auto kFields =
        std::make_tuple(Field("CurrentIndex", &RwChestVo::CurrentIndex), Field("IsActive", &RwChestVo::IsActive),
                        Field("TimePassedSeconds", &RwChestVo::TimePassedSeconds));
};

template <> struct RecordFields<RwUiOfferVo> {
    static constexpr auto kFields =
        std::make_tuple(Field("IsActive", &RwUiOfferVo::IsActive), Field("LastUsedTime", &RwUiOfferVo::LastUsedTime),
                        Field("Index", &RwUiOfferVo::Index));
};

template <> struct RecordFields<NoAdsOfferVo> {
    static constexpr auto kFields = std::make_tuple(Field("IsActiveDiscount", &NoAdsOfferVo::IsActiveDiscount),
                                                    Field("LastUsedTime", &NoAdsOfferVo::LastUsedTime));
};

template <> struct RecordFields<UpgradeSequenceDto> {
    static constexpr auto kFields =
        std::make_tuple(Field("Type", &UpgradeSequenceDto::Type), Field("Level", &UpgradeSequenceDto::Level));
};

template <> struct RecordFields<MissionProgressDto> {
    static constexpr auto kFields = std::make_tuple(Field("MissionType", &MissionProgressDto::MissionType),
                                                    Field("Progress", &MissionProgressDto::Progress));
};

template <> struct RecordFields<MissionAnalyticsDto> {
    static constexpr auto kFields = std::make_tuple(Field("MissionDataNumber", &MissionAnalyticsDto::MissionDataNumber),
                                                    Field("DeathCount", &MissionAnalyticsDto::DeathCount),
                                                    Field("HeroDeathCount", &MissionAnalyticsDto::HeroDeathCount),
                                                    Field("CastleCount", &MissionAnalyticsDto::CastleCount),
                                                    Field("BuildingsBuilds", &MissionAnalyticsDto::BuildingsBuilds),
                                                    Field("BuildingsUpgrade", &MissionAnalyticsDto::BuildingsUpgrade));
};

// Value types are not listed, as decltype of each member picks its JsonValue. Changing a member's
// C++ type therefore changes its JSON form too: a float field writes 3 as 3.0, and an int32_t
// field refuses that text because the parse stops at the point.
template <> struct RecordFields<LevelVo> {
    static constexpr auto kFields = std::make_tuple(
        Field("Version", &LevelVo::Version), Field("Id", &LevelVo::Id), Field("BuildingVo", &LevelVo::BuildingVo),
        Field("BuildingBuildPrepare", &LevelVo::BuildingBuildPrepare),
        Field("CollectedResourceDestroyed", &LevelVo::CollectedResourceDestroyed),
        Field("RwChests", &LevelVo::RwChests), Field("RwUiOffer", &LevelVo::RwUiOffer),
        Field("SceneCharactersDestroyed", &LevelVo::SceneCharactersDestroyed),
        Field("CreatedCharacters", &LevelVo::CreatedCharacters),
        Field("BuildZoneAccumulated", &LevelVo::BuildZoneAccumulated),
        Field("UpgradeZoneAccumulated", &LevelVo::UpgradeZoneAccumulated),
        Field("TradeTentCollectedZoneAccumulated", &LevelVo::TradeTentCollectedZoneAccumulated),
        Field("TutorialStepActive", &LevelVo::TutorialStepActive),
        Field("TutorialStepsCompleted", &LevelVo::TutorialStepsCompleted),
        Field("CheckStartCurrencies", &LevelVo::CheckStartCurrencies),
        Field("BallistasLastUsedTime", &LevelVo::BallistasLastUsedTime),
        Field("CollectionStockZone", &LevelVo::CollectionStockZone));
};

// A field of the class that is missing from this list is neither written nor read, without any
// error, so new saved fields have to be added here as well as in the class.
template <> struct RecordFields<GameDataVo> {
    static constexpr auto kFields = std::make_tuple(
        Field("ApplicationVersion", &GameDataVo::ApplicationVersion), Field("UtcTime", &GameDataVo::UtcTime),
        Field("LevelPlayerVirtual", &GameDataVo::LevelPlayerVirtual), Field("LaunchCount", &GameDataVo::LaunchCount),
        Field("LastLevelIndex", &GameDataVo::LastLevelIndex),
        Field("LastTownHallLevel", &GameDataVo::LastTownHallLevel),
        Field("LastMarketLevel", &GameDataVo::LastMarketLevel),
        Field("LastCharacterUpgradeLevel", &GameDataVo::LastCharacterUpgradeLevel),
        Field("PlayerLevel", &GameDataVo::PlayerLevel), Field("BallistaLevel", &GameDataVo::BallistaLevel),
        Field("MissionIndex", &GameDataVo::MissionIndex),
        Field("HasMissionActiveReward", &GameDataVo::HasMissionActiveReward),
        Field("MissionProgress", &GameDataVo::MissionProgress),
        Field("MissionBattleWinCount", &GameDataVo::MissionBattleWinCount),
        Field("MissionAnalyticsData", &GameDataVo::MissionAnalyticsData),
        Field("UiOfferActivateCount", &GameDataVo::UiOfferActivateCount), Field("LevelUpRaw", &GameDataVo::LevelUpRaw),
        Field("CompleteLevelStarsCount", &GameDataVo::CompleteLevelStarsCount),
        Field("CreateAccountDateTime", &GameDataVo::CreateAccountDateTime),
        Field("MainPlayerUpgrades", &GameDataVo::MainPlayerUpgrades),
        Field("UnitsUpgrades", &GameDataVo::UnitsUpgrades), Field("LevelVo", &GameDataVo::LevelVo),
        Field("LevelMainVo", &GameDataVo::LevelMainVo), Field("ArmyTransfer", &GameDataVo::ArmyTransfer),
        Field("Currencies", &GameDataVo::Currencies),
        Field("CurrenciesAddTransaction", &GameDataVo::CurrenciesAddTransaction),
        Field("PurchaseTransactionsId", &GameDataVo::PurchaseTransactionsId),
        Field("PurchasesProductId", &GameDataVo::PurchasesProductId),
        Field("HasBuildNoAdsBuilding", &GameDataVo::HasBuildNoAdsBuilding),
        Field("LastRewardCurrenciesInBattleForMissions", &GameDataVo::LastRewardCurrenciesInBattleForMissions),
        Field("NoAdsOffer", &GameDataVo::NoAdsOffer), Field("HasShowMap", &GameDataVo::HasShowMap));
};

// The member names of a record, in file order.
template <SavedRecordType R> constexpr auto RecordFieldNames() {
    // The array keeps the order of the tuple, so an index found by name in FindField is also the
    // tuple index that ReadFieldAt needs.
    return std::apply(
        [](const auto &...field) { return std::array<std::string_view, sizeof...(field)>{field.name...}; },
        RecordFields<R>::kFields);
}

// ---- enumeration names ----

template <class E> struct EnumNames;

// Position in the array is the enumerator's numeric value, so the order has to match the
// enumeration and start at 0: "Speed" stands for 3. Inserting a name in the middle would shift the
// meaning of the later names.
template <> struct EnumNames<EUpgradeSequenceType> {
    static constexpr std::array<std::string_view, 5> kNames = {"Damage", "ObjectsDamage", "Health", "Speed",
                                                               "MaxStack"};
};

namespace savejson {

template <class I> I ParseInteger(JsonReader &reader, std::string_view text) {
    I value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits that do not fit get their own message, such as 2147483648 for an int32_t.
    if (result.ec == std::errc::result_out_of_range)
        reader.Fail("integer out of range");
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer has to be checked as well. "12.5" yields 12 with the pointer at the point and is
    // refused; empty text fails through the error code.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        reader.Fail("expected an integer");
    return value;
}

// Tries the names first and then a number, so "speed" and "3" both give the value 3 for
// EUpgradeSequenceType. The number is not compared with the list of names, so a value beyond it is
// kept as it stands.
template <class E> E EnumFromText(JsonReader &reader, std::string_view text) {
    // False for an enumeration without a name list; the loop is then dropped at compile time and
    // digits are the one accepted form.
    if constexpr (requires { EnumNames<E>::kNames; }) {
        const auto &names = EnumNames<E>::kNames;
        for (size_t i = 0; i < names.size(); ++i) {
            if (engine::EqualsIgnoreCaseAscii(names[i], text))
                return static_cast<E>(i);
        }
    }
    // A name that matched nothing also arrives here and fails as not being an integer.
    return static_cast<E>(ParseInteger<std::underlying_type_t<E>>(reader, text));
}

} // namespace savejson

// ---- table keys ----

template <class K> struct JsonKey;

template <> struct JsonKey<std::string> {
    // Returns a view into the key without copying, so the key has to outlive its use; the table
    // writer passes it on within the same statement.
    static std::string_view Text(const std::string &key, const JsonSerializerSettings &) { return key; }
    static std::string Parse(JsonReader &, std::string_view text) { return std::string(text); }
};

// Integer keys are stored as decimal text, so 7 becomes the member name "7".
template <> struct JsonKey<int32_t> {
    static std::string Text(int32_t key, const JsonSerializerSettings &) { return std::to_string(key); }
    static int32_t Parse(JsonReader &reader, std::string_view text) {
        return savejson::ParseInteger<int32_t>(reader, text);
    }
};

template <class E>
requires std::is_enum_v<E>
struct JsonKey<E> {
    // With names allowed, 0 of EUpgradeSequenceType gives "Damage"; with integer keys it gives
    // "0". A value outside the list, such as 7, is written as digits under both settings, so Parse
    // can still read it back.
    static std::string Text(E key, const JsonSerializerSettings &settings) {
        auto number = static_cast<std::underlying_type_t<E>>(key);
        if constexpr (requires { EnumNames<E>::kNames; }) {
            const auto &names = EnumNames<E>::kNames;
            if (!settings.WritesEnumKeysAsIntegers() && number >= 0 && static_cast<size_t>(number) < names.size()) {
                return std::string(names[static_cast<size_t>(number)]);
            }
        }
        return std::to_string(number);
    }
    // Takes names and digits whatever the setting says, so tables written under one setting can be
    // read under the other.
    static E Parse(JsonReader &reader, std::string_view text) { return savejson::EnumFromText<E>(reader, text); }
};

// ---- values ----

template <class T> struct JsonValue;

// Declared ahead because JsonValue for record pointers calls these two, while their bodies in turn
// use JsonValue for each field.
template <SavedRecordType R> void WriteRecord(JsonWriter &writer, const R &record);
template <SavedRecordType R> void ReadRecordInto(JsonReader &reader, R &record);

template <> struct JsonValue<int32_t> {
    static void Write(JsonWriter &writer, int32_t value) { writer.Int(value); }
    static void Read(JsonReader &reader, int32_t &value) {
        // Numbers with a fraction or exponent are valid JSON but are refused here, even when
        // integral in value, such as 5.0 or 1e2.
        value = savejson::ParseInteger<int32_t>(reader, reader.ReadNumber());
    }
};

// Parsed straight to 64 bits and never through a floating type, so values above 2^53 keep all
// their digits.
template <> struct JsonValue<int64_t> {
    static void Write(JsonWriter &writer, int64_t value) { writer.Int(value); }
    static void Read(JsonReader &reader, int64_t &value) {
        value = savejson::ParseInteger<int64_t>(reader, reader.ReadNumber());
    }
};

template <> struct JsonValue<bool> {
    static void Write(JsonWriter &writer, bool value) { writer.Bool(value); }
    static void Read(JsonReader &reader, bool &value) { value = reader.ReadBool(); }
};

template <> struct JsonValue<float> {
    static void Write(JsonWriter &writer, float value) { writer.Float(value); }
    static void Read(JsonReader &reader, float &value) {
        // The writer stores non-finite values as strings, so the token kind decides the path. The
        // three spellings are matched with exact case, and another string is an error, even one
        // holding digits.
        if (reader.Peek() == JsonReader::Token::String) {
            std::string_view text = reader.ReadString();
            if (text == "NaN") {
                value = std::numeric_limits<float>::quiet_NaN();
            } else if (text == "Infinity") {
                value = std::numeric_limits<float>::infinity();
            } else if (text == "-Infinity") {
                value = -std::numeric_limits<float>::infinity();
            } else {
                reader.Fail("expected a number");
            }
            return;
        }
        std::string_view text = reader.ReadNumber();
        // from_chars leaves value untouched when the result does not fit, so the out-of-range
        // branch has to assign it itself.
        auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec == std::errc::result_out_of_range) {
            // Beyond the float range: signed infinity, or signed zero for a tiny value, instead of refusing the save.
            bool negative = text.front() == '-';
            // ReadNumber has already checked the grammar, so an exponent letter is followed by a
            // sign or digit and looking one character past it stays inside the text.
            size_t exponent = text.find_first_of("eE");
            bool tiny = exponent != std::string_view::npos && text[exponent + 1] == '-';
            value = tiny
                        ? (negative ? -0.0f : 0.0f)
                        : (negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity());
        } else if (result.ec != std::errc()) {
            reader.Fail("expected a number");
        }
    }
};

// Keeps no text and empty text apart: the first is written as null and the second as "", and each
// reads back as it was.
template <> struct JsonValue<SavedText> {
    static void Write(JsonWriter &writer, const SavedText &value) {
        if (value) {
            writer.String(*value);
        } else {
            writer.Null();
        }
    }
    static void Read(JsonReader &reader, SavedText &value) {
        if (reader.Peek() == JsonReader::Token::Null) {
            reader.ReadNull();
            value.reset();
        } else {
            // Copies the characters, because the reader's view lasts only until the next read.
            value = std::string(reader.ReadString());
        }
    }
};

// List entries and keys are plain text; a null entry reads as "".
template <> struct JsonValue<std::string> {
    static void Write(JsonWriter &writer, const std::string &value) { writer.String(value); }
    static void Read(JsonReader &reader, std::string &value) {
        if (reader.Peek() == JsonReader::Token::Null) {
            reader.ReadNull();
            // Such an entry is written as "" on the next save, so the null does not survive a load
            // and save.
            value.clear();
        } else {
            value = reader.ReadString();
        }
    }
};

template <> struct JsonValue<DateTime> {
    static void Write(JsonWriter &writer, const DateTime &value) { writer.String(value.ToRoundTripString()); }
    static void Read(JsonReader &reader, DateTime &value) {
        auto parsed = DateTime::ParseRoundTrip(reader.ReadString());
        // Checked before the assignment, so a text that does not parse stops the read and leaves
        // the old date in place.
        if (!parsed)
            reader.Fail("expected a date-time");
        value = *parsed;
    }
};

template <class E>
requires std::is_enum_v<E>
struct JsonValue<E> {
    // Values are written as numbers whatever the settings say; the enum setting affects dictionary
    // keys alone.
    static void Write(JsonWriter &writer, E value) { writer.Int(static_cast<std::underlying_type_t<E>>(value)); }
    static void Read(JsonReader &reader, E &value) {
        if (reader.Peek() == JsonReader::Token::String) {
            // Names and quoted digits are accepted here although Write produces neither.
            value = savejson::EnumFromText<E>(reader, reader.ReadString());
        } else {
            value = static_cast<E>(savejson::ParseInteger<std::underlying_type_t<E>>(reader, reader.ReadNumber()));
        }
    }
};

// An amount is saved as its currency id and units only. Reading one builds
// it without a definition (so it is invalid and has a new guid), then sets
// the id.
template <> struct JsonValue<std::shared_ptr<CurrencyAmount>> {
    static void Write(JsonWriter &writer, const std::shared_ptr<CurrencyAmount> &amount) {
        if (!amount) {
            writer.Null();
            return;
        }
        writer.BeginObject();
        writer.Name("Id");
        writer.String(amount->Id());
        writer.Name("Amount");
        writer.Int(amount->Amount());
        writer.EndObject();
    }
    static void Read(JsonReader &reader, std::shared_ptr<CurrencyAmount> &amount) {
        if (reader.Peek() == JsonReader::Token::Null) {
            reader.ReadNull();
            amount.reset();
            return;
        }
        // Members are gathered in locals first because they may come in either order and the
        // constructor needs the units. A missing "Amount" leaves 0, and if a member is repeated
        // the last one counts.
        SavedText id;
        int32_t units = 0;
        reader.BeginObject();
        bool first = true;
        std::string_view name;
        while (reader.NextMember(first, name)) {
            if (engine::EqualsIgnoreCaseAscii(name, "Id")) {
                JsonValue<SavedText>::Read(reader, id);
            } else if (engine::EqualsIgnoreCaseAscii(name, "Amount")) {
                JsonValue<int32_t>::Read(reader, units);
            } else {
                reader.SkipValue();
            }
        }
        // Makes a new object even when one existed, unlike records, which are filled in place.
        // Another holder of the old pointer keeps the old amount.
        amount = std::make_shared<CurrencyAmount>(nullptr, units);
        // A missing or null "Id" leaves whatever id the constructor gave.
        if (id)
            amount->SetId(*id);
    }
};

template <SavedRecordType R> struct JsonValue<std::shared_ptr<R>> {
    static void Write(JsonWriter &writer, const std::shared_ptr<R> &record) {
        if (record) {
            WriteRecord(writer, *record);
        } else {
            writer.Null();
        }
    }
    static void Read(JsonReader &reader, std::shared_ptr<R> &record) {
        if (reader.Peek() == JsonReader::Token::Null) {
            reader.ReadNull();
            // Drops this pointer alone; the record lives on if something else shares it.
            record.reset();
            return;
        }
        // An existing record is kept and filled, so other holders of the pointer see the loaded
        // values. A new one is made only when there is none.
        if (!record)
            record = MakeForRead<R>();
        ReadRecordInto(reader, *record);
    }
};

template <class T> struct JsonValue<std::shared_ptr<std::vector<T>>> {
    static void Write(JsonWriter &writer, const std::shared_ptr<std::vector<T>> &list) {
        if (!list) {
            writer.Null();
            return;
        }
        writer.BeginArray();
        for (const T &item : *list)
            JsonValue<T>::Write(writer, item);
        writer.EndArray();
    }
    static void Read(JsonReader &reader, std::shared_ptr<std::vector<T>> &list) {
        if (reader.Peek() == JsonReader::Token::Null) {
            reader.ReadNull();
            list.reset();
            return;
        }
        // An existing list is not cleared, so elements from the text are added after those already
        // there: a list holding 1 and 2 that reads [3] ends as 1, 2, 3.
        if (!list)
            list = std::make_shared<std::vector<T>>();
        reader.BeginArray();
        bool first = true;
        while (reader.NextElement(first)) {
            // A fresh item for each element keeps values of the previous one from leaking into
            // members this element lacks. For record pointers it starts null, so each element gets
            // its own record.
            T item{};
            JsonValue<T>::Read(reader, item);
            list->push_back(std::move(item));
        }
    }
};

template <class K, class V> struct JsonValue<std::shared_ptr<OrderedDictionary<K, V>>> {
    static void Write(JsonWriter &writer, const std::shared_ptr<OrderedDictionary<K, V>> &table) {
        if (!table) {
            writer.Null();
            return;
        }
        // Entries are written in the dictionary's own iteration order, one member per key.
        writer.BeginObject();
        for (const auto &[key, value] : *table) {
            writer.Name(JsonKey<K>::Text(key, writer.Settings()));
            JsonValue<V>::Write(writer, value);
        }
        writer.EndObject();
    }
    static void Read(JsonReader &reader, std::shared_ptr<OrderedDictionary<K, V>> &table) {
        if (reader.Peek() == JsonReader::Token::Null) {
            reader.ReadNull();
            table.reset();
            return;
        }
        // Entries already in the table are not cleared before reading.
        if (!table)
            table = std::make_shared<OrderedDictionary<K, V>>();
        reader.BeginObject();
        bool first = true;
        std::string_view name;
        while (reader.NextMember(first, name)) {
            // The name view dies with the next read, so the key is made first.
            K key = JsonKey<K>::Parse(reader, name);
            // Each value starts empty, so a record already stored under the same key is not filled
            // in place; the newly read value goes to Set instead.
            V value{};
            JsonValue<V>::Read(reader, value);
            table->Set(key, std::move(value));
        }
    }
};

// ---- records ----

template <SavedRecordType R> void WriteRecord(JsonWriter &writer, const R &record) {
    writer.BeginObject();
    // The comma fold runs left to right, which puts each name directly before its value and keeps
    // the members in list order. remove_cvref_t is needed because the record is const here, and
    // JsonValue is specialized for the plain types.
    std::apply(
        [&](const auto &...field) {
            ((writer.Name(field.name),
              JsonValue<std::remove_cvref_t<decltype(record.*(field.member))>>::Write(writer, record.*(field.member))),
             ...);
        },
        RecordFields<R>::kFields);
    writer.EndObject();
}

namespace savejson {

// Index of the field named `name`: exact match first, else ignoring case; -1
// when none. `hint` is the field expected next, as members usually come in
// file order.
template <SavedRecordType R> int FindField(std::string_view name, size_t hint) {
    // Built at compile time, once for each record type.
    static constexpr auto kNames = RecordFieldNames<R>();
    // The hint equals the number of fields after the last one was read, hence the bounds check.
    // With members in file order this one comparison finds each field: for LevelVo, "Version",
    // "Id" and "BuildingVo" match at hints 0, 1 and 2.
    if (hint < kNames.size() && kNames[hint] == name)
        return static_cast<int>(hint);
    // All exact matches are tried before any loose one, so a field that differs only in case and
    // comes earlier cannot take the member.
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<int>(i);
    }
    // If several fields match when case is ignored, the earliest in the list wins.
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (engine::EqualsIgnoreCaseAscii(kNames[i], name))
            return static_cast<int>(i);
    }
    return -1;
}

template <SavedRecordType R, size_t... I>
void ReadFieldAt(JsonReader &reader, R &record, size_t index, std::index_sequence<I...>) {
    constexpr const auto &fields = RecordFields<R>::kFields;
    (void)((index == I ? (JsonValue<std::remove_cvref_t<decltype(record.*(std::get<I>(fields).member))>>::Read(
                              reader, record.*(std::get<I>(fields).member)),
                          true)
                       : false) ||
           ...);
}

} // namespace savejson

// Members may come in any order. A repeated one is read into the same field again, so a plain
// number takes the last value while a list grows by the new elements.
template <SavedRecordType R> void ReadRecordInto(JsonReader &reader, R &record) {
    constexpr size_t kCount = std::tuple_size_v<std::remove_cvref_t<decltype(RecordFields<R>::kFields)>>;
    reader.BeginObject();
    bool first = true;
    std::string_view name;
    size_t hint = 0;
    while (reader.NextMember(first, name)) {
        int index = savejson::FindField<R>(name, hint);
        if (index < 0) {
            // The value has to be consumed even though it is not wanted, so that the reader stands
            // at the next member. The hint stays as it was, so an unknown member between two known
            // ones does not spoil the quick match.
            reader.SkipValue();
            continue;
        }
        hint = static_cast<size_t>(index) + 1;
        // The name is not used past this point, since reading the value may invalidate its view.
        savejson::ReadFieldAt(reader, record, static_cast<size_t>(index), std::make_index_sequence<kCount>{});
    }
}

// ---- whole texts ----

template <class T> std::string ToJsonText(const T &value, const JsonSerializerSettings &settings) {
    std::string text;
    // The writer keeps a reference to the text and appends to it, so the text is declared first
    // and outlives it.
    JsonWriter writer(text, settings);
    // A record passed directly gives an object, while a pointer to one takes the other branch and
    // gives null when empty.
    if constexpr (SavedRecordType<T>) {
        WriteRecord(writer, value);
    } else {
        JsonValue<T>::Write(writer, value);
    }
    return text;
}

// Reads a whole text into `value` (filling what already exists); throws
// JsonReadError when the text is not JSON or does not fit.
template <class T> void ReadJsonText(std::string_view text, T &value) {
    // The reader works on the caller's characters, which have to stay alive and unchanged until
    // this function returns.
    JsonReader reader(text);
    if constexpr (SavedRecordType<T>) {
        // A top-level null is refused for a record, as there is no pointer to reset; a shared
        // pointer passed as value accepts it in the other branch.
        if (reader.Peek() != JsonReader::Token::Object)
            reader.Fail("expected an object");
        ReadRecordInto(reader, value);
    } else {
        JsonValue<T>::Read(reader, value);
    }
    // Without this, text after the value, as in {} x, would go unnoticed. It runs last, so value
    // has already been filled when it throws.
    reader.ExpectEnd();
}

} // namespace game
