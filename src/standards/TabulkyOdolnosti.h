#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kx {

class IniFile;

// The fire-resistance usage tables: the places of use of fire-separating constructions and fire
// closures of ČSN 73 0802 table 12 and ČSN 73 0804 table 10, each an item with a text ID and one
// bit of a 64-bit usage mask. Masks stored in databases and settings rest on the item order of
// the carried source texts, so that order is fixed.

// Mode of a usage choice.
enum tZadani { tzNormaAll = 0, tzNorma02 = 1, tzNorma04 = 2, tzPouziti = 3, tzSetFilter = 4 };

struct tPolozkaOdolnosti
{
    int Norma = 0;     // 2 or 4
    int Polozka = 0;   // row group number
    QString ID;        // full ID, at most 20 characters
    QString Popis;     // group text, at most 200
    QString Umisteni;  // the item's own text as the source holds it, at most 100
    std::array<QString, 7> SPB; // required fire resistance for the levels I to VII
    QString k9;        // last column of the 0804 table
    std::uint64_t Maska = 0;
    bool Uzaver = false;
};

// The own ID of a text: before its first ")", trimmed; empty without ")".
QString OwnIDOfText(const QString& text);
// The root ID of a text: before its first blank, trimmed; with a TAB in the text, a full stop
// and the own ID of what follows the first TAB are added.
QString RootIDOfText(const QString& text);
// A source line is a group line when its first field, trimmed, is an integer above 0 (the number).
int GroupNumberOfLine(const QStringList& fields);

// The item store, built once from the carried source texts; immutable afterwards.
class tTabulkyOdolnosti
{
public:
    tTabulkyOdolnosti(const QStringList& tabulka02, const QStringList& tabulka04);

    // The store of the program (built on first use).
    static const tTabulkyOdolnosti& Instance();
    // The carried source text of a table: 2 for ČSN 73 0802, 4 for ČSN 73 0804.
    static QStringList SourceLines(int norma);

    const std::vector<tPolozkaOdolnosti>& Items() const noexcept { return fItems; }
    // Exact, case-sensitive look-up of a full ID; null when there is none.
    const tPolozkaOdolnosti* Find(const QString& id) const;
    // The node stating the same requirement in the other table (name compared without regard to
    // case); empty when there is none.
    QString Partner(const QString& name) const;

private:
    void Read(const QStringList& lines, const QString& prefix, int norma);

    std::vector<tPolozkaOdolnosti> fItems;
    QHash<QString, int> fIndex;
    QHash<QString, QString> fShody; // case-folded name -> partner
    int fBit = 0;
};

// Whether the construction database is there; the usage tables answer only while it is. The
// database module registers its probe at start; without one the tables are not available.
void SetUsageTablesAvailability(std::function<bool()> probe);
bool UsageTablesAvailable();
// The store of the saved definitions (the database settings), null while there is none.
void SetUsageTablesDefinitionStore(std::function<IniFile*()> store);
IniFile* UsageTablesDefinitionStore();

// Comma list of the IDs of the items whose bit is set, in bit order.
QString Pouziti2String(std::uint64_t def);
// The mask of the items named in a comma list of IDs (exact match; other IDs are ignored).
std::uint64_t String2Pouziti(const QString& def);
// False when the database is not available or no item has the ID (outputs untouched); else the
// item's texts and the text of its field named fldID (empty when there is no such field).
bool DejData(const QString& id, const QString& fldID, QString& popis, QString& umisteni, QString& fldValue);
// The required fire resistance of an item at a fire-safety level: "?" for level 0 without a
// look-up; false when the database is not available or the item is unknown.
bool DejOdolnost(const QString& id, int spb, QString& fldValue);
// 2 for an ID beginning with "02", 4 with "04", else 0.
int NormaFromID(const QString& id);
// The group number of an ID of the two standards (0 when it is none).
int PolFromID(const QString& id);

// Saved definitions of a choice: named masks, sorted by name without regard to case, stored in
// the database settings as comma text of name=mask (signed decimal).
struct tDefiniceOdolnosti
{
    QString Name;
    std::uint64_t Maska = 0;
};
QList<tDefiniceOdolnosti> ParseDefinice(const QString& commaText);
QString FormatDefinice(const QList<tDefiniceOdolnosti>& list);
void SortDefinice(QList<tDefiniceOdolnosti>& list);
QList<tDefiniceOdolnosti> ReadDefinice(const IniFile& ini);
void WriteDefinice(IniFile& ini, const QList<tDefiniceOdolnosti>& list);

} // namespace kx
