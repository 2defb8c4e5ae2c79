#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kx {

// A template the program carries: its file name in the template folder and its native bytes.
struct CarriedTemplate
{
    QString fileName;
    QByteArray bytes;
};

// The calculation view "_Main.kxt", the all-calculations view "_BasicTemplate.kxt", the main
// template "Kalorix Office.kxt", the intro page "Kalorix Office.kxi" and the predefined sections'
// script "ReportDefine.sql", each made from its readable source (resources/templates/*.txt) when
// asked for. The main template is composed from its report structure (its "ReportStruct") and the
// predefined sections of its chapters, as the structure window composes it.
QList<CarriedTemplate> CarriedTemplates();

} // namespace kx
