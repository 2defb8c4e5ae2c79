#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;

namespace kx {

class T_Ini;

// Class of fire the extinguishers are chosen for.
enum tTypPozaru { tpA = 0, tpB = 1, tpAB = 2 };

// One row of a browse: the units for the class chosen.
struct rLinePHP
{
    QString Nazev;  // at most 10 characters
    int PocetHJ = 0;
    QString HaSchop;  // at most 20 characters
};

// One extinguisher type. Line form: name, units A, units B and capability separated by tabs.
class tPHP
{
public:
    static constexpr int MaxHaSchop = 20;

    tPHP() = default;
    // Missing or non-numeric unit counts read as 0; an empty line gives an empty entry.
    explicit tPHP(const QString& line);

    QString AsString() const;
    rLinePHP Get(tTypPozaru Typ) const;
    bool MaData(tTypPozaru Typ) const;

    QString Nazev;
    int PocetHJA = 0;
    int PocetHJB = 0;
    QString HaSchop;
};

// The extinguisher table: built-in types, those of "PHP.txt" and the user's own entries, in that
// order. A value is never changed once it is shared: edits build a new table (see TabPHP below).
class tTabulkaPHP
{
public:
    // The byte-sized counters of the original limit the table to this many entries in all.
    static constexpr int MaxEntries = 255;

    tTabulkaPHP() = default;
    // Create: captions from the first line, the rest added; all of it is the fixed part.
    explicit tTabulkaPHP(const QStringList& lines);

    // Reads the named program resource (the name compares without regard to case) and goes on as
    // CreateFromStream. Raises EFileError when there is no such resource.
    static tTabulkaPHP CreateFromRes(const QString& resName, const QString& folder);
    // The stream's lines (code page 1250 unless a byte-order mark says otherwise) and the lines of
    // "PHP.txt" in folder when it exists (";" there stands for a tab).
    static tTabulkaPHP CreateFromStream(QIODevice& stream, const QString& folder);

    // One entry a line; lines beginning with "--" or "//" are skipped, a name already held gets
    // " 2", " 3", … (hexadecimal) appended. Lines beyond MaxEntries are dropped.
    void AddPHP(const QStringList& lines);

    // A copy with the user's entries replaced by those stored in section "PHP".
    tTabulkaPHP WithUserPHP(const QStringList& storedLines) const;
    // Reads section "PHP" of the settings.
    static QStringList ReadUserPHP(const T_Ini& ini);
    // Writes the user entries in stored form to section "PHP", replacing its lines.
    void SaveUserPHP(T_Ini& ini) const;
    // The user entries in stored form.
    QStringList UserLines() const;

    int Count() const noexcept { return static_cast<int>(fItems.size()); }
    int StartUserPHP() const noexcept { return fStartUserPHP; }
    const QString& Name(int index) const { return fItems.at(index).first; }
    const tPHP& Item(int index) const { return fItems.at(index).second; }
    // -1 when the name is not held.
    int IndexOf(const QString& name) const;
    bool IsUserPHP(const QString& name) const;
    // False only when name differs from the entry's own name and another entry already has it.
    bool IsUnique(const QString& name, const tPHP& entry) const;
    // The caption of column 0 to 3 (empty for others).
    QString GetPopis(int column) const;

    // The edits of user entries; each gives a new table, or false when nothing changed (a full
    // table, a built-in entry, a name not held).
    bool AddedUserPHP(const tPHP& entry, tTabulkaPHP& result) const;
    bool EditedUserPHP(const QString& name, const tPHP& entry, tTabulkaPHP& result) const;
    bool DeletedUserPHP(const QString& name, tTabulkaPHP& result) const;

    // Capability ratings: "13A,55B" gives 13 and 55; true when either is positive.
    static bool OkHaSchop(const QString& haSchop, int& hsA, int& hsB);

private:
    QStringList fHlava;
    std::vector<std::pair<QString, tPHP>> fItems;
    int fStartUserPHP = 0;
};

// Browsing the table by class of fire. The table is shared between threads, so the cursor lives
// with each reader rather than in the table.
class tPHPBrowser
{
public:
    explicit tPHPBrowser(std::shared_ptr<const tTabulkaPHP> table);

    // Counts the entries suitable for the class and goes to the first entry.
    void SetType(tTypPozaru Typ);
    int LineCount() const noexcept { return fCnt; }
    // Skips unsuitable entries from the cursor on; an empty record at the end. Does not advance.
    rLinePHP GetRadek();
    void Next();
    bool eof() const;

private:
    std::shared_ptr<const tTabulkaPHP> fTable;
    bool fHasTyp = false;
    tTypPozaru fTyp = tpA;
    int fCnt = 0;
    int fIdx = 0;
};

// The extinguishers listed in one compartment, counted by capability.
class tPHPtab
{
public:
    // Rows "count,type,units,capability" (the capability may hold commas and quotes). Counts
    // whose sum leaves the int range raise the overflow error, here and in PocetPHP.
    explicit tPHPtab(const QStringList& rows);

    // How many listed extinguishers have the capability (or any of a comma-separated list).
    int PocetPHP(const QString& haSchop) const;
    // Takes Kolik extinguishers with the capability out of the counts; true when all were found
    // (what was taken stays taken either way).
    bool VemPHP(const QString& haSchop, int Kolik);

    // The counted keys "," + capability + "," in list order.
    const std::vector<std::pair<QString, int>>& Items() const noexcept { return fItems; }

private:
    int Take(const QString& haSchop, int missing);

    std::vector<std::pair<QString, int>> fItems;
};

// The program's extinguisher table: the snapshot current now. A reader keeps the snapshot it got
// for as long as it needs it; an edit never changes it but swaps in a new one. Safe from any
// thread. Empty until InitTabPHP.
std::shared_ptr<const tTabulkaPHP> TabPHP();
void SetTabPHP(std::shared_ptr<const tTabulkaPHP> table);

// Builds the table from the resource "tabulkaphp" and the "PHP.txt" of the folder (the program's
// folder when empty), and has the settings store add the user's entries when it is created.
void InitTabPHP(const QString& folder = QString());
void FreeTabPHP();

// The user's commands on the program's table (main thread). editor is the extinguisher dialog
// run on an entry (true for OK); confirm asks the question with Yes and No. Each saves the user
// entries to the settings at once.
using EditPHPHandler = std::function<bool(tPHP& entry, const tTabulkaPHP& table)>;
using ConfirmHandler = std::function<bool(const QString& question)>;
bool AddUserPHP(const EditPHPHandler& editor);
bool EditUserPHP(const QString& name, const EditPHPHandler& editor);
bool DelUserPHP(const QString& name, const ConfirmHandler& confirm);
// The question before deleting, with the name in it.
QString DelUserPHPQuestion(const QString& name);

} // namespace kx
