#pragma once
// C++ has no reflection, so every record type that is read from cells or JSON
// declares one field table: name, kind and accessor per field, in declaration
// order. The import, the JSON reader and writer and the key/value apply all
// walk the same table.

#include "game/config/quorvel/Utilities.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Text;
    const EnumType *enumType = nullptr;
};

// The type-erased face of a field table; rows are passed as void pointers to
// an object of the table's record type.
class FieldTableBase {
public:
    virtual ~FieldTableBase() = default;

    const std::string &TypeName() const { return _typeName; }
    size_t Size() const { return _infos.size(); }
    const FieldInfo &Info(size_t index) const { return _infos[index]; }
    // Exact, case-sensitive name match; -1 when no field has that name.
    int Find(std::string_view name) const;

    // A value of another kind than the field's is ignored.
    virtual void SetErased(void *record, size_t index, const CellValue &value) const = 0;
    virtual CellValue GetErased(const void *record, size_t index) const = 0;

protected:
    explicit FieldTableBase(std::string typeName) : _typeName(std::move(typeName)) {}
    std::vector<FieldInfo> _infos;

private:
    std::string _typeName;
};

template <class Record> class FieldTable final : public FieldTableBase {
public:
    explicit FieldTable(std::string typeName) : FieldTableBase(std::move(typeName)) {}

    FieldTable &Text(std::string name, std::string Record::*member) {
        return Add(std::move(name), FieldKind::Text, member);
    }
    FieldTable &Int(std::string name, int32_t Record::*member) { return Add(std::move(name), FieldKind::Int, member); }
    FieldTable &Float(std::string name, float Record::*member) {
        return Add(std::move(name), FieldKind::Float, member);
    }
    FieldTable &Bool(std::string name, bool Record::*member) { return Add(std::move(name), FieldKind::Bool, member); }

    template <class E> FieldTable &Enum(std::string name, E Record::*member, const EnumType &type) {
        static_assert(std::is_enum_v<E> && sizeof(E) == sizeof(int32_t), "enumerations are 32-bit");
        _infos.push_back({std::move(name), FieldKind::Enum, &type});
        _setters.push_back([member](Record &r, const CellValue &v) {
            if (auto *e = std::get_if<EnumValue>(&v))
                r.*member = static_cast<E>(e->value);
        });
        _getters.push_back([member](const Record &r) { return CellValue(EnumValue{static_cast<int32_t>(r.*member)}); });
        return *this;
    }

    void Set(Record &record, size_t index, const CellValue &value) const { _setters[index](record, value); }
    CellValue Get(const Record &record, size_t index) const { return _getters[index](record); }

    void SetErased(void *record, size_t index, const CellValue &value) const override {
        Set(*static_cast<Record *>(record), index, value);
    }
    CellValue GetErased(const void *record, size_t index) const override {
        return Get(*static_cast<const Record *>(record), index);
    }

private:
    template <class T> FieldTable &Add(std::string name, FieldKind kind, T Record::*member) {
        _infos.push_back({std::move(name), kind, nullptr});
        _setters.push_back([member](Record &r, const CellValue &v) {
            if (auto *typed = std::get_if<T>(&v))
                r.*member = *typed;
        });
        _getters.push_back([member](const Record &r) { return CellValue(r.*member); });
        return *this;
    }

    std::vector<std::function<void(Record &, const CellValue &)>> _setters;
    std::vector<std::function<CellValue(const Record &)>> _getters;
};

} // namespace quorvel
