/*
 * Provides the data side of the settings dialog. Author identity lives in two places, the row in
 * Zdroje and the "UserConfig" section: loading prefers the section and uses the row as default,
 * while storing writes the section and, on request, the row. The synchronisation options are kept
 * in the section alone. Separate helpers decide which options are enabled, insert a macro into a
 * text and unpack the carried templates.
 */
#include "shell/NastaveniData.h"

#include "core/text/TextFile.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/dmKalorix.h"
#include "report/CarriedTemplates.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cUserConfig = u"UserConfig"_s;

} // namespace

UpdateOptionsEnabled UpdateOptionsRule(int runUpdate, int comunity)
{
    UpdateOptionsEnabled e;
    // With comunity 0, runUpdate 0 enables all five, 1 turns off just Interval, and 2 turns off
    // everything. With comunity 2, Upravy is off in each mode. Upravy and NewAuthor read
    // e.Comunity, so it has to be set before them.
    e.Interval = runUpdate <= 0;
    e.TypUpdate = runUpdate < 2;
    e.Comunity = runUpdate < 2;
    e.Upravy = e.Comunity && comunity < 2;
    e.NewAuthor = e.Comunity;
    return e;
}

QString InsertMacro(const QString& text, int selStart, int selLength, const QString& macro, int& caret)
{
    // The length is limited to what remains after the clamped start. For "abcdef", start 2, length
    // 3 and macro "XY" the result is "abXYf" with the caret at 4; a start beyond the end appends
    // the macro.
    const int start = std::clamp(selStart, 0, int(text.size()));
    const int length = std::clamp(selLength, 0, int(text.size()) - start);
    caret = start + int(macro.size());
    return text.left(start) + macro + text.mid(start + length);
}

AuthorSettings LoadAuthorSettings(Tdm& dm)
{
    AuthorSettings s;
    s.ID = dm.fZdroj;
    // A missing row reads as empty.
    auto row = dm.LiteQuery(u"select Name, Phone, Email, Status from Zdroje where ID = ?"_s, {s.ID});
    const bool found = row->RecordCount() > 0;
    const QString name = found ? row->AsString(u"Name"_s) : QString();
    const QString phone = found ? row->AsString(u"Phone"_s) : QString();
    const QString email = found ? row->AsString(u"Email"_s) : QString();
    // A missing row and a null Status both give 1, the default of the structure; a stored 0 stays
    // 0.
    const int status = found && !row->IsNull(u"Status"_s) ? row->Value(u"Status"_s).toInt() : 1;
    TDBIniFile* ini = Dbini();
    // Without the settings store the row alone supplies the identity, and the synchronisation
    // options keep the defaults of the structure.
    if (!ini) {
        s.Name = name, s.Phone = phone, s.Email = email, s.Upravy = status;
        return s;
    }
    // The row's values serve as defaults here, so a value stored in "UserConfig" wins over the
    // row.
    s.Name = ini->ReadString(cUserConfig, u"Name"_s, name);
    s.Phone = ini->ReadString(cUserConfig, u"Phone"_s, phone);
    s.Email = ini->ReadString(cUserConfig, u"Email"_s, email);
    s.Upravy = ini->ReadInteger(cUserConfig, u"EditDB"_s, status);
    s.RunUpdate = ini->ReadInteger(cUserConfig, u"RunUpdate"_s, 0);
    s.Interval = ini->ReadInteger(cUserConfig, u"Interval"_s, 30);
    s.TypUpdate = ini->ReadInteger(cUserConfig, u"TypUpdate"_s, 0);
    s.Comunity = ini->ReadInteger(cUserConfig, u"Comunity"_s, 0);
    s.NewAuthor = ini->ReadInteger(cUserConfig, u"NewAuthor"_s, 0);
    return s;
}

void StoreAuthorSettings(Tdm& dm, const AuthorSettings& s, bool authorChanged)
{
    if (!dm.Enabled())
        return;
    // The statement changes an existing row and does not insert one, so an ID without a row leaves
    // the table as it was.
    if (authorChanged)
        dm.Connection().ExecSQL(u"update Zdroje set Name = ?, Phone = ?, Email = ?, Status = ? where ID = ?"_s,
                                {s.Name, s.Phone, s.Email, s.Upravy, s.ID});
    TDBIniFile* ini = Dbini();
    // A change to the author row has already been executed at this point; just the section is left
    // out.
    if (!ini)
        return;
    // Keys and section must match those in LoadAuthorSettings, including "EditDB" for Upravy, or
    // the values would come back as defaults.
    ini->WriteString(cUserConfig, u"Name"_s, s.Name);
    ini->WriteString(cUserConfig, u"Phone"_s, s.Phone);
    ini->WriteString(cUserConfig, u"Email"_s, s.Email);
    ini->WriteInteger(cUserConfig, u"EditDB"_s, s.Upravy);
    ini->WriteInteger(cUserConfig, u"RunUpdate"_s, s.RunUpdate);
    ini->WriteInteger(cUserConfig, u"TypUpdate"_s, s.TypUpdate);
    ini->WriteInteger(cUserConfig, u"Comunity"_s, s.Comunity);
    ini->WriteInteger(cUserConfig, u"NewAuthor"_s, s.NewAuthor);
    ini->WriteInteger(cUserConfig, u"Interval"_s, s.Interval);
}

int UnpackTemplates(const QString& folder)
{
    // A folder that already exists counts as success. On failure the result is 0, the same as when
    // there was nothing to write.
    if (!QDir().mkpath(folder))
        return 0;
    int written = 0;
    for (const CarriedTemplate& t : CarriedTemplates()) {
        const QString target = QDir(folder).filePath(t.fileName);
        // An existing file is kept whatever its content, so templates edited by the user survive,
        // while a deleted one is written again on the next call.
        if (QFileInfo::exists(target))
            continue;
        WriteFileAtomic(target, t.bytes);
        ++written;
    }
    return written;
}

} // namespace kx
