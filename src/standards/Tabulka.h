#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

namespace kx {

// Linear interpolation between the values X1 (at key Y1) and X2 (at key Y2) for the key Yn. A
// missing value (the no-value sentinel in X1, X2, Y1 or Y2) gives the sentinel; equal keys give
// X1. Yn is not clamped here: the bracketing of Val2idx keeps it inside.
double Interpoluj(double X1, double X2, double Y1, double Y2, double Yn) noexcept;

// The pair of indexes of ascending keys that brackets val, clamped at both ends: at or below the
// first key (0, 0), above the last (High, High), equal to an inner key k (k-1, k). An empty key
// array gives (-1, -1); callers never pass one.
struct IndexPair
{
    int lo = 0;
    int hi = 0;
    friend bool operator==(const IndexPair&, const IndexPair&) = default;
};
IndexPair Val2idx(double val, std::span<const double> Range) noexcept;
// The same over descending keys (the po keys of the distance table).
IndexPair Val2idxDescending(double val, std::span<const double> Range) noexcept;

// The index error of a table read or looked up outside its entries.
[[noreturn]] void ThrowIndexError(int index);

// The text lines of a table file: a byte-order mark is honoured, otherwise UTF-8 when the bytes
// are valid UTF-8, else code page 1250.
QStringList ReadTableLines(const QString& fileName);

// While a scope lives, the table readers of its thread note the line they took last, so that a
// text that does not fit its table is reported with the line where the reading stopped.
class TabulkaReadScope
{
public:
    TabulkaReadScope() noexcept;
    ~TabulkaReadScope();
    TabulkaReadScope(const TabulkaReadScope&) = delete;
    TabulkaReadScope& operator=(const TabulkaReadScope&) = delete;

    // 1-based; 0 before the first line.
    int Line() const noexcept { return fLine; }
    void Take(int line) noexcept { fLine = line; }
    static TabulkaReadScope* Current() noexcept;

private:
    int fLine = 0;
    TabulkaReadScope* fOuter;
};

// The line reader shared by the tables of the standards. Header lines are "label=value" (only
// the value counts); data lines hold cells separated by one tab, numbers with a decimal comma.
// The reader also notes irregular lines (a cell read past the end of its line, surplus cells,
// keys out of order) so that the shipped texts can be checked strictly; reading itself stays as
// lenient as the tables expect.
class tTabulka
{
public:
    // The lines are used only while the table is built; they are not kept.
    explicit tTabulka(const QStringList& S);
    virtual ~tTabulka();
    tTabulka(const tTabulka&) = delete;
    tTabulka& operator=(const tTabulka&) = delete;

    // Loads the lines of a file and builds a table of class T from them.
    template <class T>
    static std::unique_ptr<T> CreateFromFile(const QString& fileName)
    {
        const QStringList lines = ReadTableLines(fileName);
        return std::make_unique<T>(lines);
    }

    // Findings of the strict check; empty for a regular source.
    const QStringList& Irregularities() const noexcept { return fIrregularities; }
    // Number of empty (missing) numeric cells read, and the 1-based line of the first (0: none).
    int MissingCells() const noexcept { return fMissingCells; }
    int FirstMissingLine() const noexcept { return fFirstMissingLine; }

    // Header operations, also usable on their own.
    QString AddLine();
    QString AddValue();
    static QString MyTrim(QStringView V);
    int AddInteger();
    double AddFloat();

    // Cell operations on Radek.
    QString GetString();
    virtual double Get();
    // A cell that holds a text (a mark or a requirement); an empty one counts as a missing cell.
    QString GetText();
    // Takes a line whose cells are read next.
    void SetRadek(const QString& line);

    int aLine = 0;
    double NeniHodnota;
    QString Radek;

protected:
    // Checks a count read from a header: not negative and not absurdly large.
    int CheckedCount(int count, QStringView what) const;
    void NoteIrregular(const QString& what);
    // Keys out of order are noted with their line: key i lies on line firstLine + i·step (step 0:
    // all on firstLine; firstLine 0: not known).
    void CheckOrder(std::span<const double> keys, bool ascending, QStringView what, int firstLine = 0, int step = 1);
    // The 1-based number of the line taken last.
    int LineTaken() const noexcept { return aLine; }
    // Ends the reading: the last line's surplus cells are noted.
    void FinishReading();

private:
    const QStringList* aStrings;
    int fRadekLine = -1;
    bool fLastCellTaken = false;
    QStringList fIrregularities;
    int fMissingCells = 0;
    int fFirstMissingLine = 0;
};

// A two-dimensional table: a row count, a column count, the column keys, then one line per row
// of the row key and a value per column; looked up bilinearly. The field names are swapped
// against their Czech meaning: fRadek holds the column keys, fSloupec the row keys.
class tTabulka3 : public tTabulka
{
public:
    explicit tTabulka3(const QStringList& S);

    // Sloupec is matched against the row keys, Radek against the column keys.
    double Hodnota(double Sloupec, double Radek) const noexcept;
    bool Plati(double Sloupec, double Radek) const;
    bool PlatiRadek(double value) const;
    bool PlatiSloupec(double value) const;
    double MinRadku() const noexcept { return fRadek.front(); }
    double MaxRadku() const noexcept { return fRadek.back(); }
    double MinSloupce() const noexcept { return fSloupec.front(); }
    double MaxSloupce() const noexcept { return fSloupec.back(); }

    int fSirka = -1;
    int fVyska = -1;
    std::vector<double> fRadek;
    std::vector<double> fSloupec;
    std::vector<std::vector<double>> fHodnota; // [column][row]
};

} // namespace kx
