/*
 * Gives type-erased access to one vector member of a concrete container. Readers go through
 * RowCount and RowAt; writers take a buffer from NewRows, fill it row by row and hand it over with
 * MoveInto. Until that last call the container is unchanged.
 */
#pragma once
// The row-list field `std::vector<Row> Container::*member`, described for the
// import and the JSON reader.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <memory>
#include <vector>

namespace quorvel {

template <class Container, class Row> class RowList final : public RowListField {
public:
    // Keeps only the address of `fields`, so the table must outlive this object.
    RowList(std::string name, std::string pageName, std::vector<Row> Container::*member, const FieldTable<Row> &fields)
        : RowListField(std::move(name), std::move(pageName)), _member(member), _fields(&fields) {}

    const FieldTableBase *Fields() const override { return _fields; }

    size_t RowCount(const DataContainerBase &container) const override { return Rows(container).size(); }
    // The index is not checked and must be below RowCount.
    const void *RowAt(const DataContainerBase &container, size_t index) const override {
        return &Rows(container)[index];
    }

    std::unique_ptr<RowBuffer> NewRows() const override { return std::make_unique<Buffer>(_member); }

private:
    const std::vector<Row> &Rows(const DataContainerBase &container) const {
        // The reference cast throws std::bad_cast when the container is not a Container.
        return dynamic_cast<const Container &>(container).*_member;
    }

    class Buffer final : public RowBuffer {
    public:
        explicit Buffer(std::vector<Row> Container::*member) : _member(member) {}
        // The pointer holds only until the next Append, which may reallocate the vector; fill each
        // row before adding another.
        void *Append() override { return &_rows.emplace_back(); }
        size_t Size() const override { return _rows.size(); }
        void MoveInto(DataContainerBase &container) override {
            // Replaces the former rows instead of adding to them.
            dynamic_cast<Container &>(container).*_member = std::move(_rows);
        }

    private:
        std::vector<Row> Container::*_member;
        std::vector<Row> _rows;
    };

    std::vector<Row> Container::*_member;
    const FieldTable<Row> *_fields;
};

} // namespace quorvel
