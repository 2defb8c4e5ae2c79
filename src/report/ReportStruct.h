#pragma once

#include "report/ChapterTree.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kx {

class MemTable;

// Content kinds of a chapter ("TypObsahu").
enum ChapterContent { ccNic, ccEditacniPole, ccSystemovePole, ccVlastniText };

// The heading styles a chapter may take, the first being the default.
const QStringList& HeadingStyles();
// The older names of user texts offered for "OldEditor", after an empty entry.
const QStringList& OldEditorNames();
// The captions of the content kinds and of the values of the four project attributes.
const QStringList& ContentCaptions();
const QStringList& AttributeCaptions(ChapterAttribute attribute);

// The keys of the predefined sections that open and close the part repeated for each building.
extern const QString cBudovaZacatek;
extern const QString cBudovaKonec;

// A new chapter identity: a GUID in braces, upper-case hexadecimal.
QString NewChapterGuid();

// One chapter of the report structure, with every column of the structure table.
struct StructChapter
{
    int id = 0;
    int parent = 0;          // 0 at the top level
    int poradi = 0;
    QString jmeno;
    QString nadpis;
    bool tiskNadpisu = true;
    QByteArray text;         // the chapter's own rich text
    QString definice;        // GUID of the predefined section of a kind-2 chapter
    bool tisk = true;
    bool tisknoutPrazdne = false;
    QString editor;
    QString oldEditor;
    QString guid;
    QString oddil;
    QByteArray popis;
    int level = 0;
    int idx = 0;
    QString stylNadpisu;
    int typObsahu = ccEditacniPole;
    bool newPage = false;
    int ikona = -1;          // -1: none stored
    bool stavebniObjekt = true;
    ChapterMasks masks{};    // indexed by ChapterAttribute

    QString EditName() const { return ChapterEditName(oldEditor, editor, guid); }
};

// The icon a chapter shows: its predefined section's one, else its content kind, the building
// markers 4 and 5.
using SectionIcon = std::function<std::optional<int>(const QString& guid)>;
int ChapterIcon(const StructChapter& c, const SectionIcon& sectionIcon);

// The chapters of a report as a tree: rows with a parent and a position among their siblings.
// Moving and renumbering keep the rows; the order of a walk is ascending position.
class ReportStruct
{
public:
    const QList<StructChapter>& Rows() const noexcept { return fRows; }
    bool IsEmpty() const noexcept { return fRows.isEmpty(); }
    void Clear() { fRows.clear(); }
    // -1 when there is no row of that ID.
    int IndexOf(int id) const;
    StructChapter* Find(int id);
    const StructChapter* Find(int id) const;

    // The children of a parent (0: the top level) in ascending position.
    QList<int> Children(int parentId) const;
    // The IDs depth-first, parents before their children.
    QList<int> DepthFirst() const;
    int ParentOf(int id) const;
    int DepthOf(int id) const;

    // A new printed user-text chapter under parent (0: the top level), placed last until the
    // positions are renumbered. Returns its ID.
    int Add(int parentId, const QString& name);
    // Appends a row as it is (its ID kept, else a new one); a row without GUID gets one.
    int Append(StructChapter c);
    // Removes the chapter and every chapter nested in it; the IDs removed.
    QList<int> Remove(int id);

    // Moves the chapters by one place among their siblings, keeping their mutual order. True when
    // anything moved.
    bool MoveUp(const QList<int>& ids);
    bool MoveDown(const QList<int>& ids);
    // One level out (after the former parent) / in (last child of the previous sibling, else
    // first of the next one).
    bool Outdent(int id);
    bool Indent(int id);
    // Drops chapters onto a chapter: they become its children, or top-level ones when the drop
    // inserts before it. A chapter is never dropped into itself or its own descendants.
    bool Drop(const QList<int>& ids, int targetId, bool before);
    bool IsDescendant(int id, int ancestorId) const;

    // Sets position, depth, walk index and chapter number of every row (all) or of those whose
    // position is not their place among the siblings. The IDs changed.
    QList<int> Renumber(bool all);

    // The structure as a template keeps it ("ReportStruct"): every row in walk order.
    void ToTable(MemTable& table) const;
    QString ToValue() const;
    // Replaces the rows by a stored structure. False (and nothing changed) for an empty value or
    // one with another count of columns; a damaged value raises kx::Exception.
    bool FromValue(const QString& value);
    bool FromTable(const MemTable& table);

private:
    int NextId() const;
    bool MoveBy(const QList<int>& ids, int step);

    QList<StructChapter> fRows;
};

// "ReportInfo": who saved the structure last, and how often it was saved.
struct StructInfo
{
    int version = 0;
    QDateTime lastEdit;       // UTC
    QString lastEditor;
    QString lastComputer;

    QString ToValue() const;
    // An empty or unreadable value gives version 0 and nothing else.
    static StructInfo FromValue(const QString& value);
};

} // namespace kx
