#pragma once

#include "core/richtext/RichDocument.h"
#include "report/ReportStruct.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QTextCursor;

namespace kx {

// The rich text of a predefined section ("ReportDefine.Definice") by its GUID; none when unknown.
using SectionText = std::function<std::optional<QByteArray>(const QString& guid)>;

// The condition of a chapter's project attributes, empty when every mask applies always.
QString ChapterCondition(const ChapterMasks& masks);
// "SECTION_" and the edit name in upper case.
QString ChapterSectionName(const QString& editName);
// The condition of a user-text chapter's section (empty text skipped unless printed empty),
// with the attribute condition after it.
QString UserTextCondition(const StructChapter& c);

// The markers of a composed template.
RichLabel SectionStartLabel(const QString& sectionName, const QString& definition, const QString& hint, int styleNo);
RichLabel SectionEndLabel(const QString& sectionName, const QString& hint, int styleNo);
RichLabel UserTextLabel(const QString& editName, int styleNo);

// The text and paragraph style of a heading style name ("Nadpis 1" looks for a style ending in
// "1", without regard to case); none when the sheet has no such paragraph style.
struct HeadingStyle
{
    int text = 0;
    int para = 0;
};
std::optional<HeadingStyle> FindHeadingStyle(const RichStyleTable& styles, const QString& name);

// Replaces the body of the document by the printed chapters of the structure, in walk order
// (ascending Idx), each in the sections that its conditions need. The document's style sheet
// stays and takes the styles of inserted content. Raises kx::Exception for a content that cannot
// be read; the body then holds what was composed so far.
void ComposeTemplate(RichDocument& doc, const ReportStruct& structure, const SectionText& sections);

// At the cursor, in the text style given: the section of the chapter's user text, its variable
// and the section's end (the chapter's text then reports its user text).
void InsertChapterVariable(RichDocument& doc, QTextCursor& cursor, const StructChapter& c, int styleNo);

// The name of a chapter's user-text variable as "Vložit proměnnou" takes it: the old editor name,
// else the editor name; empty when it has neither.
QString ChapterVariableName(const StructChapter& c);

// What saving a composed template needs besides the structure.
struct TemplateSources
{
    // The intro page of the user's text store; none raises "Mezi texty není {UVOD}".
    std::optional<QByteArray> introPage;
    // The style set of the intro page kept by the template editor; none keeps the page's own.
    std::optional<RichStyleTable> introStyles;
    SectionText sections;
};

// Saves the structure as a composed template: history copy of the previous file, every chapter
// renumbered, the intro page's styles, the chapters, the properties "ReportStruct" and
// "ReportInfo" (the info's version one higher), A4 paper; written whole or not at all.
// Raises kx::Exception; the file is untouched then.
void SaveComposedTemplate(const QString& fileName, ReportStruct& structure, StructInfo& info,
                          const TemplateSources& sources, RichDocument* view = nullptr);

// The structure a template file keeps: false when the file does not exist or keeps none (the
// structure unchanged then), else the structure replaced. The info is read in either case of an
// existing file. Raises kx::Exception for an unreadable file.
bool LoadStructFromTemplate(const QString& fileName, ReportStruct& structure, StructInfo& info);

} // namespace kx
