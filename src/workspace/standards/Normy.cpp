/*
 * Keeps the table of standards and answers from it: a code leads to its entry, the entry to its
 * family, and the family to the class of a new compartment or room. ReadNormu uses the same table
 * to validate a stored code and repairs the document when the code is unknown.
 */
#include "workspace/standards/Normy.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "model/base/Klice.h"
#include "model/base/Objekty.h"
#include "model/document/Dokument.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The row order is the menu order, and NormaSkryta counts positions in it, so a row inserted in
// the middle shifts the meaning of existing masks. ČSN 73 0834 has two rows, one for each family.
constexpr std::array<tNormaInfo, 8> kNormy{{
    {2, u"ČSN 73 0802", 2, u"T_Vypocet02", u"acSN730802", u"ČSN 73 0802"},
    {4, u"ČSN 73 0804", 4, u"T_Vypocet04", u"acSN730804", u"ČSN 73 0804"},
    {33, u"ČSN 73 0833", 2, u"T_Vypocet02", u"acSN730833", u"ČSN 73 0833"},
    {342, u"ČSN 73 0834", 2, u"T_Vypocet02", u"acSN730834021", u"ČSN 73 0834 + 02"},
    {344, u"ČSN 73 0834", 4, u"T_Vypocet04", u"acSN730834041", u"ČSN 73 0834 + 04"},
    {35, u"ČSN 73 0835", 2, u"T_Vypocet02", u"acSN730835", u"ČSN 73 0835"},
    {42, u"ČSN 73 0842", 4, u"T_Vypocet04", u"acSN7308421", u"ČSN 73 0842"},
    {45, u"ČSN 73 0845", 4, u"T_Vypocet04", u"acSN730845", u"ČSN 73 0845"},
}};

} // namespace

std::span<const tNormaInfo> Normy()
{
    return kNormy;
}

const tNormaInfo* NormaInfo(int code)
{
    for (const tNormaInfo& n : kNormy)
        if (n.code == code)
            return &n;
    return nullptr;
}

int RodinaNormy(int code)
{
    const tNormaInfo* n = NormaInfo(code);
    return n ? n->family : 0;
}

bool NormaSkryta(int position, int mask)
{
    // Position 5 gives bit 21, value 2097152, which is set in 6291456. The limit of 31 keeps the
    // shift clear of the sign bit.
    const int bit = 16 + position;
    return position >= 0 && bit < 31 && (mask & (1 << bit)) != 0;
}

QString HintVytvarimModul(int code)
{
    return Format(u"Vytvářím modul ČSN 73 08%2.2d", {code});
}

int ReadNormu(tDataFile& data, const QString& kind, const QString& name, int current,
              const std::function<void(const QString& text)>& warn)
{
    const QString section = kind + u'\\' + name + u'\\';
    // An object without a stored code takes current, which then passes the same check.
    const int code = data.ReadInteger(section, klic::Norma.Name(), current);
    if (NormaInfo(code))
        return code;
    if (warn)
        warn(Format(u"V položce \"%s\" se vyskytla neznámá (%d) norma!\r\rPoložce bude přiřazena ČSN 73 0802 !",
                    {name, code}));
    // Written even when warn is empty, so the next read finds a known code.
    data.WriteInteger(section, klic::Norma.Name(), 2);
    return 2;
}

std::unique_ptr<tPol> NovyObjekt(IVypocet* editor, int code, bool usek, const QString& name, tDataFile* data)
{
    // An unknown code has family 0 and so gets the class of family 2, yet Norma still receives the
    // code unchanged.
    const tDokument::tRodina r = tDokument::Rodina(RodinaNormy(code) == 4 ? 4 : 2);
    std::unique_ptr<tPol> p = usek ? r.NewUsek(name, editor, data) : r.NewMistnost(name, editor, data);
    p->Norma = code;
    return p;
}

} // namespace kx
