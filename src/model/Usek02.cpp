#include "model/Usek02.h"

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
std::unique_ptr<tPol> tUsek02::CreateVarOdstupu(const QString& name) { return tUsek::CreateVarOdstupu(name); }
std::unique_ptr<tPol> tUsek02::CreateVarCesty(const QString& name) { return tUsek::CreateVarCesty(name); }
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
