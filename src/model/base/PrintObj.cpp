/*
 * Holds the values that an object prints and writes them to a protocol, either as lines or as a
 * table row. The tPrintObj constructor settles the kind of each value once, and Value then reads
 * it from the object and formats it by that kind. Print runs the full protocol in a fixed order of
 * steps, with PrintInput going through PrintObjects. The short form is split over calls:
 * BeginShortPrint makes the table head, ShortPrint adds one row for an object and EndShortprint
 * closes the table.
 */
#include "model/base/PrintObj.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/base/Objekty.h"
#include "standards/Values.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The text is the format's single argument, so the format must take a string; an empty format
// leaves the text as it is.
QString FillFormat(const QString& text, const QString& aFormat)
{
    return aFormat.isEmpty() ? text : Format(aFormat, {text});
}

// Lowers one character only, unlike LowerCaption, so capitals further on are kept.
QString LowerFirst(const QString& s)
{
    return s.isEmpty() ? s : s.left(1).toLower() + s.mid(1);
}

} // namespace

QString LowerCaption(const QString& s)
{
    if (s.size() < 2)
        return s;
    // A first character without case, such as a digit, equals its lower form and also leaves the
    // text as it is.
    if (s.left(1).toLower() == s.left(1))
        return s;
    // Two leading capitals mark an abbreviation: "DN potrubí" stays, while "Typ Okna" becomes "typ
    // okna". A space equals its own upper case, so "U okna" stays too.
    if (s.left(2).toUpper() == s.left(2))
        return s;
    if (!s.contains(u'\r') && !s.contains(u'\n'))
        return s.toLower();
    // Only the first line is lowered. The empty part behind a final line break is removed so that
    // the break added below is not doubled: "Typ\nDN" and "Typ\nDN\n" both give "typ\r\nDN\r\n".
    QStringList lines = s.split(QRegularExpression(u"\r\n|\r|\n"_s));
    lines[0] = lines[0].toLower();
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

tPrintObj::tPrintObj(const QString& iName, const QString& iLongPopis, const QString& iShortPopis,
                     const QString& iRozmer, std::uint8_t iTab, const IPrintControl* iCtrl, tPrintCust iPrint,
                     tProNormy iProNormy, TTabAlignment iAlign)
    : ProNormy(iProNormy), Ctrl(iCtrl), Rozmer(iRozmer), Name(iName), Tab(iTab), Align(iAlign)
{
    QString longPopis = iLongPopis;
    // FormatPrint puts the unit in a column of its own, so its first occurrence is cut from the
    // long caption. This is done on the raw texts, before UpravCaption and CheckSubst can make
    // them differ.
    if (!Rozmer.isEmpty()) {
        const qsizetype at = longPopis.indexOf(Rozmer);
        if (at >= 0)
            longPopis.remove(at, Rozmer.size());
    }
    LongPopis = UpravCaption(longPopis);
    ShortPopis = UpravCaption(iShortPopis);
    // A control decides the kind even when a callback is given too; the callback is then not kept.
    if (Ctrl) {
        Typ = Ctrl->PrintKind();
    } else if (iPrint) {
        Typ = pcCustom;
        cPrint = std::move(iPrint);
    } else {
        // A name in the form that NameResult makes, such as "<Q>", is read as a result; any other
        // name prints the object's own name.
        Typ = Name.startsWith(u'<') ? pcResult : pcName;
    }
    // These kinds print words, which take no unit. It is cleared only here because the caption
    // above still had to lose it.
    if (Typ == pcCheckBox || Typ == pcRadioButton || Typ == pcRadioGroup || Typ == pcComboBox)
        Rozmer.clear();
    Rozmer = CheckSubst(Rozmer);
    LongPopis = CheckSubst(LongPopis);
    ShortPopis = CheckSubst(ShortPopis);
}

QString tPrintObj::Value(tPol& Pol, const QString& aFormat) const
{
    // In this mode the key is printed in place of the value, with the number of its data type
    // where the kind has one. The format is not used.
    if (ModelContext(Pol.Data).TiskJmenPromennych) {
        switch (Typ) {
        case pcEdit: return Format(u"‹%s›.%d", {Name, Pol.DataType(Name)});
        case pcCustom:
        case pcResult: return Format(u"‹%s›", {Name});
        default: return Format(u"‹%s›.%d", {Name, int{dtString}});
        }
    }
    switch (Typ) {
    case pcEdit: return Pol.ReadStr(Name, aFormat);
    case pcCheckBox:
    case pcRadioButton: return YesNoText(Pol.ReadBool(Name), aFormat);
    case pcRadioGroup: {
        // An index outside the items prints nothing.
        const QString caption = Ctrl ? Ctrl->ItemCaption(Pol.ReadInteger(Name)) : QString();
        // Only the first letter is lowered here, while the combo box below lowers the whole
        // caption unless LowerCaption takes it for an abbreviation.
        return caption.isEmpty() ? QString() : FillFormat(LowerFirst(UpravCaption(caption)), aFormat);
    }
    case pcComboBox: {
        const QString caption = Ctrl ? Ctrl->ItemCaption(Pol.ReadInteger(Name)) : QString();
        return caption.isEmpty() ? QString() : FillFormat(LowerCaption(UpravCaption(caption)), aFormat);
    }
    case pcCustom: {
        // Captions are lowered, proper names keep their capitals: a text that begins with the
        // object's own name (a route's, a variant's) is a name.
        const QString shown = UpravCaption(cPrint ? cPrint(Pol) : QString());
        // Each text starts with an empty string, so without the test for an empty name every
        // caption would count as a name and keep its capitals.
        const QString text = !Pol.Name.isEmpty() && shown.startsWith(Pol.Name) ? shown : LowerCaption(shown);
        if (text.isEmpty() || aFormat.isEmpty())
            return text;
        try {
            // The format tells which type the text must be turned into first. A text that raises
            // an Exception on the way is printed unformatted.
            switch (FormatToType(aFormat)) {
            case dtFloat: {
                // The mark for a missing value is compared as text, in both signs, before it could
                // be formatted as an ordinary number.
                if (text == FloatToStr(cNeniHodnota) || text == FloatToStr(-cNeniHodnota))
                    return cNeniHodnotaStr;
                return Format(aFormat, {StrToFloat(StripA0(text))});
            }
            case dtInteger: return Format(aFormat, {StrToInt(text)});
            case dtString: return Format(aFormat, {text});
            default: return text;
            }
        } catch (const Exception&) {
            return text;
        }
    }
    case pcName: return FillFormat(Pol.Name, aFormat);
    case pcResult: return FillFormat(Pol.ReadStr(Name), aFormat);
    case pcNone: break;
    }
    return QString();
}

const tPrintObj* tPrintObjects::Find(const QString& name) const
{
    // The first match wins. The list keeps ownership, and Move leaves the object at its address,
    // so the pointer holds until the list is cleared or destroyed.
    for (const auto& po : fItems)
        if (po->Name.compare(name, Qt::CaseInsensitive) == 0)
            return po.get();
    return nullptr;
}

void tPrintObjects::Move(const QString& name, qsizetype position)
{
    const qsizetype count = Count();
    if (position < -1 || position >= count)
        return;
    for (qsizetype i = 0; i < count; ++i) {
        if (fItems[size_t(i)]->Name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The entry is taken out before it is put back, so the position counts in the shortened
        // list. In A, B, C, moving A to 1 gives B, A, C, and moving it to -1 gives B, C, A. With
        // equal names only the first entry moves.
        std::unique_ptr<tPrintObj> po = std::move(fItems[size_t(i)]);
        fItems.erase(fItems.begin() + i);
        const qsizetype to = position < 0 ? count - 1 : position;
        fItems.insert(fItems.begin() + to, std::move(po));
        return;
    }
}

void AddPrintObject(tPrintObjects& PO, const QString& iName, const QString& iLongPopis, const QString& iShortPopis,
                    const QString& iRozmer, std::uint8_t iTab, const IPrintControl* iControl, tProNormy iProNormy,
                    TTabAlignment iAlign)
{
    // The empty callback leaves the kind to the control or, without one, to the name.
    PO.Add(std::make_unique<tPrintObj>(iName, iLongPopis, iShortPopis, iRozmer, iTab, iControl, tPrintCust(),
                                       iProNormy, iAlign));
}

void AddCustomObject(tPrintObjects& PO, const QString& iName, const QString& iLongPopis, const QString& iShortPopis,
                     const QString& iRozmer, std::uint8_t iTab, tPrintCust iPrint, tProNormy iProNormy,
                     TTabAlignment iAlign)
{
    // Without a control the callback makes the kind pcCustom; an empty callback falls back to the
    // name.
    PO.Add(std::make_unique<tPrintObj>(iName, iLongPopis, iShortPopis, iRozmer, iTab, nullptr, std::move(iPrint),
                                       iProNormy, iAlign));
}

// --- Print operations of the objects ---

int tPol::PrintOption()
{
    return Doc().ReadInteger(QString::fromUtf16(cObjektSection), klic::Tisky.Name(), -1);
}

QString tPol::FormatPrint(const QString& iPopis, const QString& iValue, const QString& iRozmer)
{
    QString value = iValue;
    // An empty value with a unit still gets its tab, so the unit stays in its column. With both
    // empty the caption is followed by the last tab alone.
    if (!iValue.isEmpty() || !iRozmer.isEmpty())
        value = u"\t^B"_s + iValue.trimmed() + u"^B"_s;
    return Format(u"^N%s%s%s", {iPopis, value, u'\t' + iRozmer});
}

void tPol::CreatePrintTable(const tPrintObjects& PO, tTisk& Prn)
{
    QList<const tPrintObj*> taking;
    // Objects without a short caption get no column, and the head ends at 16 columns.
    for (qsizetype i = 0; i < PO.Count() && taking.size() < 16; ++i)
        if (!PO[i].ShortPopis.isEmpty())
            taking.append(&PO[i]);
    QString line1 = u"^2"_s;
    QString line2 = u"^2"_s;
    QString line3 = u"^2"_s;
    QList<rTabs> tabs;
    for (const tPrintObj* po : taking) {
        // A bar splits the caption over two head lines: "Typ|okna" puts "Typ" above "okna".
        // Without a bar the second line gets an empty cell, which keeps the later cells in their
        // columns.
        const qsizetype bar = po->ShortPopis.indexOf(u'|');
        line1 += (bar >= 0 ? po->ShortPopis.left(bar) : po->ShortPopis) + u'\t';
        line2 += (bar >= 0 ? po->ShortPopis.mid(bar + 1) : QString()) + u'\t';
        line3 += po->Rozmer + u'\t';
        tabs.append(tTisk::AsTab(po->Tab, po->Align, tblNone));
    }
    Prn.OpenHead(tabs, -1);
    Prn.AddHeadLine(DelLastTab(line1));
    if (line2.size() > PO.Count() + 2)
        Prn.AddHeadLine(line2);
    Prn.AddHeadLine(DelLastTab(line3) + u"^3"_s);
    Prn.CloseHead();
}

void tPol::Print(tTisk& Prn)
{
    BeginPrint(Prn);
    SetPrintTabs(Prn);
    PrintInput(Prn);
    PrintOutput(Prn);
    EndPrint(Prn);
}

void tPol::BeginPrint(tTisk& Prn)
{
    Prn.AddLine(Format(u"^N^U%s^U", {Name}));
}

void tPol::EndPrint(tTisk& Prn)
{
    Prn.NewLine();
}

void tPol::PrintInput(tTisk& Prn)
{
    if (!Printed(poVstupy) || !PrintObjects)
        return;
    for (qsizetype i = 0; i < PrintObjects->Count(); ++i) {
        const tPrintObj& po = (*PrintObjects)[i];
        // A value is listed only for the standards it was registered with and only when it has a
        // long caption.
        if (!po.ProNormy.Contains(MainNorma()) || po.LongPopis.isEmpty())
            continue;
        const QString value = po.Value(*this);
        // An empty value prints no line at all, so its caption and unit do not stand alone.
        if (!value.isEmpty())
            Prn.AddLine(FormatPrint(po.LongPopis, value, po.Rozmer));
    }
}

void tPol::PrintOutput(tTisk& Prn)
{
    Prn.AddLine(u"\n^1Výsledky výpočtu:"_s);
    SetPrintTabs(Prn);
}

void tPol::BeginShortPrint(tTisk& Prn)
{
    if (PrintObjects)
        CreatePrintTable(*PrintObjects, Prn);
}

void tPol::ShortPrint(tTisk& Prn)
{
    QString row = u"^3"_s;
    // An empty value still adds its tab, so the values behind it keep their places.
    if (PrintObjects)
        for (qsizetype i = 0; i < PrintObjects->Count(); ++i)
            row += (*PrintObjects)[i].Value(*this) + u'\t';
    Prn.AddLine(DelLastTab(row));
}

void tPol::EndShortprint(tTisk& Prn)
{
    Prn.CloseTable();
}

} // namespace kx
