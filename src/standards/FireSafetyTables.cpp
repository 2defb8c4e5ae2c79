/*
 * Reads the fire-safety tables and answers lookups in them: safety level, coefficients C,
 * permitted dimensions, escape-route lengths and limits, and water supply. Each constructor takes
 * its counts first and reads the lines in a fixed order. Where a lookup uses fixed column numbers,
 * the constructor demands enough columns beforehand. Numeric tables are stored by column or by
 * line so that one vector can go straight to interpolated() with its keys; the safety level and
 * water tables keep text cells.
 */
#include "standards/FireSafetyTables.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "standards/Values.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Turns a table too small for its fixed indexes into a load error, so the lookups need no bounds
// test of their own.
void requireAtLeast(int count, int needed, QStringView what)
{
    if (count < needed)
        KX_THROW(EConvertError, Format(u"Tabulka má málo položek (%s=%d)", {what, count}));
}

// Value of column `column` interpolated in `key` over the ascending `keys`.
double interpolated(const std::vector<double>& keys, const std::vector<double>& column, double key)
{
    // Keys and column must have the same length, because one index pair addresses both.
    const IndexPair p = Val2idx(key, keys);
    return Interpoluj(column[p.lo], column[p.hi], keys[p.lo], keys[p.hi], key);
}

} // namespace

// --- fire-safety level ---

tTabulkaSPB::tTabulkaSPB(const QStringList& S) : tTabulka(S)
{
    const int rows = CheckedCount(AddInteger(), u"pvyp");
    const int levels = CheckedCount(AddInteger(), u"stupně");
    const int notes = CheckedCount(AddInteger(), u"poznámky");
    requireAtLeast(rows, 1, u"pvyp");
    requireAtLeast(levels, 1, u"stupně");
    SetRadek(AddValue());
    for (int i = 0; i < levels; ++i)
        fSPB.append(GetString().trimmed());
    // The three sub-tables follow one another without headings, so the order of these calls
    // decides which construction type gets which lines.
    fNehorlave = ReadSubTable(rows, levels);
    fSmisene = ReadSubTable(rows, levels);
    fHorlave = ReadSubTable(rows, levels);
    for (int i = 0; i < notes; ++i) {
        SetRadek(AddLine());
        QString key = GetString();
        QString text = GetString();
        fTXT.emplace_back(std::move(key), std::move(text));
    }
    FinishReading();
}

// A cell counts as a number just when it starts with a digit and is either one character long or
// has a digit second. That keeps codes such as "0a" as text. The text is stored in both cases.
tTabulkaSPB::Cell tTabulkaSPB::ParseCell(const QString& text)
{
    Cell cell;
    cell.text = text;
    const bool digitFirst = !text.isEmpty() && text.at(0).isDigit();
    if (digitFirst && (text.size() == 1 || text.at(1).isDigit())) {
        double value = 0;
        if (TryStrToFloat(text, value)) {
            cell.isNumber = true;
            cell.value = value;
        }
    }
    return cell;
}

// Column 0 holds the row keys, and column i + 1 belongs to level i. Text keys are left out of the
// order check.
tTabulkaSPB::SubTable tTabulkaSPB::ReadSubTable(int rows, int levels)
{
    SubTable table(levels + 1, std::vector<Cell>(rows));
    std::vector<double> keys;
    const int first = LineTaken() + 1;
    for (int r = 0; r < rows; ++r) {
        SetRadek(AddLine());
        for (int c = 0; c <= levels; ++c)
            table[c][r] = ParseCell(GetText());
        if (table[0][r].isNumber)
            keys.push_back(table[0][r].value);
    }
    CheckOrder(keys, true, u"pvyp", first);
    return table;
}

QString tTabulkaSPB::SPBi(int i) const
{
    return i >= 0 && i < fSPB.size() ? fSPB.at(i) : QString();
}

// Picks the first row whose key reaches Pvyp, then walks the levels from the lowest until a cell
// accepts the height h. A TypKonstrukce that is none of the three gives a default result.
rSPB tTabulkaSPB::SPB(int TypKonstrukce, double Pvyp, double a, double h) const
{
    const SubTable* sub = nullptr;
    switch (TypKonstrukce) {
    case tkNehorlave: sub = &fNehorlave; break;
    case tkSmisene: sub = &fSmisene; break;
    case tkHorlave: sub = &fHorlave; break;
    default: return {};
    }
    const int rows = static_cast<int>((*sub)[0].size());
    const int levels = static_cast<int>(sub->size()) - 1;
    // The last row's key is a "greater than" text and is never compared.
    int row = rows - 1;
    for (int r = 0; r < rows - 1; ++r) {
        const Cell& key = (*sub)[0][r];
        if (key.isNumber && key.value >= Pvyp) {
            row = r;
            break;
        }
    }
    double odKolika = 0;
    for (int i = 0; i < levels; ++i) {
        const Cell& cell = (*sub)[i + 1][row];
        // Numeric cells are upper height limits, each band starting at the previous limit. With
        // limits 12 and 22, h = 15 fails the first and gets level 1; h = 12 fits both bands and
        // gets the lower level 0.
        if (cell.isNumber) {
            if (h <= cell.value && h >= odKolika)
                return {i, SPBi(i)};
            odKolika = cell.value;
            continue;
        }
        // Applies just at h = 0: the level itself for a up to 1.1, otherwise the next one, capped
        // at the highest. At another height the cell is passed over and the lower bound stays as
        // it was.
        if (h == 0 && cell.text == u"0a") {
            const int level = a <= 1.1 ? i : std::min(i + 1, levels - 1);
            return {level, SPBi(level)};
        }
        // This cell has no height limit, so the search ends here for whatever h got this far.
        if (cell.text == u"b.om.")
            return {i, SPBi(i) + u" bez omezení"_s};
        if (cell.text == u"N2")
            return {-i, SPBi(i) + u" - POZOR nelze použít pro daný typ konstrukce (N2)"_s};
    }
    // No cell accepted the height, so the highest level is returned.
    return {levels - 1, SPBi(levels - 1)};
}

// --- coefficients C ---

tTabulkaC::tTabulkaC(const QStringList& S) : tTabulka(S)
{
    const int cells = CheckedCount(AddInteger(), u"pocet");
    requireAtLeast(cells, 6, u"pocet");
    for (auto& block : fC) {
        const int lines = CheckedCount(AddInteger(), u"tabulka");
        requireAtLeast(lines, 4, u"tabulka");
        block.assign(cells, std::vector<double>(lines, NeniHodnota));
        for (int l = 0; l < lines; ++l) {
            SetRadek(AddLine() + u'\t');
            for (int c = 0; c < cells; ++c)
                block[c][l] = Get();
        }
    }
    FinishReading();
}

// Values equal to a limit belong to the lower range. With s = 300, h = 30 and Z = 1 the line is 1,
// the pair 1 and the cell 2; another Z moves to cell 3. block must be a valid index into fC.
double tTabulkaC::Cx(int block, double S, double hp, double Z) const
{
    const double s = Uprav(S);
    const double h = Uprav(hp);
    const int line = s <= 250 ? 0 : s <= 500 ? 1 : s <= 1000 ? 2 : 3;
    // The limit 22.5 goes through Uprav() like hp, so both sides of the comparison are treated
    // alike.
    const int pair = h <= Uprav(22.5) ? 0 : h <= 45 ? 1 : 2;
    const int cell = 2 * pair + (Z != 1 ? 1 : 0);
    return fC[block][cell][line];
}

// --- permitted dimensions ---

tTabulkaMaxRozm::tTabulkaMaxRozm(const QStringList& S) : tTabulka(S)
{
    const int rows = CheckedCount(AddInteger(), u"a");
    const int m1 = CheckedCount(AddInteger(), u"m1");
    const int m2 = CheckedCount(AddInteger(), u"m2");
    requireAtLeast(rows, 1, u"a");
    // MaxRozmer() reads columns first and first + 1, with first up to 6 in this table and up to 2
    // in the other two.
    requireAtLeast(m1, 8, u"m1");
    requireAtLeast(m2, 4, u"m2");
    fA.resize(rows);
    fMaxNehorlave.assign(m1, std::vector<double>(rows, NeniHodnota));
    const int first = LineTaken() + 1;
    for (int r = 0; r < rows; ++r) {
        SetRadek(AddLine());
        fA[r] = Get();
        for (int c = 0; c < m1; ++c)
            fMaxNehorlave[c][r] = Get();
    }
    // These two tables have no key column: row r belongs to fA[r], read with the first table, so
    // their lines must follow the same order of a.
    for (auto* table : {&fmaxSmisene, &fMaxHorlave}) {
        table->assign(m2, std::vector<double>(rows, NeniHodnota));
        for (int r = 0; r < rows; ++r) {
            SetRadek(AddLine());
            for (int c = 0; c < m2; ++c)
                (*table)[c][r] = Get();
        }
    }
    FinishReading();
    CheckOrder(fA, true, u"a", first);
}

// Chooses two neighbouring columns by construction type and interpolates both over A. An unknown
// type gives two zeros.
rMaxRozm tTabulkaMaxRozm::MaxRozmer(double A, double Hp, int PocetPodlaziObjektu, int TypKonstrukce,
                                    bool JEOmezeni_34_5_4) const
{
    const std::vector<std::vector<double>>* table = nullptr;
    int first = 0;
    switch (TypKonstrukce) {
    case tkNehorlave:
        table = &fMaxNehorlave;
        // The height matters just for buildings without exactly one storey: three storeys at Hp =
        // 30 give first = 4, so columns 4 and 5 are used.
        first = PocetPodlaziObjektu == 1 ? 0 : Hp <= 22.5 ? 2 : Hp <= 45 ? 4 : 6;
        break;
    case tkSmisene:
        table = &fmaxSmisene;
        // The restriction flag sends even a single-storey building to the second pair.
        first = JEOmezeni_34_5_4 || PocetPodlaziObjektu != 1 ? 2 : 0;
        break;
    case tkHorlave:
        table = &fMaxHorlave;
        first = PocetPodlaziObjektu == 1 ? 0 : 2;
        break;
    default: return {0, 0};
    }
    return {interpolated(fA, (*table)[first], A), interpolated(fA, (*table)[first + 1], A)};
}

// --- limit length of escape routes ---

tTabulkaMezCesta::tTabulkaMezCesta(const QStringList& S) : tTabulka(S)
{
    const int rows = CheckedCount(AddInteger(), u"a");
    const int columns = CheckedCount(AddInteger(), u"l");
    requireAtLeast(rows, 1, u"a");
    requireAtLeast(columns, 4, u"l");
    fA.resize(rows);
    fMezCesta.assign(columns, std::vector<double>(rows, NeniHodnota));
    const int first = LineTaken() + 1;
    for (int r = 0; r < rows; ++r) {
        SetRadek(AddLine());
        fA[r] = Get();
        for (int c = 0; c < columns; ++c)
            fMezCesta[c][r] = Get();
    }
    FinishReading();
    CheckOrder(fA, true, u"a", first);
}

// The column is a two-bit number: several routes add 1 and underground adds 2, so both together
// use column 3, the reason for the minimum of 4 columns.
double tTabulkaMezCesta::MezDelka(double A, bool ViceCest, bool Podzemi) const
{
    const int column = (ViceCest ? 1 : 0) + 2 * (Podzemi ? 1 : 0);
    return interpolated(fA, fMezCesta[column], A);
}

// --- escape-route limits ---

tTabulkaK::tTabulkaK(const QStringList& S) : tTabulka(S)
{
    // Here the keys run across one line and each value line is a complete series over them, so
    // values is indexed by line first, unlike the tables above.
    auto readBlock = [this](std::vector<double>& keys, std::vector<std::vector<double>>& values,
                            QStringView what) {
        const int lines = CheckedCount(AddInteger(), what);
        const int cells = CheckedCount(AddInteger(), what);
        requireAtLeast(lines, 1, what);
        requireAtLeast(cells, 1, what);
        SetRadek(AddValue());
        const int keyLine = LineTaken();
        keys.resize(cells);
        for (double& key : keys)
            key = Get();
        values.assign(lines, std::vector<double>(cells, NeniHodnota));
        for (auto& line : values) {
            SetRadek(AddLine());
            for (double& v : line)
                v = Get();
        }
        CheckOrder(keys, true, what, keyLine, 0);
    };
    // Both blocks have the same layout and are told apart just by their order.
    readBlock(fA, fNechranena, u"nechranene");
    readBlock(fSPB, fChranena, u"chranene");
    FinishReading();
}

double tTabulkaK::Nechranena(double A, bool ViceCest, int ZpusobUniku) const
{
    const size_t line = static_cast<size_t>(std::max(ZpusobUniku, 0) + (ViceCest ? 3 : 0));
    if (line >= fNechranena.size())
        return NeniHodnota;
    return interpolated(fA, fNechranena[line], A);
}

double tTabulkaK::Chranena(int SPB, int TypCesty, int ZpusobUniku) const
{
    const long long line = static_cast<long long>(std::max(ZpusobUniku, 0)) + 3LL * TypCesty;
    if (line < 0 || line >= static_cast<long long>(fChranena.size()))
        return NeniHodnota;
    // SPB counts from 0 while the keys are looked up from 1, so level index 0 searches for key 1.
    return interpolated(fSPB, fChranena[static_cast<size_t>(line)], SPB + 1.0);
}

// --- water supply ---

tTabulkaVody::tTabulkaVody(const QStringList& S) : tTabulka(S)
{
    // No minimum is demanded here: a table without lines loads, and Voda() then refuses every
    // degree.
    const int cells = CheckedCount(AddInteger(), u"pocet");
    const int lines = CheckedCount(AddInteger(), u"tabulka vody");
    for (int l = 0; l < lines; ++l) {
        SetRadek(AddLine());
        QStringList row;
        for (int c = 0; c < cells; ++c)
            row.append(GetText());
        fVoda.push_back(std::move(row));
    }
    FinishReading();
}

// stupen counts from 1, while the index error reports the 0-based position. The returned reference
// is valid as long as the table lives.
const QStringList& tTabulkaVody::Voda(int stupen) const
{
    if (stupen < 1 || stupen > static_cast<int>(fVoda.size()))
        ThrowIndexError(stupen - 1);
    return fVoda[static_cast<size_t>(stupen - 1)];
}

} // namespace kx
