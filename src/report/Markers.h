#pragma once

#include "core/template/EditInterfaces.h"
#include "report/ReportItems.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

namespace kx {

class RichDocument;
class RichStyleTable;

// The template marker language: which labels are markers of what, how their definitions are
// completed, how sections pair, nest and are listed.

extern const QString cFilePrefix;   // "-FILE-»": tag prefix of included files
extern const QString cObsahPrefix;  // "-CONTEX-»": tag prefix of the table-of-contents marker
extern const QString cPageName;     // "Page"
extern const QString cPageCountName; // "PageCount"

// Building entity of a repeat or table section (low byte of "TypeKX").
enum tOpakovani : std::uint8_t {
    toObjekt, toBudova, toMistnost, toUsek, toCesty, toOdstupy, toOdvetravani, toObsah, toOtvory,
    toPHP, toKonstrukce, toUzavery
};
using tsOpakovani = std::uint16_t; // one bit per tOpakovani
// Repetition kind (second byte of "TypeKX").
enum tTypOpakovani : std::uint8_t { tyoCustom, tyoVstup, tyoVystup };
// Summary of a variable inside a table section ("TypeSum").
enum tTypSumace : std::uint8_t { tsuNeni, tsuSuma, tsuMin, tsuMax, tsuAvg, tsuText, tsuOpak };

// The entities a section nested in a section of the given entity may run over.
extern const std::array<tsOpakovani, 12> defOpakovani;
inline constexpr tsOpakovani opakovaniBit(tOpakovani o) { return tsOpakovani(1u << o); }

// The section keys that the section and variable definitions add to tDefine.
class tDefineKX : public tDefine
{
public:
    using tDefine::tDefine;
    int TypeKX() const { return AsInteger(QStringLiteral("TypeKX"), 0); }
    tOpakovani Opakovani() const { return tOpakovani(TypeKX() & 0xFF); }
    tTypOpakovani TypOpakovani() const { return tTypOpakovani((TypeKX() >> 8) & 0xFF); }
    tTypSumace TypeSum() const;
    QString TextSum() const { return Value(QStringLiteral("TextSum")); }
};

// Tests on labels and items. A section marker is a protected label; a variable any other
// label, included files, the table-of-contents marker and page fields among them.
bool isSection(const RichLabel& label);
bool isEndSection(const RichLabel& label);
bool isVar(const RichLabel& label);
bool isIncludeFile(const RichLabel& label);
bool isObsah(const RichLabel& label);
bool isPageField(const RichLabel& label);
bool isSection(const ReportItem& item);
bool isEndSection(const ReportItem& item);
bool isVar(const ReportItem& item);
bool isIncludeFile(const ReportItem& item);
bool isObsah(const ReportItem& item);
bool isPageField(const ReportItem& item);

// Everything up to and including the first "»" removed.
QString NormalizeTag(const QString& tag);
// A tag with a TAB is the whole definition; else the item name, a TAB and the tag.
QString CompleteDefinition(const QString& tag, const QString& itemName);
QString DefinitionOf(const ReportItem& item);

// The six marker styles of a document, found in its style table or added to it.
struct MarkerStyles
{
    std::array<int, 5> SStyles{}; // indexed by tTypeSection
    int TextStyleFile = 0;
    int TextStyleObsah = 0;
};
MarkerStyles MakeMarkerStyles(RichStyleTable& styles);

// New markers. The type of a section comes from the data source (GetSectionType).
RichLabel CreateSection(const QString& aName, const QString& aDef, const QString& aText, bool Zacatek,
                        tTypeSection type, const MarkerStyles& styles);
RichLabel CreateVar(const QString& aName, const QString& aDef, const QString& aText, tTypeValue Typ,
                    const MarkerStyles& styles, int caretStyle);

using SectionTypeOf = std::function<tTypeSection(const QString& definition)>;

// The start and end index of the section whose marker stands at index, or -1 and -1 when the
// section is not closed.
std::pair<int, int> GetSectionRange(const ItemList& items, int index);
// The items first..last hold only balanced sections.
bool CheckSelection(const ItemList& items, int first, int last);
// The definition of the nearest enclosing repeat or table section of a position, or empty.
QString GetOwnerString(const ItemList& items, int index, const SectionTypeOf& typeOf);
// The chain of enclosing repeat and table sections, nearest first, one escaped line each.
QString GetFullOwnerString(const ItemList& items, int index, const SectionTypeOf& typeOf);
// Sections (with "Owner") and variables of a document part, table cells included, one entry
// a name, the first occurrence winning.
bool GetSectionsList(const ItemList& items, tDefineList& list, const SectionTypeOf& typeOf);
bool GetVariablesList(const ItemList& items, tDefineList& list);
// The content of the first section of that name, as a native fragment (empty when none).
QByteArray GetSection(const RichDocument& doc, const tDefine& define);
// Puts that content on the clipboard (native and plain text); false, as the editor expects.
bool CopySection(const RichDocument& doc, const tDefine& define);

} // namespace kx
