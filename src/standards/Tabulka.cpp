/*
 * Reads the text tables of the standards and interpolates in them. A constructor pulls lines with
 * AddLine, hands each data line to SetRadek and takes cells from the front of Radek with Get.
 * FinishReading must end the reading, since it closes the final line and lets go of the caller's
 * list. Surplus cells and unordered keys are collected as notes, while a bad count or a line past
 * the end throws. Lookups bracket a key with Val2idx and blend with Interpoluj, where a missing
 * neighbour makes the result missing.
 */
#include "standards/Tabulka.h"

#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "standards/Values.h"

#include <QFile>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// More rows or columns than any table of the standards has; a count above it is a broken text.
constexpr int MaxTableCount = 1000;

} // namespace

double Interpoluj(double X1, double X2, double Y1, double Y2, double Yn) noexcept
{
    const double none = cNeniHodnota;
    if (X1 == none || X2 == none || Y1 == none || Y2 == none)
        return none;
    // A clamped bracket has two equal indexes and would divide by zero below. Otherwise the values
    // 10 and 20 at keys 1 and 3 give 15 for key 2.
    if (Y1 == Y2)
        return X1;
    return X1 + (X2 - X1) / (Y2 - Y1) * (Yn - Y1);
}

IndexPair Val2idx(double val, std::span<const double> Range) noexcept
{
    const int high = static_cast<int>(Range.size()) - 1;
    if (high < 0)
        return {-1, -1};
    int i = 0;
    for (; i < high; ++i) {
        if (i == 0 ? val <= Range[0] : (Range[i - 1] < val && val <= Range[i]))
            break;
    }
    if (i == 0)
        return {0, 0};
    // Reached for the last interval and for anything above it: over 10, 20, 30 the key 25 gives
    // (1, 2) and 31 gives (2, 2).
    if (i == high)
        return val <= Range[high] ? IndexPair{high - 1, high} : IndexPair{high, high};
    return {i - 1, i};
}

IndexPair Val2idxDescending(double val, std::span<const double> Range) noexcept
{
    const int high = static_cast<int>(Range.size()) - 1;
    if (high < 0)
        return {-1, -1};
    int i = 0;
    for (; i < high; ++i) {
        if (i == 0 ? val >= Range[0] : (val < Range[i - 1] && val >= Range[i]))
            break;
    }
    if (i == 0)
        return {0, 0};
    // Over 30, 20, 10 the key 15 gives (1, 2) and 5 gives (2, 2).
    if (i == high)
        return val >= Range[high] ? IndexPair{high - 1, high} : IndexPair{high, high};
    return {i - 1, i};
}

void ThrowIndexError(int index)
{
    KX_THROW(Exception, Format(u"Index seznamu je mimo hranice (%d)", {index}));
}

QStringList ReadTableLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        KX_THROW(EFileError, Format(u"Nelze otevřít soubor %s", {fileName}));
    const QByteArray bytes = file.readAll();
    // A copy of a carried text is UTF-8 without a mark; Czech text in code page 1250 is never
    // valid UTF-8, so the two cannot be confused.
    if (!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The conversion runs when the result is assigned to text, so hasError can be asked only
        // after this line.
        const QString text = utf8(bytes);
        if (!utf8.hasError())
            return FromLinesText(text);
    }
    return FromLinesText(DecodeAnsiText(bytes));
}

namespace {

thread_local TabulkaReadScope* tCurrentScope = nullptr;

} // namespace

// Scopes nest as a stack: the newest one receives the line numbers and the outer one returns when
// it ends. They must therefore end in reverse order, on the thread that made them.
TabulkaReadScope::TabulkaReadScope() noexcept : fOuter(tCurrentScope)
{
    tCurrentScope = this;
}

TabulkaReadScope::~TabulkaReadScope()
{
    tCurrentScope = fOuter;
}

TabulkaReadScope* TabulkaReadScope::Current() noexcept
{
    return tCurrentScope;
}

tTabulka::tTabulka(const QStringList& S) : NeniHodnota(cNeniHodnota), aStrings(&S)
{
}

tTabulka::~tTabulka() = default;

QString tTabulka::AddLine()
{
    // Noted before the bounds test, so a text that ends too early is reported with the number of
    // the line it lacks.
    if (TabulkaReadScope* scope = TabulkaReadScope::Current())
        scope->Take(aLine + 1);
    if (aStrings == nullptr || aLine < 0 || aLine >= aStrings->size())
        ThrowIndexError(aLine);
    return aStrings->at(aLine++);
}

QString tTabulka::AddValue()
{
    const QString line = AddLine();
    const qsizetype eq = line.indexOf(u'=');
    QString value = eq < 0 ? line : line.mid(eq + 1);
    value.truncate(4095);
    return value;
}

QString tTabulka::MyTrim(QStringView V)
{
    QString s = V.trimmed().toString();
    s.remove(u'\t');
    s = s.trimmed();
    // An empty value thus reads as 0, while one that does not convert gives -1 in AddInteger and
    // AddFloat.
    return s.isEmpty() ? u"0"_s : s;
}

int tTabulka::AddInteger()
{
    int value = 0;
    return TryStrToInt(MyTrim(AddValue()), value) ? value : -1;
}

double tTabulka::AddFloat()
{
    double value = 0;
    return TryStrToFloat(MyTrim(AddValue()), value) ? value : -1.0;
}

void tTabulka::SetRadek(const QString& line)
{
    // The line before is closed here: cells still left in it are noted, unless they are only tabs
    // and blanks. A line of three cells read with two Get calls leaves the third in Radek and is
    // noted.
    if (fRadekLine >= 0 && !fLastCellTaken && !Radek.trimmed().isEmpty()) {
        QString rest = Radek;
        rest.remove(u'\t');
        if (!rest.trimmed().isEmpty())
            NoteIrregular(Format(u"řádek %d: přebytečné buňky", {fRadekLine + 1}));
    }
    Radek = line;
    fRadekLine = aLine - 1;
    fLastCellTaken = false;
}

void tTabulka::FinishReading()
{
    SetRadek(QString());
    fRadekLine = -1;
    aStrings = nullptr;
}

QString tTabulka::GetString()
{
    const qsizetype tab = Radek.indexOf(u'\t');
    // The last cell stays in Radek, so a further read returns it again and notes a missing cell: a
    // third Get on a line with the cells 1 and 2 gives 2.
    if (tab < 0) {
        if (fLastCellTaken)
            NoteIrregular(Format(u"řádek %d: chybí buňka", {fRadekLine + 1}));
        fLastCellTaken = true;
        return Radek;
    }
    QString cell = Radek.left(tab);
    Radek.remove(0, tab + 1);
    return cell;
}

QString tTabulka::GetText()
{
    QString cell = GetString();
    if (cell.trimmed().isEmpty() && fMissingCells++ == 0)
        fFirstMissingLine = fRadekLine + 1;
    return cell;
}

double tTabulka::Get()
{
    const QString cell = GetString();
    if (cell.isEmpty()) {
        if (fMissingCells++ == 0)
            fFirstMissingLine = fRadekLine + 1;
        return NeniHodnota;
    }
    return StrToFloat(cell);
}

int tTabulka::CheckedCount(int count, QStringView what) const
{
    if (count < 0 || count > MaxTableCount)
        KX_THROW(EConvertError, Format(u"Neplatný rozměr tabulky (%s=%d)", {what, count}));
    return count;
}

void tTabulka::NoteIrregular(const QString& what)
{
    fIrregularities.append(what);
}

void tTabulka::CheckOrder(std::span<const double> keys, bool ascending, QStringView what, int firstLine, int step)
{
    for (size_t i = 1; i < keys.size(); ++i) {
        const bool ok = ascending ? keys[i - 1] <= keys[i] : keys[i - 1] >= keys[i];
        if (!ok || keys[i] == NeniHodnota || keys[0] == NeniHodnota) {
            const int bad = keys[0] == NeniHodnota ? 0 : static_cast<int>(i);
            if (firstLine > 0)
                NoteIrregular(Format(u"řádek %d: klíče %s nejsou seřazeny", {firstLine + bad * step, what}));
            else
                NoteIrregular(Format(u"klíče %s nejsou seřazeny (%d)", {what, static_cast<int>(i)}));
            return;
        }
    }
}

tTabulka3::tTabulka3(const QStringList& S) : tTabulka(S)
{
    const int rows = CheckedCount(AddInteger(), u"řádky");
    const int columns = CheckedCount(AddInteger(), u"sloupce");
    if (rows < 1 || columns < 1)
        KX_THROW(EConvertError, u"Tabulka nemá žádný řádek nebo sloupec"_s);
    fVyska = rows - 1;
    fSirka = columns - 1;
    SetRadek(AddValue());
    const int keyLine = LineTaken();
    fRadek.resize(columns);
    // Get is virtual, but while this constructor runs an override in a derived class is not
    // reached.
    for (double& key : fRadek)
        key = Get();
    fSloupec.resize(rows);
    fHodnota.assign(columns, std::vector<double>(rows, NeniHodnota));
    for (int r = 0; r < rows; ++r) {
        SetRadek(AddLine());
        fSloupec[r] = Get();
        for (int c = 0; c < columns; ++c)
            fHodnota[c][r] = Get();
    }
    FinishReading();
    CheckOrder(fRadek, true, u"sloupců", keyLine, 0);
    CheckOrder(fSloupec, true, u"řádků", keyLine + 1);
}

double tTabulka3::Hodnota(double Sloupec, double Radek) const noexcept
{
    const IndexPair r = Val2idx(Sloupec, fSloupec);
    const IndexPair c = Val2idx(Radek, fRadek);
    // The columns are blended within the two rows first, then the rows. With row keys 10 and 20,
    // column keys 2 and 4 and the rows (1, 3) and (5, 7), the lookup (15, 3) gives 2 and 6, then
    // 4. The parameter Radek hides the member of that name.
    auto inRow = [&](int row) {
        return Interpoluj(fHodnota[c.lo][row], fHodnota[c.hi][row], fRadek[c.lo], fRadek[c.hi], Radek);
    };
    return Interpoluj(inRow(r.lo), inRow(r.hi), fSloupec[r.lo], fSloupec[r.hi], Sloupec);
}

// Hodnota does not make this test and holds the edge values outside the keys, so a caller that
// must know asks here. The limits themselves are valid.
bool tTabulka3::Plati(double Sloupec, double Radek) const
{
    return PlatiRadek(Radek) && PlatiSloupec(Sloupec);
}

bool tTabulka3::PlatiRadek(double value) const
{
    const double v = Uprav(value);
    return MinRadku() <= v && v <= MaxRadku();
}

bool tTabulka3::PlatiSloupec(double value) const
{
    const double v = Uprav(value);
    return MinSloupce() <= v && v <= MaxSloupce();
}

} // namespace kx
