#include "model/Usek02.h"
#include "model/Cesta02.h"
#include "model/Odstup02.h"
#include "model/Vypocet.h"

#include "core/DataFile.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

tUsek02::tUsek02(const QString& iName, IVypocet* iEditor, tDataFile* iData) : tUsek(iName, iEditor, iData) {}

void tUsek02::SetNutnoSOZ(bool on) { FNutnoSOZ = on; }
void tUsek02::SetNutnoSHZ(bool on) { FNutnoSHZ = on; }
void tUsek02::Vypocet() { tUsek::Vypocet(); }
QString tUsek02::GetResult() { return QString(); }
QString tUsek02::GetLongResult() { return QString(); }
bool tUsek02::OkVypocet() { return tUsek::OkVypocet(); }
void tUsek02::PrintInput(tTisk& Prn) { tUsek::PrintInput(Prn); }
double tUsek02::Zatizeni34() { return 0; }
bool tUsek02::JeBezRizika(double) { return false; }

// --- Variant factories of the family ---
std::unique_ptr<tPol> tUsek02::CreateVarOdstupu(const QString& name)
{
    return tPol::Make<tVarOdstupu02>(name, this, Editor().PrintList(u"PrintVarOdstupu"_s), Data,
                                     std::initializer_list<IEditorPanel*>{Editor().Panel(u"pnVarOdstupu"_s)});
}

std::unique_ptr<tPol> tUsek02::CreateVarCesty(const QString& name)
{
    // The variant's own type, else the document's default for new variants. The section is the
    // one the variant will have: GUIDs from document version 2 on.
    const QString sekce = QString::fromUtf16(idVarCesty) + u'\\' + (GetVerze() >= 2 ? GUID() : Name) + u'\\' + name +
                          u'\\';
    int typ = Data->ReadInteger(sekce, u"TypCesty"_s, -1);
    if (typ == -1)
        typ = Data->ReadInteger(QString::fromUtf16(cObjektSection), u"TypCesty"_s, -1);
    // Partly protected routes of a ČSN 73 0834 change are assessed by ČSN 73 0804: that family's
    // variant class takes them once it exists.
    (void)typ;
    return tPol::Make<tVarCesty02>(
        name, this, Editor().PrintList(u"PrintVarCesty"_s), Data,
        std::initializer_list<IEditorPanel*>{Editor().Panel(u"pnVarCesty"_s), Editor().Panel(u"pnVarCesty2"_s)});
}
// --- end of the variant factories ---

void tUsek02::AplusB(rRiziko& A, const rRiziko& B) { tUsek::AplusB(A, B); }
void tUsek02::VypoctiR(rRiziko& R) { tUsek::VypoctiR(R); }
bool tUsek02::JeEPS() { return false; }
void tUsek02::ErrorEPS() { tUsek::ErrorEPS(); }
bool tUsek02::ZjednodusenyVypocet() { return false; }
double tUsek02::VypocetC(bool) { return 1; }
bool tUsek02::JeSHZ() { return false; }
bool tUsek02::JeSOZ() { return false; }
bool tUsek02::JeOmezeni_34_5_4() { return false; }
int tUsek02::getMaterial() { return 0; }
int tUsek02::AktNorma() { return Norma; }
int tUsek02::TypCestyVarianty(const QString&) { return -1; }
void tUsek02::VypocetZjednodusene() {}
void tUsek02::VypocetPlny() {}
void tUsek02::VypocetVybaveni() {}

} // namespace kx
