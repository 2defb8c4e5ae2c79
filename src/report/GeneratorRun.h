#pragma once

#include "report/Generator.h"

#include <array>

namespace kx {

// One generation into one output document: the item walk, variables, table sections and the
// heading counters. Only the generator uses it.
class GeneratorRun
{
public:
    GeneratorRun(TemplateGenerator& generator, RichDocument& out) : fGen(generator), fOut(out) {}

    void Generate(const ItemList& RVin, ItemList& RVout, bool aNewPageBefore, int Level, tDataSection* DS);
    // The item walk of one container from index on.
    void RunGenerate(ItemList& items, int index, int Level, tDataSection* DS);
    // Repeats the template rows of a table section and fills the cells (TableSection.cpp).
    void FillTable(ItemTable& table, int Level, tDataSection* DS);
    void NumberHeadings(ItemList& items);

private:
    int ZpracujPromennou(ItemList& items, int index, int Level, tDataSection* DS);
    void ZpracujRadek(ItemTable& table, int row, int Level, tDataSection* DS);
    void MergeColumn(ItemTable& table, int column, int H, int v, const std::vector<bool>& printRaw,
                     const std::vector<bool>& breakMergeR, std::vector<bool>& deletedRaw, bool breakMergeC);
    void formatItem(ReportItem& item, tDataSection* DS);
    ItemList itemsOfNative(const QByteArray& bytes);

    TemplateGenerator& fGen;
    RichDocument& fOut;
    std::array<int, 11> fCisla{}; // heading counters, levels 1 to 10
};

} // namespace kx
