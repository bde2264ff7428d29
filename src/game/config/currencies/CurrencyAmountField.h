#pragma once
// Content fields holding a currency amount, written as
// {"currency": "Game/Currency/Wood", "amount": 10}; null is none. The amount
// is made once its currency definition is resolved; a copied object gets an
// amount of its own.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/CurrencyData.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldContext.h"

#include <memory>
#include <string>

namespace engine {

template <> struct FieldCodec<game::CurrencyAmountPtr> {
    static void Read(game::CurrencyAmountPtr &value, const Json &json, FieldContext &context) {
        value.reset();
        if (content::IsNull(json))
            return;
        // {"id": name, "amount": units} names the currency by id; the currency
        // service binds it when the holder is injected.
        const Json *id = content::IsObject(json) ? content::Member(json, "id") : nullptr;
        std::string name;
        if (id != nullptr && content::GetString(*id, name) && !name.empty()) {
            int units = 0;
            if (const Json *amount = content::Member(json, "amount"))
                FieldCodec<int>::Read(units, *amount, context);
            value = std::make_shared<game::CurrencyAmount>(nullptr, units);
            value->SetId(std::move(name));
            return;
        }
        const Json *currency = content::IsObject(json) ? content::Member(json, "currency") : nullptr;
        std::string path;
        if (currency == nullptr || !content::GetString(*currency, path) || path.empty()) {
            context.Error(
                "expected {\"currency\": path, \"amount\": units} or {\"id\": name, \"amount\": units}, got " +
                content::Describe(json));
            return;
        }
        int units = 0;
        if (const Json *amount = content::Member(json, "amount"))
            FieldCodec<int>::Read(units, *amount, context);
        game::CurrencyAmountPtr *target = &value;
        context.AssetRefs().push_back({path, context.Pointer(), false, [target, units](Asset &asset) {
                                           auto *typed = dynamic_cast<game::CurrencyData *>(&asset);
                                           if (typed == nullptr)
                                               return false;
                                           *target = std::make_shared<game::CurrencyAmount>(typed, units);
                                           return true;
                                       }});
    }
    static void Copy(const game::CurrencyAmountPtr &from, game::CurrencyAmountPtr &to, CloneContext &) {
        to = from ? std::make_shared<game::CurrencyAmount>(from->Currency(), from->Amount()) : nullptr;
        if (to != nullptr && from->Currency() == nullptr)
            to->SetId(from->Id());
    }
};

} // namespace engine
