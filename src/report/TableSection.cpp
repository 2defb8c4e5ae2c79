// Table sections in generation: the template rows of a table repeat once per record of the
// table section's data section, cells are filled, blocks of records that are not printed go and
// equal cells merge down the columns that ask for it.
#include "report/GeneratorRun.h"
#include "report/Markers.h"

#include <QScopeGuard>

#include <algorithm>

namespace kx {

namespace {

bool holds(const ItemList& items, ReportItem::Kind kind)
{
    return std::any_of(items.begin(), items.end(), [kind](const ReportItem& i) { return i.kind == kind; });
}

// The texts of a cell's labels and other items, joined.
QString cellText(const ItemCell& cell)
{
    QString text;
    for (const ReportItem& item : cell.content)
        text += itemText(item);
    return text;
}

// The merge kind of a column: the first variable of its first template cell that asks for
// merging decides.
int mergeKind(const ItemCell& cell)
{
    for (const ReportItem& item : cell.content)
        if (isVar(item)) {
            const int kind = tDefine(CompleteDefinition(NormalizeTag(item.tag), item.name)).RunCMerge();
            if (kind != cRunMergeNone)
                return kind;
        }
    return cRunMergeNone;
}

} // namespace

void GeneratorRun::ZpracujRadek(ItemTable& table, int row, int Level, tDataSection* DS)
{
    for (int c = 0; c < table.cols; ++c) {
        if (!table.exists(row, c))
            continue;
        ItemCell& cell = table.cell(row, c);
        if (holds(cell.content, ReportItem::Table)) {
            // A nested table is generated with the same data section, one level deeper.
            const ItemList content = std::move(cell.content);
            ItemList generated;
            Generate(content, generated, false, Level + 1, DS);
            table.cell(row, c).content = std::move(generated);
        } else if (holds(cell.content, ReportItem::Label)) {
            RunGenerate(cell.content, 0, Level, DS);
            tTableCellRef ref{row, c, cell.background};
            DS->FormatCell(ref);
            table.cell(row, c).background = ref.background;
        }
    }
}

void GeneratorRun::MergeColumn(ItemTable& table, int column, int H, int v, const std::vector<bool>& printRaw,
                               const std::vector<bool>& breakMergeR, std::vector<bool>& deletedRaw, bool breakMergeC)
{
    int R = H;
    QString W;
    int p = 0; // blocks joined to the run
    int z = -1; // the run's first row
    auto closeRun = [&] {
        if (p > 0 && z >= 0) {
            const int span = (p + 1) * v;
            if (table.canMerge(z, column, span, 1)) {
                // The merged cell shows the run's first cell.
                for (int r = z + 1; r < z + span; ++r)
                    if (table.exists(r, column))
                        table.cell(r, column).content.clear();
                table.merge(z, column, span, 1);
            }
        }
        p = 0;
    };
    for (std::size_t rec = 0; rec < printRaw.size(); ++rec) {
        if (printRaw[rec]) {
            if (table.exists(R, column)) {
                const QString text = cellText(table.cell(R, column));
                if (W.isEmpty()) {
                    closeRun();
                    z = R;
                    W = text;
                } else if (text == W && !(breakMergeR[rec] && breakMergeC)) {
                    ++p;
                } else {
                    closeRun();
                    z = R;
                    W = text;
                }
            }
            R += v;
        } else if (!deletedRaw[rec]) {
            table.removeRows(R, v);
            deletedRaw[rec] = true;
        }
    }
    closeRun();
}

void GeneratorRun::FillTable(ItemTable& table, int Level, tDataSection* DS)
{
    if (!(DS->TypeS() == tsTable && DS->RecCount() > 0 && !DS->TableLocked())) {
        for (int r = 0; r < table.rows; ++r)
            ZpracujRadek(table, r, Level, DS);
        return;
    }
    DS->LockTable();
    auto unlock = qScopeGuard([DS] { DS->UnlockTable(); });

    const tDefine& def = DS->Define();
    const int H = std::clamp(def.VyskaHlaviky(), 0, table.rows);
    const int F = std::clamp(def.VyskaPaticky(), 0, table.rows - H);
    const int v = table.rows - H - F;
    const int recCount = DS->RecCount();
    table.format.setHeaderRowCount(H);

    if (v > 0 && recCount >= 2) {
        std::vector<int> formatFrom;
        for (int j = 0; j < v; ++j)
            formatFrom.push_back(H + j);
        table.insertRows(H + v, (recCount - 1) * v, formatFrom);
    }

    std::vector<bool> runMergeC(std::size_t(table.cols), false), breakMergeC(std::size_t(table.cols), false);
    int MergeC = 0;
    if (v > 0) {
        for (int c = 0; c < table.cols; ++c) {
            if (!fGen.fOptions.Spojovat || !table.exists(H, c))
                continue;
            const int kind = mergeKind(table.cell(H, c));
            if (kind != cRunMergeNone) {
                runMergeC[std::size_t(c)] = true;
                breakMergeC[std::size_t(c)] = kind == cRunMergeRec;
                ++MergeC;
            }
        }
        // Spans and contents of the template rows go into every copy block.
        for (int j = 0; j < v; ++j)
            for (int c = 0; c < table.cols; ++c) {
                if (!table.exists(H + j, c))
                    continue;
                const int rs = table.cell(H + j, c).rowSpan, cs = table.cell(H + j, c).colSpan;
                if (rs > 1 || cs > 1)
                    for (int b = 1; b < recCount; ++b)
                        if (table.canMerge(H + j + b * v, c, rs, cs))
                            table.merge(H + j + b * v, c, rs, cs);
            }
        for (int j = 0; j < v; ++j)
            for (int c = 0; c < table.cols; ++c) {
                if (!table.exists(H + j, c) || table.cell(H + j, c).content.empty())
                    continue;
                for (int b = 1; b < recCount; ++b)
                    if (table.exists(H + j + b * v, c))
                        table.cell(H + j + b * v, c).content = table.cell(H + j, c).content;
            }
    }

    std::vector<bool> printRaw(std::size_t(recCount), true), breakMergeR(std::size_t(recCount), false),
        deletedRaw(std::size_t(recCount), false), visited(std::size_t(recCount), false);
    int DeleteR = 0;
    DS->First();
    for (int guard = 0; !DS->eof() && guard < recCount; ++guard) {
        const int rec = DS->RecNo();
        if (rec < 0 || rec >= recCount)
            break;
        // Block k belongs to record k.
        const int R = H + rec * v;
        breakMergeR[std::size_t(rec)] = DS->BreakMergeRaw();
        printRaw[std::size_t(rec)] = DS->print();
        visited[std::size_t(rec)] = true;
        if (printRaw[std::size_t(rec)])
            for (int r = R; r < R + v; ++r)
                ZpracujRadek(table, r, Level, DS);
        else
            ++DeleteR;
        DS->Next();
    }
    // Records the data section does not visit (a section of one record) are not printed.
    for (int rec = 0; rec < recCount; ++rec)
        if (!visited[std::size_t(rec)]) {
            printRaw[std::size_t(rec)] = false;
            ++DeleteR;
        }

    if (MergeC > 0) {
        for (int c = 0; c < table.cols; ++c)
            if (runMergeC[std::size_t(c)])
                MergeColumn(table, c, H, v, printRaw, breakMergeR, deletedRaw, breakMergeC[std::size_t(c)]);
    } else if (DeleteR > 0 && v > 0) {
        int R = H;
        for (int rec = 0; rec < recCount; ++rec) {
            if (printRaw[std::size_t(rec)])
                R += v;
            else
                table.removeRows(R, v);
        }
    }
    unlock.dismiss();
    DS->UnlockTable();

    // Header and footer rows are asked after all records were visited.
    for (int r = 0; r < H; ++r)
        ZpracujRadek(table, r, Level, DS);
    for (int r = table.rows - F; r < table.rows; ++r)
        ZpracujRadek(table, r, Level, DS);
}

} // namespace kx
