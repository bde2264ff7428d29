#pragma once
// Base of every configuration table asset: the spreadsheet document that
// feeds it, the row lists its pages fill, and the hook run after an import.

#include "engine/scene/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class DataContainerBase;
class FieldTableBase;

// A fresh list of rows being filled; swapped into the container at the end
// so that a failed fill leaves the old rows alone.
class RowBuffer {
public:
    virtual ~RowBuffer() = default;
    // A new default row appended to the buffer.
    virtual void *Append() = 0;
    virtual size_t Size() const = 0;
    virtual void MoveInto(DataContainerBase &container) = 0;
};

// One row-list field of a container class with the spreadsheet page that
// fills it (the page tag).
class RowListField {
public:
    RowListField(std::string name, std::string pageName) : _name(std::move(name)), _pageName(std::move(pageName)) {}
    virtual ~RowListField() = default;

    const std::string &Name() const { return _name; }
    const std::string &PageName() const { return _pageName; }

    // The row record's field table; nullptr when the row type is unknown.
    virtual const FieldTableBase *Fields() const = 0;
    virtual size_t RowCount(const DataContainerBase &container) const = 0;
    virtual const void *RowAt(const DataContainerBase &container, size_t index) const = 0;
    virtual std::unique_ptr<RowBuffer> NewRows() const = 0;

private:
    std::string _name;
    std::string _pageName;
};

class DataContainerBase : public engine::Asset {
public:
    const std::string &DocumentId() const { return _documentId; }
    void SetDocumentId(std::string id) { _documentId = std::move(id); }

    // The tagged row lists, in declaration order.
    virtual std::vector<const RowListField *> RowLists() const { return {}; }

    // Run by the import tool after every page was imported.
    virtual void ImportDataComplete() {}

private:
    std::string _documentId;
};

} // namespace quorvel
