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
// The own author of an installation without an author ID of the server: its row stays local
// (never published) until the user sets the ID, which then takes over its unpublished rows.
constexpr int cLocalAuthor = 0;
// The own author ids that get and keep an author row of their own.
bool HasOwnAuthorRow(int zdroj);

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
