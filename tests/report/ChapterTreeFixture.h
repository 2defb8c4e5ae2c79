#pragma once

#include "core/richtext/RichDocument.h"
#include "core/table/MemTable.h"
#include "core/table/MemTableStream.h"
#include "report/ChapterTree.h"

#include <QFile>
#include <QString>

#include <initializer_list>

namespace kx::test {

// One chapter of a report structure; a printed user-text chapter unless changed.
struct ChapterRow
{
    ChapterRow(int i, int p, int order, QString name) : id(i), parent(p), poradi(order), jmeno(std::move(name)) {}

    int id = 0;
    int parent = 0;
    int poradi = 0;
    QString jmeno;
    bool tisk = true;
    int typObsahu = 1;
    QString oldEditor;
    bool stavebniObjekt = false;
    ChapterMasks masks{};

    QString Editor() const { return QStringLiteral("ED%1").arg(id); }
    QString Guid() const { return QStringLiteral("{G%1}").arg(id); }
};

// The table of a report structure with the columns the carried templates keep, in their order.
inline void ReportStructTable(MemTable& table, std::initializer_list<ChapterRow> rows)
{
    table.setFields(ReportStructFields());
    int idx = 0;
    for (const ChapterRow& r : rows) {
        ++idx;
        table.appendRaw({qint64(r.id), qint64(r.parent), qint64(r.poradi), r.jmeno,
                         QStringLiteral("Nadpis ") + r.jmeno, true, QVariant(), QVariant(), r.tisk, false, r.Editor(),
                         r.oldEditor.isEmpty() ? QVariant() : QVariant(r.oldEditor), r.Guid(), QVariant(), QVariant(),
                         qint64(0), qint64(idx), QVariant(), qint64(r.typObsahu), false, qint64(0), r.stavebniObjekt,
                         r.masks[caTypStavby], r.masks[caTypObjektu], r.masks[caTypVystupu],
                         r.masks[caStupenDokumentace]});
    }
}

// A template file that carries the structure of the rows (none: a template without one).
inline void WriteStructureTemplate(const QString& path, std::initializer_list<ChapterRow> rows)
{
    RichDocument doc;
    if (rows.size() > 0) {
        MemTable table;
        ReportStructTable(table, rows);
        doc.setTextProperty(QStringLiteral("ReportStruct"), ReportStructValue(SaveToStream(table)));
    }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(doc.save());
}

} // namespace kx::test
