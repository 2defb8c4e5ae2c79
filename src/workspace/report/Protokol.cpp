/*
 * Prints a calculation's compartments as a markup protocol, either all of them with introduction,
 * level tables and closing part, or the current one alone. Both runs take the same path: the print
 * options go into the document and the writer, the writer's document is begun, a body emits lines
 * and lets compartments print themselves, and the writer is ended even if the body threw. The full
 * run first collects standard families and codes into two sets that the later table and closing
 * blocks iterate, so collecting has to come before the blocks. A scoped object puts back the
 * previous options of document and writer when the run ends.
 */
#include "workspace/report/Protokol.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "model/base/Klice.h"
#include "model/base/Objekty.h"
#include "model/base/Seznam.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "workspace/standards/Normy.h"

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString kTisky = u"Tisky"_s;

QString Objekt()
{
    return QString::fromUtf16(cObjektSection);
}

// Compartments of ČSN 73 0834 without a group are left out of the protocol of all compartments.
bool VTisku(tPol& usek)
{
    // Codes up to 100 pass without the group being read; a three-digit code such as 342 passes
    // only with a nonzero group.
    return usek.Norma <= 100 || usek.ReadInteger(klic::Skupina34) != 0;
}

int StupenUseku(tPol& usek)
{
    // An object that is not a tUsek reports 0, the same as a compartment with no level yet;
    // callers take levels above 0 only.
    auto* u = dynamic_cast<tUsek*>(&usek);
    return u ? u->StupenPozBezpecnosti : 0;
}

// Ends the protocol also when the model's printing failed; that failure is what propagates.
template <typename Body>
void VProtokolu(tTisk& prn, Body body)
{
    // BeginDoc is called before this helper, so a failed begin is not followed by an end. On the
    // normal path EndDoc stands outside the try block and its own exception reaches the caller.
    try {
        body();
    } catch (...) {
        try {
            prn.EndDoc();
        } catch (...) {
        }
        throw;
    }
    prn.EndDoc();
}

} // namespace

tProtokolNastaveni tProtokolNastaveni::Read(const T_IniMain& ini)
{
    const QString p = u"Program"_s;
    tProtokolNastaveni n;
    n.PozorNaNormy = ini.ReadString(p, u"PozorNaNormy"_s, QString());
    n.TiskCSN = ini.ReadBool(p, u"TiskCSN"_s, false);
    n.FullSPB = ini.ReadBool(p, u"FullSPB"_s, false);
    n.PrintHQ = ini.ReadBool(p, u"PrintHQ"_s, true);
    return n;
}

// The model reads the options from the document itself: for a run the document holds the
// options the window prints with, and afterwards exactly what it held (no key stays no key).
class tProtokol::tScopedOption
{
public:
    tScopedOption(tProtokol& p, int value)
        : fP(p), fHad(p.fData.DataType(Objekt(), kTisky) != dtNone),
          fStored(p.fData.ReadInteger(Objekt(), kTisky, cTiskyDefault)), fWriter(p.fPrn.Options)
    {
        // The initialisers have already captured the old state. Capturing after this write would
        // find the key present and lose the fact that there was none.
        fP.SetPrintOption(value);
    }
    ~tScopedOption()
    {
        if (fHad)
            fP.fData.WriteInteger(Objekt(), kTisky, fStored);
        else
            fP.fData.DeleteValue(Objekt(), kTisky, false);
        fP.fPrn.Options = fWriter;
    }
    tScopedOption(const tScopedOption&) = delete;
    tScopedOption& operator=(const tScopedOption&) = delete;

private:
    tProtokol& fP;
    bool fHad;
    int fStored;
    int fWriter;
};

int tProtokol::PrintOption() const
{
    const int stored = fData.ReadInteger(Objekt(), kTisky, cTiskyDefault);
    // The setting overrides the stored bit in both directions, without writing anything to the
    // document.
    return Nastaveni.FullSPB ? stored | poLongTab12 : stored & ~poLongTab12;
}

void tProtokol::SetPrintOption(int value)
{
    fData.WriteInteger(Objekt(), kTisky, value);
    fPrn.Options = value;
}

void tProtokol::SetOption(int bit, bool checked)
{
    // Starts from the raw stored value, not PrintOption(), so the bit forced by the full-tables
    // setting is not saved as a choice of the document. From the default -17, setting bit 16 gives
    // -1 and clearing bit 2 gives -19.
    const int stored = fData.ReadInteger(Objekt(), kTisky, cTiskyDefault);
    SetPrintOption(checked ? stored | bit : stored & ~bit);
}

void tProtokol::PrintObjekt()
{
    InitPrintSubst();
    tUseky& useky = fOkno.Useky();
    if (useky.AktPol())
        useky.WritePol();
    fNadpis = u"Všechny požární úseky"_s;
    fInPrint = true;
    fOkno.Status(u"Tisk..."_s);
    // Declared before the scoped option and so destroyed after it: the previous options are back
    // before InPrint() turns false.
    auto finally = qScopeGuard([this] {
        fInPrint = false;
        fOkno.Status(QString());
    });
    const tScopedOption option(*this, PrintOption());
    fPrn.BeginDoc();
    VProtokolu(fPrn, [&] {
        fPrn.Clear();
        fPrn.AddLine(u"^9^CPožární bezpečnost staveb"_s);
        fPrn.AddLine(u"^L"_s);
        fNormy.clear();
        fNormyProTisk.clear();
        // Both sets are complete before the first block prints. Codes 342 and 344 both enter
        // fNormyProTisk as 34, which the set keeps once.
        for (const tPolItem& item : useky.Items()) {
            if (!item.object || !VTisku(*item.object))
                continue;
            const int code = item.object->Norma;
            fNormy.insert(RodinaNormy(code));
            fNormyProTisk.insert(code > 100 ? code / 10 : code);
        }
        // An unknown code has no family: no table of levels for it.
        fNormy.erase(0);
        Pozor();
        for (const QString& blok : {u"UVOD"_s, u"+USEK"_s, u"TAB9"_s, u"ZAVER"_s})
            Blok(blok);
        Pozor();
        fOkno.AktVypocet();
    });
}

void tProtokol::PrintUsek(int iPrintOption)
{
    // The setting decides the quality bit whatever the caller passed. It is the sign bit, so 9
    // becomes -2147483639 with it, and -81 becomes 2147483567 without it.
    if (Nastaveni.PrintHQ)
        iPrintOption |= poHiQuality;
    else
        iPrintOption &= ~poHiQuality;
    const tScopedOption option(*this, iPrintOption);
    fInPrint = true;
    fOkno.Status(u"Tisk..."_s);
    auto finally = qScopeGuard([this] {
        fInPrint = false;
        fOkno.Status(QString());
    });
    fPrn.BeginDoc();
    VProtokolu(fPrn, [&] {
        fPrn.Clear();
        fPrn.AddLine(u"^L"_s);
        // With no current compartment the run still produces an opened and closed protocol, and
        // the caption keeps its previous text.
        if (tPol* usek = fOkno.Useky().AktPol()) {
            usek->Write();
            fNadpis = Format(u"Jen požární úsek \"%s\"", {usek->Name});
            fOkno.Hint(Format(u"Generuji tiskový výstup úseku \"%s\"", {usek->Name}));
            fOkno.SetWorkUsek(usek);
            usek->Print(fPrn);
            const int level = StupenUseku(*usek);
            // The table needs the option bit, a known family and a level above 0. It covers just
            // this compartment's level, unlike the full run, which gathers the levels per family.
            if ((iPrintOption & poTab12) && RodinaNormy(usek->Norma) != 0 && level > 0)
                fOkno.PrintTabSPB(RodinaNormy(usek->Norma), {level}, fPrn);
        }
        fPrn.AddLine(u"^N^P"_s);
    });
}

void tProtokol::Pozor()
{
    if (!Nastaveni.PozorNaNormy.isEmpty())
        fPrn.AddLine(u"^E"_s + Nastaveni.PozorNaNormy);
}

void tProtokol::Blok(const QString& name)
{
    // Once the application is terminating, each remaining block returns here without output, and
    // the run still reaches EndDoc.
    if (!fOkno.ProcessMessages())
        return;
    if (name.isEmpty() || name == u"_RTFHLAVICKA"_s)
        return;
    if (name == u"UVOD"_s)
        Uvod(name);
    else if (name.startsWith(u'+'))
        Useky(name);
    else if (name == u"TAB9"_s || name == u"TAB12"_s)
        TabulkySPB(name);
    else if (name == u"ZAVER"_s)
        Zaver(name);
}

void tProtokol::Uvod(const QString& name)
{
    fOkno.Hint(Format(u"%s: Generuji úvodní část protokolu", {name}));
    if (!(PrintOption() & poObjekt))
        return;
    fPrn.AddLine(u"/\\/^7Informace o objektu:^N"_s);
    static const std::pair<const char16_t*, const char16_t*> pole[] = {
        {u"Nazev", u"^NNázev objektu:\t^B%s^B"}, {u"Projektant", u"^NProjektant:\t^B%s^B"},
        {u"Zakazka", u"^NZakázka:\t^B%s^B"},     {u"Stavba", u"^NStavba:\t^B%s^B"},
        {u"Investor", u"^NInvestor:\t^B%s^B"},   {u"Stupen", u"^NStupeň:\t^B%s^B"},
        {u"Misto", u"^NMísto:\t^B%s^B"},         {u"Vypracoval", u"^NVypracoval:\t^B%s^B"},
    };
    // The table's order is the printing order; a field that is missing or empty gets no line.
    for (const auto& [key, line] : pole) {
        const QString value = fData.ReadString(Objekt(), QString::fromUtf16(key), QString());
        if (!value.isEmpty())
            fPrn.AddLine(Format(line, {value}));
    }
    fPrn.NewLine();
}

void tProtokol::Useky(const QString& name)
{
    const QString blok = name.mid(1);
    for (const tPolItem& item : fOkno.Useky().Items()) {
        if (!item.object)
            continue;
        fOkno.Hint(Format(u"%s: Generuji úsek \"%s\"", {blok, item.object->Name}));
        // Messages are processed for each compartment, also for one left out below, so a long run
        // can stop between two compartments.
        if (!fOkno.ProcessMessages())
            return;
        if (!VTisku(*item.object))
            continue;
        // Set before Print, because data sections and variables take this compartment as the one
        // being printed.
        fOkno.SetWorkUsek(item.object);
        item.object->Print(fPrn);
    }
}

void tProtokol::TabulkySPB(const QString& name)
{
    fOkno.Hint(Format(u"%s: Generuji tabulku(y) SPB", {name}));
    if (!(PrintOption() & poTab12))
        return;
    for (const int family : fNormy) {
        // The set sorts the levels and drops repeats: compartments with levels 3, 2, 3 and 0 give
        // {2, 3}. It can be empty, and the window is then still asked for the table.
        std::set<int> levels;
        for (const tPolItem& item : fOkno.Useky().Items())
            if (item.object && RodinaNormy(item.object->Norma) == family)
                if (const int level = StupenUseku(*item.object); level > 0)
                    levels.insert(level);
        fOkno.PrintTabSPB(family, levels, fPrn);
    }
}

void tProtokol::Zaver(const QString& name)
{
    fOkno.Hint(Format(u"%s: Generuji závěr protokolu", {name}));
    if (!Nastaveni.TiskCSN)
        return;
    fPrn.AddLine(u"\r^N^1Použité normy:^N"_s);
    // Codes come in ascending order, and one without an edition text is skipped. The general list
    // for code 0 follows in any case.
    for (const int code : fNormyProTisk) {
        const QString text = fOkno.VerzeNormy(code);
        if (!text.isEmpty())
            fPrn.AddLine(text);
    }
    fPrn.AddLine(u"\r"_s + fOkno.VerzeNormy(0));
}

} // namespace kx
