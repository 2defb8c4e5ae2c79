/*
 * Rooms keep their stored data, an editor page and the fire-load record Riziko in step. WorkEx
 * loads the standard, the representative flag and the openings; Read copies the openings to the
 * editor's list and Write takes them back before storing. Vypocet fills Riziko through Spocti,
 * which needs the compartment given by SetUsek. That compartment is also told when the room is
 * deleted or renamed. The remaining methods derive person counts and print them as a table.
 */
#include "model/common/Mistnost.h"
#include "model/base/Klice.h"
#include "model/common/Osoba.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/text/StringList.h"
#include "model/base/ModelContext.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// --- tMain ---

tMain::tMain(const QString& iName, const QString& iID, tDataFile* iData, const tPrintObjects* iPrintObjects,
             IEditorPage* iShow, std::initializer_list<IEditorPanel*> iCtrl)
    : tPol(iName, iID, iData, iPrintObjects, iCtrl), fShow(iShow)
{
}

tMain::~tMain()
{
    // Hides the page so that it does not stay open for an object that no longer exists.
    if (fShow)
        fShow->HidePage();
}

void tMain::Show()
{
    tPol::Show();
    if (fShow && !fShow->IsDocked())
        fShow->Dock();
}

void tMain::Hide()
{
    tPol::Hide();
    if (fShow)
        fShow->HidePage();
}

// Handles both directions: Save stores Norma, otherwise it is loaded.
void tMain::WorkEx(bool Save)
{
    tPol::WorkEx(Save);
    if (Save)
        WriteInteger(klic::Norma, Norma);
    else
        Norma = ReadInteger(klic::Norma);
}

// --- tMistnost ---

namespace {

// One reader shared by all rooms. As a local static it is created on first use, so it can be
// installed at any time without depending on initialisation order.
tMistnost::tPolozkaOsoby& PolozkaOsoby()
{
    // The table item of a persons entry (its description field).
    static tMistnost::tPolozkaOsoby reader = [](const QString& record) { return tOsoba(record).zTabulka; };
    return reader;
}

} // namespace

void tMistnost::SetPolozkaOsoby(tPolozkaOsoby reader)
{
    // An empty function is allowed: PolTabOsob tests the reader before calling it.
    PolozkaOsoby() = std::move(reader);
}

tMistnost::tMistnost(const QString& iName, tDataFile* iData, const tPrintObjects* iPrintObjects, IEditorPage* iShow,
                     tOtvory* iWOtvory, std::initializer_list<IEditorPanel*> iCtrl)
    : tMain(iName, QString::fromUtf16(idMistnost), iData, iPrintObjects, iShow, iCtrl), WOtvory(iWOtvory)
{
}

void tMistnost::NactiOtvory()
{
    // Cleared first, because repeated loading would otherwise append the same openings again.
    Otvory.clear();
    for (const QString& value : FromCommaText(Doc().ReadCommaString(Section(), klic::Otvory.Name(), QString())))
        Otvory.append(tOtvor(value));
}

void tMistnost::Read()
{
    tPol::Read();
    if (WOtvory)
        *WOtvory = Otvory;
}

void tMistnost::Write()
{
    tPol::Write();
    // The editor's list, when there is one, replaces the room's openings before they are stored;
    // without it the room stores its own.
    if (WOtvory)
        Otvory = *WOtvory;
    QStringList values;
    // The string each opening was made from, so stored strings come back unchanged.
    for (const tOtvor& o : Otvory)
        values.append(o.nValue.isEmpty() ? o.AsString() : o.nValue);
    WriteStr(klic::Otvory, ToCommaText(values), true);
}

void tMistnost::WorkEx(bool Save)
{
    tMain::WorkEx(Save);
    // Loading only: the openings are saved by Write and the flag by wZastupce at the moment it
    // changes.
    if (!Save) {
        fZastupce = ReadBool(klic::Zastupce);
        // The openings belong to the stored room: they are read whenever its identity is.
        NactiOtvory();
    }
}

void tMistnost::wZastupce(bool on)
{
    fZastupce = on;
    WriteBool(klic::Zastupce, on);
}

// Keeps the pointer and the stored compartment name together; null removes the key instead of
// leaving the old name.
void tMistnost::SetUsek(tPol* usek)
{
    fUsek = usek;
    if (usek)
        WriteStr(klic::NazevUseku, usek->Name);
    else
        DeleteValue(klic::NazevUseku);
}

bool tMistnost::ZadanoObsahem()
{
    return !ReadStr(klic::PnAn).isEmpty();
}

void tMistnost::Vypocet()
{
    tPol::Vypocet();
    try {
        Spocti();
    } catch (const ECalcError& e) {
        SetErrorStr(e.message());
    }
}

void tMistnost::Spocti()
{
    Podlazi = ReadInteger(klic::PodlUsekM);
    // This check must stay ahead of the height below, which dereferences fUsek.
    if (!fUsek)
        Error(u"Místnost \""_s + Name + u"\" není v žádném úseku!"_s);
    Riziko.pn = ReadFloat(klic::PNM);
    Riziko.an = ReadFloat(klic::ANM);
    Riziko.ps = ReadFloat(klic::StalePsM) + ReadFloat(klic::DodatkovePsM);
    Riziko.S = ReadFloat(klic::PlochaM);
    Riziko.Sop = ReadFloat(klic::OtvorM);
    // The compartment's height applies to the room when its zHsu flag is set; otherwise the room's
    // own height is used.
    Riziko.Hs = fUsek->ReadBool(klic::zHsu) ? fUsek->ReadFloat(klic::HSu) : ReadFloat(klic::VyskaM);
    Riziko.n02.ov = ReadFloat(klic::SoucinitelOvM);
    Riziko.JeOtvor = ReadBool(klic::SOtvory);
    // Without the openings flag both values are 0, even if the data still holds numbers for them.
    Riziko.So = Riziko.JeOtvor ? ReadFloat(klic::So) : 0;
    Riziko.Ho = Riziko.JeOtvor ? ReadFloat(klic::Ho) : 0;
    Riziko.JeSchodiste = ReadBool(klic::Schodiste) && Riziko.Sop > 0;
    OverRozsah(Riziko.S, 0, 0, u"Plocha místnosti"_s);
    OverRozsah(Riziko.Hs, 0, 0, u"Výška místnosti"_s);
    OverRozsah(Riziko.pn, 0, 0, u"pn"_s);
}

// Persons left after the other two groups: 50 in all, 3 in PocetOsobN and 7 in PocetOsobO give 40.
int tMistnost::PocetOsobP()
{
    return ReadInteger(klic::PocetOsob) - ReadInteger(klic::PocetOsobN) - ReadInteger(klic::PocetOsobO);
}

QString tMistnost::PolTabOsob()
{
    const QStringList records = FromCommaText(Doc().ReadCommaString(Section(), klic::Osoby.Name(), QString()));
    if (records.isEmpty())
        return u"-"_s;
    QStringList parts;
    for (const QString& record : records) {
        const QString item = PolozkaOsoby() ? PolozkaOsoby()(record) : QString();
        // Only the text before U+0001 is shown. An item without the separator, or with nothing
        // before it, becomes "konst.", so two records can give "1.1, konst.".
        const qsizetype sep = item.indexOf(QChar(1));
        const QString part = sep >= 0 ? item.left(sep) : QString();
        parts.append(part.isEmpty() ? u"konst."_s : part);
    }
    return parts.join(u", "_s);
}

// Answers for the two values that are calculated and not stored, matching their names without
// regard to case; any other name gives an empty string.
QString tMistnost::ReadValue(const QString& iName, const QString& iFormat)
{
    if (iName.compare(u"PocetOsobP"_s, Qt::CaseInsensitive) == 0)
        return Format(iFormat.isEmpty() ? u"%d" : QStringView(iFormat), {PocetOsobP()});
    if (iName.compare(u"PolTabOsob"_s, Qt::CaseInsensitive) == 0)
        return iFormat.isEmpty() ? PolTabOsob() : Format(iFormat, {PolTabOsob()});
    return QString();
}

void tMistnost::Delete()
{
    // The compartment lets go of the room before the base deletion, while the room is still
    // intact. The cast gives null for a missing compartment or one without this interface.
    if (auto* usek = dynamic_cast<IUsekMistnosti*>(fUsek))
        usek->ReleaseMistnost(*this);
    tPol::Delete();
}

void tMistnost::Rename(const QString& iName)
{
    tPol::Rename(iName);
    // Follows the base call so that the compartment updates with the new name.
    if (auto* usek = dynamic_cast<IUsekMistnosti*>(fUsek))
        usek->UpdateMistnosti();
}

void tMistnost::CopyTo(QStringList& S)
{
    // The GUID is escaped because characters such as braces have a meaning in a pattern. One new
    // GUID serves all lines, so references to the room still match its copy.
    tPol::CopyTo(S);
    // Over everything copied so far: a compartment copied before its rooms names the new GUIDs.
    const QRegularExpression old(QRegularExpression::escape(ReadGUID()), QRegularExpression::CaseInsensitiveOption);
    const QString fresh = NewGUID();
    for (QString& line : S)
        line.replace(old, fresh);
}

void tMistnost::PrintHeadTabOsob(tTisk& Prn)
{
    Prn.AddLine(u"^1Tabulka osob v místnostech:"_s);
    // Six columns, in the order PrintTabOsob fills them; the two methods must change together.
    Prn.OpenHead({tTisk::AsTab(16, tbaLeft, tblNone), tTisk::AsTab(10, tbaCenter, tblNone),
                  tTisk::AsTab(10, tbaCenter, tblNone), tTisk::AsTab(10, tbaCenter, tblNone),
                  tTisk::AsTab(10, tbaCenter, tblNone), tTisk::AsTab(20, tbaCenter, tblNone)},
                 -1);
    Prn.AddHeadLine(u"Název\tPohyblivé\tOmez. poh.\tNepohyblivé\tCelkem\tPoložka\t"_s);
    Prn.AddHeadLine(u"místnosti\tosoby\tosoby\tosoby\tosob\tz tabulky\t"_s);
    Prn.CloseHead();
}

void tMistnost::PrintTabOsob(tTisk& Prn)
{
    // In this mode the row shows the names of the values in place of the values, in the same
    // column order.
    if (ModelContext(Data).TiskJmenPromennych) {
        Prn.AddLine(Format(u"^3‹%s›\t‹%s›\t‹%s›\t‹%s›\t‹%s›\t‹%s›",
                           {u"Name", u"PocetOsobP", u"PocetOsobO", u"PocetOsobN", u"PocetOsob", u"PolTabOsob"}));
        return;
    }
    Prn.AddLine(Format(u"^3%s\t%d\t%d\t%d\t%d\t%s", {Name, PocetOsobP(), ReadInteger(klic::PocetOsobO),
                                                       ReadInteger(klic::PocetOsobN), ReadInteger(klic::PocetOsob),
                                                       PolTabOsob()}));
}

} // namespace kx
