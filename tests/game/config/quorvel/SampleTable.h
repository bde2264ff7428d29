/*
 * Gives the import tests a container whose columns and lists are described by static tables.
 * Row::Fields() ties header names to members, and each list accessor ties a page id to one vector
 * of Table through a pointer to member, so one description serves all tables. RowLists() sets the
 * import order, which the abort and failure tests rely on.
 */
#pragma once
// A small table asset for the import tests: three row lists (pages "101",
// "102", "103") of rows with one field of every kind the parser knows.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/RowList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sample {

enum class Kind : int32_t { Plain = 0, Fancy = 1 };

inline const quorvel::EnumType &KindEnum() {
    static const quorvel::EnumType type{"Kind", {{"Plain", 0}, {"Fancy", 1}}};
    return type;
}

// An empty number cell is stored as 0, so the default of -1 marks a field that no column reached.
struct Row {
    std::string id = "unset";
    int32_t count = -1;
    float rate = -1.0f;
    bool on = false;
    Kind kind = Kind::Plain;

    static const quorvel::FieldTable<Row> &Fields() {
        // These strings are what page headers are matched against; renaming one means changing the
        // test pages too.
        static const auto table = quorvel::FieldTable<Row>("Row")
                                      .Text("id", &Row::id)
                                      .Int("count", &Row::count)
                                      .Float("rate", &Row::rate)
                                      .Bool("on", &Row::on)
                                      .Enum("kind", &Row::kind, KindEnum());
        return table;
    }
};

class Table : public quorvel::DataContainerBase {
public:
    std::vector<Row> first;
    std::vector<Row> second;
    std::vector<Row> third;

    static const quorvel::RowListField &First() {
        static const quorvel::RowList<Table, Row> list("first", "101", &Table::first, Row::Fields());
        return list;
    }
    static const quorvel::RowListField &Second() {
        static const quorvel::RowList<Table, Row> list("second", "102", &Table::second, Row::Fields());
        return list;
    }
    static const quorvel::RowListField &Third() {
        static const quorvel::RowList<Table, Row> list("third", "103", &Table::third, Row::Fields());
        return list;
    }
    std::vector<const quorvel::RowListField *> RowLists() const override { return {&First(), &Second(), &Third()}; }
};

} // namespace sample
