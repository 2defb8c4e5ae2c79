#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace kx {

class MemRecordView;
class MemTable;
struct FieldDef;

// The columns of a report structure as the carried templates keep them, in their order.
QList<FieldDef> ReportStructFields();

// The report structure that a template carries (property "ReportStruct"): its text decoded into
// the bytes of a table stream. An empty value gives no bytes; a damaged one raises kx::Exception.
QByteArray ReportStructStream(const QString& value);
// The inverse, as the report-structure side stores it.
QString ReportStructValue(const QByteArray& stream);
// The structure table from the property value: replaced by the stored rows, emptied for an empty
// value. Raises kx::Exception for a damaged value; the table is unchanged then.
void LoadReportStruct(MemTable& table, const QString& value);

// The name of a chapter's user text (and of its report variable): OldEditor, else Editor, else
// "RVE_" and the GUID; blanks become "_", "{", "}" and "-" are dropped.
QString ChapterEditName(const QString& oldEditor, const QString& editor, const QString& guid);

// The project attributes that select chapters, in this order.
enum ChapterAttribute { caStupenDokumentace, caTypVystupu, caTypStavby, caTypObjektu, caCount };
using ChapterMasks = std::array<qint64, caCount>;

// The bit of an attribute's value: 2^v, a value of 0 or below (no choice) counting as 0.
qint64 AttributeBit(int value) noexcept;

// One chapter as the chapter-text panel shows it.
struct Chapter
{
    int id = 0;
    int parent = 0;
    int poradi = 0;
    QString jmeno;
    QString nadpis;
    QString guid;
    QString editName;
    int typObsahu = 0;
    bool stavebniObjekt = false;
    int ikona = -1;
    ChapterMasks masks{};
    bool visible = true;
    int parentNode = -1;   // index of the parent node, -1 at the top
    QList<int> children;   // node indexes in ascending Poradi

    // A text that the user writes in each calculation.
    bool UserText() const noexcept { return typObsahu == 1; }
};

// The chapters of a structure as a tree: from the top level down, every printed chapter and the
// attachments ("Prilohy") even when they are not printed. Each row is taken once, so a structure
// whose parents run in a circle still gives a finite tree.
class ChapterTree
{
public:
    void Build(const MemTable& table);
    void Clear();

    const QList<Chapter>& Nodes() const noexcept { return fNodes; }
    const Chapter& Node(int index) const { return fNodes.at(index); }
    const QList<int>& Roots() const noexcept { return fRoots; }
    bool IsEmpty() const noexcept { return fNodes.isEmpty(); }

    // The chapter name of an edit name, else the name itself (every row counts, shown or not).
    QString NameReader(const QString& editName) const;
    // The node of a GUID in depth-first order, -1 when none.
    int FindGuid(const QString& guid) const;
    // Node indexes depth-first, children before their parent.
    QList<int> PostOrder() const;

    // Shows the chapters whose masks admit the attribute values (each mask 0 or holding the bit).
    void Filter(const std::array<int, caCount>& values);
    static bool Admits(const ChapterMasks& masks, const ChapterMasks& bits) noexcept;

private:
    void AddChildren(const MemTable& table, int parentId, int parentNode, QList<bool>& taken);

    QList<Chapter> fNodes;
    QList<int> fRoots;
    QHash<QString, QString> fNames;
};

} // namespace kx
