#include "database/Authors.h"

#include "core/app/SysInfo.h"
#include "core/text/NumberFormat.h"
#include "database/DBIniFiles.h"
#include "database/DatabaseHost.h"
#include "database/DbConfig.h"
#include "database/dmKalorix.h"
#include "platform/Registry.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cUserConfig = u"UserConfig"_s;
const QString cSerial = u"Serial"_s;
const QString cAdmin = u"Admin"_s;
const QString cName = u"Name"_s;
const QString cEmail = u"Email"_s;
const QString cPhone = u"Phone"_s;
const QString cInstallationKey = u"Software\\Kestrom Software\\Kalorix Office\\4.0"_s;

QString RegistryText(const QString& name)
{
    const std::optional<RegistryValue> v = UserRegistry().value(cInstallationKey, name);
    if (!v)
        return QString();
    if (const QString* text = std::get_if<QString>(&*v))
        return text->trimmed();
    return QString();
}

// The author settings of the own row: name, e-mail and phone.
QStringList AuthorSettings(const TDBIniFile& s, int zdroj)
{
    return {s.ReadString(cUserConfig, cAdmin, DefaultAuthorName(zdroj)), s.ReadString(cUserConfig, cEmail, QString()),
            s.ReadString(cUserConfig, cPhone, QString())};
}

// Joins author ids for an "in (...)" list; the ids are numbers the program formats itself.
QString IdList(const QList<int>& ids)
{
    QStringList texts;
    for (int id : ids)
        texts.append(QString::number(id));
    return texts.join(u',');
}

} // namespace

bool IsFreeAuthor(int zdroj)
{
    return zdroj == 0 || zdroj == 9998 || zdroj == 9999;
}

bool HasOwnAuthorRow(int zdroj)
{
    return zdroj == cLocalAuthor || zdroj > cMaxCarriedAuthor;
}

bool StatusLetsEdit(int status, bool jsemCert)
{
    return status == asEverybody || (status == asCertified && jsemCert);
}

tInstallationNames InstallationNames()
{
    tInstallationNames names{RegistryText(u"Name"_s), RegistryText(u"Company"_s)};
    if (names.User.isEmpty())
        names.User = TSysInfo().NetUserName();
    return names;
}

QString InstallationAuthorName(const tInstallationNames& names)
{
    return names.Company.isEmpty() ? names.User : names.Company;
}

QString DefaultAuthorName(int zdroj)
{
    return Format(u"SN%d", {zdroj});
}

// ---------------------------------------------------------------------------------------------

void Tdm::SettleOwnAuthor(int authorId)
{
    TDBIniFile* s = Dbini();
    int own = authorId;
    if (s) {
        const int serial = s->ReadInteger(cUserConfig, cSerial, 0);
        if (serial != 0) {
            own = serial;
        } else {
            s->WriteInteger(cUserConfig, cSerial, authorId);
            // Without an id of its own the installation comes here at every opening: a name the
            // user gave is kept, never replaced by the login name again, and the system is asked
            // for the names only while one is missing.
            const bool noAdmin = s->ReadString(cUserConfig, cAdmin, QString()).isEmpty();
            const bool noName = s->ReadString(cUserConfig, cName, QString()).isEmpty();
            if (noAdmin || noName) {
                const tInstallationNames names = InstallationNames();
                if (noAdmin)
                    s->WriteString(cUserConfig, cAdmin, InstallationAuthorName(names));
                if (noName)
                    s->WriteString(cUserConfig, cName, names.User);
            }
        }
    }
    SetZdroj(own);
}

void Tdm::SetZdroj(int id)
{
    fZdroj = id;
    InitAcessList();
    if (!HasOwnAuthorRow(id) || !Enabled() || !Dbini())
        return;
    try {
        if (id != cLocalAuthor)
            AdoptLocalAuthor(id);
        KeepOwnAuthorRow(id);
    } catch (const Exception& e) {
        Log(e.message());
        fHost->Tell(u"Chyba!"_s, e.message(), mkError);
    }
}

void Tdm::KeepOwnAuthorRow(int id)
{
    TDBIniFile& s = *Dbini();
    auto row = LiteQuery(u"select Name, Email, Phone from Zdroje where ID = ?"_s, {id});
    const bool exists = !row->IsEmpty();
    if (exists) {
        const QStringList stored{row->AsString(cName), row->AsString(cEmail), row->AsString(cPhone)};
        if (EQ(stored, AuthorSettings(s, id)))
            return;
        // The row changed elsewhere (the server): its values win. Nobody else has the local
        // author's row: there the settings do.
        if (id != cLocalAuthor) {
            s.WriteInteger(cUserConfig, cSerial, id);
            s.WriteString(cUserConfig, cAdmin, stored[0]);
            s.WriteString(cUserConfig, cEmail, stored[1]);
            s.WriteString(cUserConfig, cPhone, stored[2]);
        }
    } else {
        const tInstallationNames names = InstallationNames();
        QString company = InstallationAuthorName(names);
        auto all = LiteQuery(u"select ID, Name from Zdroje"_s);
        bool taken = false;
        for (all->First(); !all->Eof() && !taken; all->Next())
            taken = all->AsString(cName).compare(company, Qt::CaseInsensitive) == 0
                    && all->Value(u"ID"_s).toInt() != cLocalAuthor;
        if (taken)
            company = Format(u"%s - SN%d", {company, id});
        s.WriteInteger(cUserConfig, cSerial, id);
        s.WriteString(cUserConfig, cAdmin, company);
        s.WriteString(cUserConfig, cName, names.User);
        s.WriteString(cUserConfig, cEmail, QString());
        s.WriteString(cUserConfig, cPhone, QString());
    }
    if (s.ReadInteger(cUserConfig, cSerial, id) != id)
        return;
    const QStringList values = AuthorSettings(s, id);
    if (exists) {
        fConnection.ExecSQL(u"update Zdroje set Name = ?, Email = ?, Phone = ?, Aktivni = 1, Certifikovany = 0 "
                            u"where ID = ?"_s,
                            {values[0], values[1], values[2], id});
    } else {
        const int poradi = SelectAsInteger(u"select max(poradi) from zdroje"_s) + 1;
        fConnection.ExecSQL(u"insert into Zdroje (ID, Name, Email, Phone, Poradi, Aktivni, Certifikovany) "
                            u"values (?, ?, ?, ?, ?, 1, 0)"_s,
                            {id, values[0], values[1], values[2], poradi});
    }
    // The row is no longer certified: the access list must not keep the right.
    InitAcessList();
    if (LiteZdroje.Active())
        LiteZdroje.Refresh();
}

void Tdm::AdoptLocalAuthor(int id)
{
    if (fConnection.SelectValue(u"select count(*) from Zdroje where ID = ?"_s, {cLocalAuthor}).toInt() == 0)
        return;
    // What the user made before the installation had its author ID is the user's: the rows never
    // published pass to the new author, and the local row becomes the new author's row.
    TLiteTransaction t(fConnection);
    for (const QString& table : {u"Konstrukce"_s, u"Popisy"_s, u"KratkePopisy"_s, u"Vyrobci"_s})
        fConnection.ExecSQL(u"update or ignore %1 set Zdroj = ? where Zdroj = ? and ID <= 0"_s.arg(table),
                            {id, cLocalAuthor});
    if (fConnection.SelectValue(u"select count(*) from Zdroje where ID = ?"_s, {id}).toInt() == 0)
        fConnection.ExecSQL(u"update Zdroje set ID = ? where ID = ?"_s, {id, cLocalAuthor});
    t.Commit();
}

void Tdm::UpdateZdroj(int id)
{
    // Only the own row takes the settings: another author's row (a changed "Serial") keeps its
    // name and contact, and the authors the program carries have no row of the user's.
    if (id == fZdroj && HasOwnAuthorRow(id) && Enabled() && Dbini()) {
        try {
            const QStringList values = AuthorSettings(*Dbini(), fZdroj);
            fConnection.ExecSQL(u"update Zdroje set Name = ?, Email = ?, Phone = ? where ID = ?"_s,
                                {values[0], values[1], values[2], id});
        } catch (const Exception& e) {
            Log(e.message());
            fHost->Tell(u"Chyba!"_s, e.message(), mkError);
        }
    }
    SetZdroj(id);
}

void Tdm::InitAcessList()
{
    fAccessList.clear();
    fJsemCert = false;
    if (!Enabled())
        return;
    auto q = LiteQuery(u"select ID, Status, Certifikovany from Zdroje"_s);
    for (q->First(); !q->Eof(); q->Next())
        if (q->Value(u"ID"_s).toInt() == fZdroj)
            fJsemCert = q->Value(u"Certifikovany"_s).toBool();
    for (q->First(); !q->Eof(); q->Next())
        if (StatusLetsEdit(q->Value(u"Status"_s).toInt(), fJsemCert))
            fAccessList.append(q->Value(u"ID"_s).toInt());
    std::sort(fAccessList.begin(), fAccessList.end());
}

void Tdm::CheckZdroje(bool saveList)
{
    if (!Enabled())
        return;
    QList<int> ids;
    auto q = LiteQuery(u"select ID from Zdroje"_s);
    for (q->First(); !q->Eof(); q->Next())
        ids.append(q->Value(0).toInt());
    if (saveList) {
        fZdroje = ids;
        return;
    }
    // Without a remembered list every author would count as new (and "zakázat" would hide all).
    if (fZdroje.isEmpty())
        return;
    QList<int> changed;
    for (int id : ids)
        if (!fZdroje.removeOne(id))
            changed.append(id);
    changed += fZdroje;
    fZdroje.clear();
    if (!changed.isEmpty()) {
        const QString list = IdList(changed);
        QString script = Format(u"UPDATE Zdroje SET Aktivni=0 WHERE ID in (%s);", {list});
        const int newAuthor = Dbini() ? Dbini()->ReadInteger(cUserConfig, u"NewAuthor"_s, 0) : 0;
        if (newAuthor == 0)
            script += Format(u"UPDATE Zdroje SET Aktivni=1 WHERE ID in (%s);", {list});
        else if (newAuthor == 1)
            script += Format(u"UPDATE Zdroje SET Aktivni=1 WHERE Certifikovany=1 AND ID in (%s);", {list});
        RunScript(script, u";"_s, true);
    }
    if (LiteZdroje.Active())
        LiteZdroje.Refresh();
    RefreshKonstrukce();  // the view shows only active authors
}

bool Tdm::RunRepair()
{
    fHost->WaitForEndUpdate(true);
    if (!Enabled())
        return false;
    try {
        TLiteTransaction t(fConnection);
        NegateOwnRows(fZdroj);
        t.Commit();
    } catch (const Exception& e) {
        Log(e.message());
        fHost->Tell(u"Chyba!"_s, e.message(), mkError);
        return false;
    }
    RefreshAll();
    fHost->RunUpdateDB(false, false);
    return true;
}

} // namespace kx
