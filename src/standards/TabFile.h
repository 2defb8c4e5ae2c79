#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace kx {

// Where picker tables keep their layout (column widths, list height): integer values under the
// table's settings section. The program registers the settings store at start; without one, reads
// give their defaults and writes are dropped.
class TableLayoutStore
{
public:
    virtual ~TableLayoutStore() = default;
    virtual int ReadInteger(const QString& section, const QString& key, int defaultValue) const = 0;
    virtual void WriteInteger(const QString& section, const QString& key, int value) = 0;
};
// Main thread, at start (or in tests); the store must outlive its use. nullptr unregisters.
void SetTableLayoutStore(TableLayoutStore* store) noexcept;

// A described list of rows for the table picker, held as a sectioned text ("Definice",
// "Tabulka", optional "Poznámky"). After loading, the k-th cell boundary of each row is the
// character with code k, so column c is the text between the markers c and c+1.
class TTabFile
{
public:
    explicit TTabFile(const QStringList& lines);
    static std::unique_ptr<TTabFile> CreateFromFile(const QString& fileName);

    QString Name() const;
    int TypTab() const;
    int PocSloup() const;
    QString Nadpis() const;
    bool Multiselect() const;
    bool PovinneZadani() const;
    QString PopisSloupce(int i) const;
    // Width of column i in pixels; negative: the list's client width minus that many pixels.
    int SirkaSloupce(int i) const;
    void SetSirkaSloupce(int i, int width) const;
    int VyskaTabulky() const;
    void SetVyskaTabulky(int height) const;
    // A stored width as pixels of a list whose client width is given.
    static int EffectiveWidth(int stored, int clientWidth) noexcept;

    // Notes: the text of note i (empty for an index outside), its identifier ("1", "14"), and the
    // index of the note with an identifier (-1 when there is none).
    QString Poznamka(int i) const;
    QString IDPoznamky(int i) const;
    int CisloPoznamky(const QString& id) const;

    // Value columns (0 to 5): digit i in the "Hodnoty" text makes column i-1 one.
    bool JeHodnota(int column) const noexcept { return column >= 0 && column < 6 && (Hodnoty >> column & 1u); }

    unsigned Hodnoty = 0;
    QStringList Tabulka;
    std::vector<std::pair<QString, int>> Odkazy; // group heading key, line index in Tabulka
    QStringList Poznamky;

private:
    QString Definice(const QString& key, const QString& defaultValue) const;
    int DefiniceInt(const QString& key, int defaultValue) const;
    bool DefiniceBool(const QString& key, bool defaultValue) const;

    QStringList fDefinice;
    QStringList fIdPoznamek;
};

} // namespace kx
