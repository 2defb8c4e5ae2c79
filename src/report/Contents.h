#pragma once

#include "core/richtext/RichDocument.h"
#include "report/Generator.h"
#include "report/ReportItems.h"

#include <QString>

namespace kx {

namespace EditorObsahu {

// A contents definition: how the table of contents looks (levels listed, fonts, indents, tab,
// line spacing), nine text and nine paragraph styles. Distances are layout units (1/96 in),
// so the pixel measures of the definition mean 96 dpi whatever the screen.
class tObsah
{
public:
    // From its text form; an empty text gives the default. The font of every text style
    // becomes that of the first text style of the document it is made for. A text form that
    // does not read raises kx::Exception.
    explicit tObsah(const QString& text = QString(), const RichStyleTable* document = nullptr);

    int Level() const noexcept { return fLevel; }
    void SetLevel(int level);
    int Units() const noexcept { return fUnits; }
    RichStyleTable& Styles() noexcept { return fStyles; }
    const RichStyleTable& Styles() const noexcept { return fStyles; }

    // The text form: an INI text ([obsah] Level, verze=1, units; the styles under [Styles]),
    // compressed and written as hexadecimal digits.
    QString ToString() const;

    static RichStyleTable DefaultStyles();

private:
    int fLevel = 2;
    int fUnits = 0;
    RichStyleTable fStyles;
};

} // namespace EditorObsahu

// Tags of the system in a generated document.
extern const QString cTagOdkaz;      // "-/\/-Odkaz z obsahu %d": the first run of heading n
extern const QString cTagObsahText;  // "-/\/-ObsahText=%d"
extern const QString cTagObsahCislo; // "-/\/-ObsahCislo=%d"
extern const QString cTagObsah;      // "-/\/-Obsah"

// Index of the first table-of-contents marker among the body's items, or -1.
int NajdiObsah(const RichDocument& rv);
int NajdiObsah(const ItemList& items);

// The building on items: the contents styles go into styles (found, added, or the paragraph
// styles "Obsah n" overwritten); the entries, their numbers still "?", stand before item Kde.
struct ContentsBuild
{
    bool built = false;         // false: the items held a table already
    bool stylesChanged = false; // a paragraph style "Obsah n" that was there changed
};
ContentsBuild BuildContents(ItemList& items, RichStyleTable& styles, int Kde, const QString& contentDef);
// Builds the table of contents before item Kde of the body (the marker stays after it), or,
// when the body holds one already, refreshes its page numbers only. The definition is
// contentDef, else the marker's "Obsah", else the default.
void GenerujObsah(RichDocument& rv, int Kde, const QString& contentDef, int posun, const PageLocator& locator);
// Sets the page number of every entry: the page of its heading plus the offset, "?" when the
// heading is gone.
void RefreshContents(RichDocument& rv, const PageLocator& locator, int posun);
// The pages of the body as the page engine lays the document out (header and footer included).
PageLocator DefaultPageLocator(const RichDocument& rv);

} // namespace kx
