#pragma once

#include <QString>

namespace kx {

class tPHP;
class tTabulkaPHP;

// Longest name of a user extinguisher: the table's rows show no more, and the compartments keep
// their counts under the name as shown.
inline constexpr int MaxNazevPHP = 10;

// Why a name cannot be a user extinguisher's (empty when it can): the name becomes a key of the
// compartments ("PHP." and the name), a cell of the tab-separated stored line and an item of
// quoted comma lists, so the characters that end or split a key or a line are refused, and so is
// a name that the stored list would read as a comment, and one that is a key of the grid itself.
QString ChybaNazvuPHP(const QString& name);

// The capability as it is stored: every blank removed, at most 20 characters.
QString UlozenaHaSchop(const QString& typed);

// Whether the dialog's values make a valid extinguisher other than the table's others: the name
// (trimmed) can be a user extinguisher's and no other entry than `self` has it; the stored
// capability names a positive rating of a class that has extinguishing units.
bool UserPHPOk(const QString& nazev, int hja, int hjb, const QString& haSchop, const tPHP& self,
               const tTabulkaPHP& table);

} // namespace kx
