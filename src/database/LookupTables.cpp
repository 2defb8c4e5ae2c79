/*
 * Reads and edits the rows of three lookup data sets through the cursor of the set itself. A read
 * opens a closed set, seeks by ID or name and copies the row found into a plain struct. A change
 * goes through Append or Edit, then SetValue, then the shared Post, which takes the pending edit
 * back when the database refuses it. Adding ends with a refresh and a search by name, which is how
 * the new ID is learned. A lookup moves the cursor, so code sharing these sets must not count on
 * its position.
 */
#include "database/LookupTables.h"

#include "database/LiteQuery.h"
#include "database/dmKalorix.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

bool TLookupTables::Locate(TLiteQuery& q, int id)
{
    // Opened on first use, so no caller has to order an Open before its first lookup.
    if (!q.Active())
        q.Open();
    return q.Locate({u"ID"_s}, {id}, false);
}

// Gives 0 when no row matches, which callers take for "none". The last argument of the seek is
// true for names, which match without regard to case, and false for IDs.
int TLookupTables::IdByName(TLiteQuery& q, const QString& field, const QString& name)
{
    if (!q.Active())
        q.Open();
    return q.Locate({field}, {name}, true) ? q.Value(u"ID"_s).toInt() : 0;
}

// The adding and updating methods all end here. Without the cancel a refused row would leave the
// set in its edit state for the next call to meet.
void TLookupTables::Post(TLiteQuery& q)
{
    try {
        q.Post();
    } catch (...) {
        // The row is left as it was stored; the caller reports the database's text.
        q.Cancel();
        throw;
    }
}

// ---------------------------------------------------------------------------------------------
// Kinds

std::optional<TLookupTables::Kind> TLookupTables::FindKind(int id)
{
    TLiteQuery& q = fDm.LiteKratkePopisy;
    if (!Locate(q, id))
        return std::nullopt;
    return Kind{id, q.AsString(u"Popis"_s), q.Value(u"JeUzaver"_s).toBool(),
                q.Value(u"LzePouzitPro"_s).toULongLong(), q.Value(u"Zdroj"_s).toInt()};
}

int TLookupTables::KindIdByText(const QString& text)
{
    return IdByName(fDm.LiteKratkePopisy, u"Popis"_s, text);
}

int TLookupTables::AddKind(const QString& text, bool uzaver, std::uint64_t usage)
{
    TLiteQuery& q = fDm.LiteKratkePopisy;
    if (!q.Active())
        q.Open();
    q.Append();
    q.SetValue(u"Popis"_s, text);
    // The set of usages is stored as a signed number with the same bits: with bit 63 set it is
    // negative in the table, and FindKind turns it back with toULongLong.
    q.SetValue(u"LzePouzitPro"_s, qint64(usage));
    q.SetValue(u"JeUzaver"_s, uzaver);
    q.SetValue(u"Zdroj"_s, fDm.fZdroj);
    Post(q);
    q.Refresh();
    // The ID comes from a search by text, so the method relies on the text being unique without
    // regard to case.
    return KindIdByText(text);
}

// An unknown ID is passed over silently. Zdroj is not written, so an edited kind keeps the author
// it had.
void TLookupTables::UpdateKind(int id, const QString& text, bool uzaver, std::uint64_t usage)
{
    TLiteQuery& q = fDm.LiteKratkePopisy;
    if (!Locate(q, id))
        return;
    q.Edit();
    q.SetValue(u"Popis"_s, text);
    q.SetValue(u"JeUzaver"_s, uzaver);
    q.SetValue(u"LzePouzitPro"_s, qint64(usage));
    Post(q);
}

void TLookupTables::DeleteKind(int id)
{
    if (Locate(fDm.LiteKratkePopisy, id))
        fDm.LiteKratkePopisy.Delete();
}

// ---------------------------------------------------------------------------------------------
// Long descriptions

std::optional<TLookupTables::Description> TLookupTables::FindDescription(int id)
{
    TLiteQuery& q = fDm.LitePopisy;
    if (!Locate(q, id))
        return std::nullopt;
    // A null column and an empty one both give an empty byte array; isNull keeps them apart for
    // the caller.
    const QVariant popis = q.Value(u"Popis"_s);
    return Description{id, q.AsString(u"Identifikator"_s), popis.toByteArray(), popis.isNull(),
                       q.Value(u"Zdroj"_s).toInt()};
}

bool TLookupTables::DescriptionExists(const QString& name)
{
    return IdByName(fDm.LitePopisy, u"Identifikator"_s, name) != 0;
}

// Walks the rows in the order of the set and stops at the first match, leaving the cursor there.
// An empty text matches the first row with a name.
int TLookupTables::DescriptionStartingWith(const QString& text)
{
    TLiteQuery& q = fDm.LitePopisy;
    if (!q.Active())
        q.Open();
    for (q.First(); !q.Eof(); q.Next())
        if (q.AsString(u"Identifikator"_s).startsWith(text, Qt::CaseInsensitive))
            return q.Value(u"ID"_s).toInt();
    return 0;
}

int TLookupTables::AddDescription(const QString& name, const std::optional<QByteArray>& compressed)
{
    TLiteQuery& q = fDm.LitePopisy;
    if (!q.Active())
        q.Open();
    q.Append();
    q.SetValue(u"Identifikator"_s, name);
    // Without a document the column is left unset instead of being filled with empty bytes.
    if (compressed)
        q.SetValue(u"Popis"_s, *compressed);
    q.SetValue(u"Zdroj"_s, fDm.fZdroj);
    Post(q);
    q.Refresh();
    return IdByName(q, u"Identifikator"_s, name);
}

void TLookupTables::RenameDescription(int id, const QString& name)
{
    TLiteQuery& q = fDm.LitePopisy;
    if (!Locate(q, id))
        return;
    q.Edit();
    q.SetValue(u"Identifikator"_s, name);
    // A rename also puts the row under the own author, which SaveDescriptionText does not do.
    q.SetValue(u"Zdroj"_s, fDm.fZdroj);
    Post(q);
    q.Refresh();
}

void TLookupTables::SaveDescriptionText(int id, const QByteArray& compressed)
{
    TLiteQuery& q = fDm.LitePopisy;
    // The other updates return quietly for a missing row; here the caller would believe a text
    // stored that was lost, so it raises.
    if (!Locate(q, id))
        throw EDatabaseError(u"Dlouhý popis nenalezen"_s, __FILE__, __LINE__);
    q.Edit();
    q.SetValue(u"Popis"_s, compressed);
    Post(q);
}

void TLookupTables::DeleteDescription(int id)
{
    if (Locate(fDm.LitePopisy, id))
        fDm.LitePopisy.Delete();
}

// ---------------------------------------------------------------------------------------------
// Manufacturers

std::optional<TLookupTables::Manufacturer> TLookupTables::FindManufacturer(int id)
{
    TLiteQuery& q = fDm.LiteVyrobci;
    if (!Locate(q, id))
        return std::nullopt;
    return Manufacturer{id, q.AsString(u"Nazev"_s), q.AsString(u"Podklad"_s), q.AsString(u"URL"_s),
                        q.IsNull(u"URL"_s), q.Value(u"Zdroj"_s).toInt()};
}

int TLookupTables::ManufacturerIdByName(const QString& name)
{
    return IdByName(fDm.LiteVyrobci, u"Nazev"_s, name);
}

int TLookupTables::AddManufacturer(const QString& name, const QString& contact, const QString& url)
{
    TLiteQuery& q = fDm.LiteVyrobci;
    if (!q.Active())
        q.Open();
    q.Append();
    q.SetValue(u"Nazev"_s, name);
    q.SetValue(u"Podklad"_s, contact);
    q.SetValue(u"URL"_s, url);
    q.SetValue(u"Zdroj"_s, fDm.fZdroj);
    Post(q);
    q.Refresh();
    return ManufacturerIdByName(name);
}

void TLookupTables::UpdateManufacturer(int id, const QString& name, const QString& contact, const QString& url)
{
    TLiteQuery& q = fDm.LiteVyrobci;
    if (!Locate(q, id))
        return;
    q.Edit();
    q.SetValue(u"Nazev"_s, name);
    q.SetValue(u"Podklad"_s, contact);
    q.SetValue(u"URL"_s, url);
    Post(q);
}

void TLookupTables::DeleteManufacturer(int id)
{
    if (Locate(fDm.LiteVyrobci, id))
        fDm.LiteVyrobci.Delete();
}

} // namespace kx
