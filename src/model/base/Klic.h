#pragma once

#include "core/datafile/DataFile.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace kx {

namespace klic_detail {

// The value of a plain decimal integer text (a sign, one to nine digits), usable at compile time;
// nullopt for any other text.
constexpr std::optional<int> PlainInteger(QStringView text) noexcept
{
    const qsizetype sign = !text.isEmpty() && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
    const qsizetype digits = text.size() - sign;
    if (digits <= 0 || digits > 9)
        return std::nullopt;
    int v = 0;
    for (qsizetype i = sign; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    return text[0] == u'-' ? -v : v;
}

} // namespace klic_detail

// The family whose schema holds a key: the kinds common to both standards (and the document's own
// sections), ČSN 73 0802 or ČSN 73 0804.
enum class tRodinaKlicu : std::uint8_t {
    Spolecne,
    Csn0802,
    Csn0804,
};

// A document key of the schema (src/model/*/Klice*.keys): its name as the file spells it, the type
// it is stored with, and the value a read gives when the document lacks it. The schema files
// generate one constant per key (model/base/Klice.h), so a misspelt key does not compile; a key
// built at run time (numbered keys, a control's name) stays a string.
struct tKlic
{
    QStringView Jmeno;
    tDataType Typ = dtNone;
    // The type an older document stored it with, when that differs (dtNone: none).
    tDataType StaryTyp = dtNone;
    // As the file stores it: decimal comma, "1"/"0" for Boolean values.
    QStringView Implic;
    // The folded hashes of the name and of its "<name>.type" line, worked out by the compiler.
    std::size_t Hash = FoldedHash(Jmeno);
    std::size_t TypHash = FoldedHash(Jmeno, u".type");
    // An integer default given as plain digits, read by the compiler: every integer a
    // calculation reads may fall back to it.
    std::optional<int> ImplicCislo = klic_detail::PlainInteger(Implic);

    constexpr operator KeyRef() const noexcept { return {Jmeno, Hash, TypHash}; }

    // The name as a QString over the constant's own characters, without a copy.
    QString Name() const { return QString::fromRawData(Jmeno.data(), Jmeno.size()); }
    QString ImplicText() const { return QString::fromRawData(Implic.data(), Implic.size()); }
    double ImplicFloat() const;
    int ImplicInteger() const;
    bool ImplicBool() const { return Implic == u"1"; }
    // Whether a stored type line agrees with the schema: a comma list may be stored as plain text
    // too, as the object lists store their members.
    bool TypSouhlasi(int stored) const;
};

// All keys of a family's schema, in the schema's order.
std::span<const tKlic* const> KliceRodiny(tRodinaKlicu rodina);
// The key of the schema of the family or of the common kinds, compared without case, as the
// document compares names; null when neither knows it.
const tKlic* NajdiKlic(QStringView name, tRodinaKlicu rodina);
// The schema's name of a key that a stored line names: a type line "X.type", a combo box's text
// "X.text", a grid's "X.Rows"/"X.Items"/"X.<row>", a hint "Hint X" all name X. Empty for the
// results, "<X>" and "*X*", which follow their own rule (model/base/ResultKeys.h), and for the
// intermediate values a calculation keeps under "*X".
QStringView KlicRadku(QStringView stored);

} // namespace kx
