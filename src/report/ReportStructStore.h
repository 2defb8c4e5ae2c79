#pragma once

#include "report/ReportStruct.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kx {

class TLiteConnection;

// A predefined section of the report ("ReportDefine").
struct PredefinedSection
{
    QString guid;
    QString nazev;
    QString popis;
    QByteArray definice;
    int ikona = 2;
};

// The report structure kept in the construction database (table "ReportStruct"): read in walk
// order, written whole in one transaction (an error leaves the stored rows as they were).
ReportStruct LoadStoredStruct(TLiteConnection& db);
void StoreStruct(TLiteConnection& db, const ReportStruct& structure);

// The predefined sections sorted by name; a section's text and icon written back by its GUID.
QList<PredefinedSection> LoadSections(TLiteConnection& db);
void StoreSection(TLiteConnection& db, const PredefinedSection& section);

} // namespace kx
