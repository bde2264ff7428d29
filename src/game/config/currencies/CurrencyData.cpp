/*
 * Turns a currency asset's JSON text into a definition and derives its id and caption key.
 * ReadJson checks the root and its type, then passes "fields" to a MemberReader, which fills a
 * copy of the definition one member at a time. The copy replaces the definition only if every
 * member passed. References are read as plain strings here; the pointers they resolve to are left
 * to the linking setters.
 */
#include "game/config/currencies/CurrencyData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace game {
namespace {

using nlohmann::json;

// Reads the asset's members into a scratch copy; any wrong type fails the lot.
class MemberReader {
public:
    MemberReader(const json &object, std::string_view file, std::vector<std::string> &errors)
        : _object(object), _file(file), _errors(errors) {}

    // The type of `field` picks the check at compile time; any T other than bool, int32_t and
    // float is read as a string.
    template <class T> void Read(const char *key, T &field) {
        auto member = _object.find(key);
        // An absent or null member is not an error: the field keeps its current value, such as 5
        // for a new definition's item fly rate.
        if (member == _object.end() || member->is_null())
            return;
        if constexpr (std::is_same_v<T, bool>) {
            if (member->is_boolean())
                return void(field = member->get<bool>());
            Problem(key, "expected boolean", *member);
        } else if constexpr (std::is_same_v<T, int32_t>) {
            // The unsigned test catches values too big for int64_t: 18446744073709551615 would
            // convert to -1 and pass the range check. A number written as 2.0 is a float in the
            // parser and is rejected.
            if (member->is_number_integer() && member->get<int64_t>() >= INT32_MIN &&
                member->get<int64_t>() <= INT32_MAX &&
                !(member->is_number_unsigned() && member->get<uint64_t>() > INT32_MAX)) {
                return void(field = static_cast<int32_t>(member->get<int64_t>()));
            }
            Problem(key, "expected 32-bit integer", *member);
        } else if constexpr (std::is_same_v<T, float>) {
            // Integers are accepted too. The range is tested as double before narrowing, so 1e39
            // is reported instead of overflowing the cast.
            if (member->is_number() && std::fabs(member->get<double>()) <= std::numeric_limits<float>::max()) {
                return void(field = static_cast<float>(member->get<double>()));
            }
            Problem(key, "expected 32-bit float", *member);
        } else {
            if (member->is_string())
                return void(field = member->get<std::string>());
            Problem(key, "expected string", *member);
        }
    }

    bool Ok() const { return _ok; }

private:
    void Problem(const char *key, const char *expected, const json &value) {
        _errors.push_back(std::string(_file) + " /fields/" + key + ": " + expected + ", got " + value.dump());
        // Reading goes on after a failure, so one pass reports every bad member.
        _ok = false;
    }

    const json &_object;
    std::string_view _file;
    std::vector<std::string> &_errors;
    bool _ok = true;
};

} // namespace

const std::string &CurrencyData::Id() const {
    // An empty _id means not cached yet; after that, the id no longer follows Name().
    if (_id.empty())
        _id = Name();
    return _id;
}

std::string CurrencyData::GetCaptionForLocalize() const {
    return "currency_caption_" + Id();
}

bool CurrencyData::ReadJson(std::string_view text, std::string_view file, std::vector<std::string> &errors) {
    // With exceptions turned off, malformed text gives a discarded value, handled below.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        errors.push_back(std::string(file) + " /: expected a JSON object");
        return false;
    }
    if (auto type = root.find("type"); type == root.end() || *type != "CurrencyData") {
        errors.push_back(std::string(file) + " /type: expected \"CurrencyData\"");
        return false;
    }
    // Static, so the reference below stays valid when "fields" is absent; such an asset is
    // accepted and changes nothing. An explicit null is not an object and fails.
    static const json kNoFields = json::object();
    auto fields = root.find("fields");
    const json &object = fields != root.end() ? *fields : kNoFields;
    if (!object.is_object()) {
        errors.push_back(std::string(file) + " /fields: expected object, got " + object.dump());
        return false;
    }
    // Starting from the current state keeps absent members and the already linked pointers.
    CurrencyData next = *this;
    MemberReader reader(object, file, errors);
    reader.Read("startValue", next._startValue);
    reader.Read("icon", next._refs.icon);
    reader.Read("iconBg", next._refs.iconBg);
    reader.Read("model3d", next._refs.model3d);
    reader.Read("lootData", next._refs.lootData);
    reader.Read("soundGetCurrency", next._refs.soundGetCurrency);
    reader.Read("soundSpendCurrency", next._refs.soundSpendCurrency);
    reader.Read("isXp", next._isXp);
    reader.Read("isBallistaXp", next._isBallistaXp);
    reader.Read("isTicket", next._isTicket);
    reader.Read("isImportant", next._isImportant);
    reader.Read("shouldPlayerStack", next._shouldPlayerStack);
    reader.Read("itemFlyRate", next._itemFlyRate);
    reader.Read("convertOnPickup", next._convertOnPickup);
    reader.Read("convertToCurrency", next._refs.convertToCurrency);
    reader.Read("conversionRate", next._conversionRate);
    reader.Read("poolCount", next._poolCount);
    reader.Read("poolCreateAtStartCount", next._poolCreateAtStartCount);
    if (!reader.Ok())
        return false;
    *this = std::move(next);
    return true;
}

} // namespace game
