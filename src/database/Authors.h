#pragma once

#include <QString>

namespace kx {

// The author of the rows a user makes in the shared construction database. The database module
// settles and keeps the own author (Tdm::SetZdroj, Tdm::UpdateZdroj in Authors.cpp); the rules
// here need no module.

// Authors whose rows anybody may change, and the highest id of the authors the program carries:
// an own author id up to it gets no author row of its own.
bool IsFreeAuthor(int zdroj);
constexpr int cMaxCarriedAuthor = 100;

// Who besides the author may change the author's rows (`Zdroje.Status`).
enum tAuthorStatus { asNobody = 0, asEverybody = 1, asCertified = 2 };
bool StatusLetsEdit(int status, bool jsemCert);

// The user and company names the installation recorded: the values "Name" and "Company" of the
// key "Software\Kestrom Software\Kalorix Office\4.0" of the registry store when there; else the
// login name and no company.
struct tInstallationNames
{
    QString User;
    QString Company;
};
tInstallationNames InstallationNames();
// The name a new own author row gets: the company, else the user.
QString InstallationAuthorName(const tInstallationNames& names);

// The name of the own author when the settings hold none.
QString DefaultAuthorName(int zdroj);

} // namespace kx
