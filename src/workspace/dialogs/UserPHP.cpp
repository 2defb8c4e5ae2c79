/*
 * Decides whether the values typed for an extinguisher can be stored. UserPHPOk applies the name
 * rules of ChybaNazvuPHP, reduces the capability with UlozenaHaSchop, has it parsed into two
 * ratings and finally asks the table whether the name is unique. The first failed test ends the
 * check.
 */
#include "workspace/dialogs/UserPHP.h"

#include "core/text/NumberFormat.h"
#include "standards/TabulkaPHP.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString ChybaNazvuPHP(const QString& name)
{
    const QString n = name.trimmed();
    for (QChar c : n) {
        if (c.unicode() < 0x20)
            return u"Název hasicího přístroje nesmí obsahovat konec řádku ani tabulátor."_s;
        if (u"=[]\""_s.contains(c))
            return Format(u"Název hasicího přístroje nesmí obsahovat znak \"%s\".", {QString(c)});
    }
    if (n.startsWith(u"--") || n.startsWith(u"//"))
        return u"Název hasicího přístroje nesmí začínat znaky \"--\" ani \"//\"."_s;
    // The grid keeps its row count, its names and its rows under "PHP.Rows", "PHP.Items" and
    // "PHP." with the row number: such a name would overwrite them (keys compare without case).
    bool number = false;
    n.toUInt(&number);
    if (number || n.compare(u"Rows"_s, Qt::CaseInsensitive) == 0 || n.compare(u"Items"_s, Qt::CaseInsensitive) == 0)
        return u"Název hasicího přístroje nesmí být číslo ani \"Rows\" či \"Items\"."_s;
    if (n.size() > MaxNazevPHP)
        return Format(u"Název hasicího přístroje může mít nejvýše %d znaků.", {MaxNazevPHP});
    return {};
}

QString UlozenaHaSchop(const QString& typed)
{
    QString s;
    for (QChar c : typed)
        if (!c.isSpace())
            s += c;
    // Blanks are gone before the cut, so they do not use up the allowed length.
    return s.left(tPHP::MaxHaSchop);
}

bool UserPHPOk(const QString& nazev, int hja, int hjb, const QString& haSchop, const tPHP& self,
               const tTabulkaPHP& table)
{
    const QString name = nazev.trimmed();
    // ChybaNazvuPHP gives no message for an empty name, so emptiness needs its own test.
    if (name.isEmpty() || !ChybaNazvuPHP(name).isEmpty())
        return false;
    const QString stored = UlozenaHaSchop(haSchop);
    int hsA = 0;
    int hsB = 0;
    if (stored.isEmpty() || !tTabulkaPHP::OkHaSchop(stored, hsA, hsB))
        return false;
    // The rating and the units must belong to the same class: hsA 21 with hja 0 does not count,
    // even when hjb is set but hsB is 0.
    if (!((hja != 0 && hsA > 0) || (hjb != 0 && hsB > 0)))
        return false;
    return table.IsUnique(name, self);
}

} // namespace kx
