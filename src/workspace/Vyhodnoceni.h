#pragma once

#include <QString>

#include <functional>

namespace kx {

class MemTable;

// The automatic results of the evaluation of a construction row; any other text in the
// evaluation column was typed by the user and stays.
extern const QString cVyhovuje;    // "vyhovuje"
extern const QString cNelzePouzit; // "NELZE POUŽÍT!!!"
extern const QString cNeurceno;    // "?": the requirement or the resistance cannot be compared
bool JeAutomatickeVyhodnoceni(const QString& text);

// The minutes a requirement of the usage tables asks for ("30DP1", "15+ viz. pozn.1", "*/DP3"),
// with the closure classes it asks for; the star asks for no minutes. Not readable ("?", empty,
// a text without a number): no comparison can be made.
struct tPozadavek
{
    bool citelny = false;
    int minuty = 0;
    bool hvezda = false, dp1 = false, dp2 = false, dp3 = false;
};
tPozadavek CtiPozadavek(const QString& pozadovana);

// The evaluation of a construction with the resistance text M ("REI 60 DP1") against the
// required text R: "NELZE POUŽÍT!!!" for the requirement "-", "?" when R or M cannot be read,
// else "vyhovuje" when the minutes reach the requirement and the class fits, or "NELZE POUŽÍT!!!".
QString Vyhodnoceni(const QString& pozadovana, const QString& odolnost);

// Evaluates the construction or closure rows of a table (only the current one, or all from the
// first with the position kept), each at the level that spb gives for it: the requirement of the
// usage tables at that level goes to "TabOdolnost", its numeral to "TabSPB" and, unless the user
// typed an evaluation of his own, the evaluation to "Vyhodnoceni". A row whose use the tables do
// not know (or all rows without the tables) stays as it is. Levels below 0 are not looked up.
void VyhodnotRadky(MemTable& table, bool currentOnly, const std::function<int(const MemTable&)>& spb);

} // namespace kx
