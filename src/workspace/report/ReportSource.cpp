/*
 * Supplies the template generator with a calculation's data: it opens data sections, answers
 * variable names with text, finds template and include files, and passes dialogs to the window's
 * hooks. A generation starts at the root section, and nested sections are opened with their owner
 * from the same source. The compartment reader depends on the shared workUsek pointer, which must
 * be set before it is asked. Both name readers try the system names first, then their own. The
 * list of section definitions is refilled when a template is opened and updated when a section is
 * edited.
 */
#include "workspace/report/ReportSource.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/richtext/RichDocument.h"
#include "core/text/NumberFormat.h"
#include "database/dmKalorix.h"
#include "model/base/Objekty.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "report/Markers.h"
#include "report/TemplateOptions.h"
#include "workspace/report/MydataSection.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString kObjekt = QString::fromUtf16(cObjektSection);

// Lines joined into one line: trailing empty lines dropped, items separated by ", " and the
// last one by lastSeparator, each in quotes when asked.
QString Spoj(QStringList items, const QString& lastSeparator, bool quoted)
{
    // Trimming comes before quoting, since a quoted empty item would no longer count as empty. The
    // items A, B, C and an empty one with separator " a " give "A, B a C".
    while (!items.isEmpty() && items.back().isEmpty())
        items.removeLast();
    if (quoted)
        for (QString& item : items)
            item = u'"' + item + u'"';
    // value(0) yields an empty string for an empty list, so no separate check is needed.
    if (items.size() <= 1)
        return items.value(0);
    const QString last = items.takeLast();
    return items.join(u", "_s) + lastSeparator + last;
}

QStringList Captions(const tSeznam* list)
{
    QStringList out;
    if (list)
        for (const tPolItem& item : list->Items())
            out.append(item.text);
    return out;
}

QStringList RoomNames(const tUsek& usek)
{
    QStringList out;
    // The room object's own name takes precedence; the list text serves entries without an object.
    for (const tPolItem& room : usek.MojeMistnosti())
        out.append(room.object ? room.object->Name : room.text);
    return out;
}

} // namespace

tReportData tReportData::Of(tDokument& doc, const QString& fileName)
{
    // The pointers and both lambdas refer to the document, so it must outlive the report data.
    // Buildings are fetched at each call and not copied here; tabulky stays null.
    tReportData d;
    d.data = &doc.Data();
    d.useky = &doc.Useky();
    d.mistnosti = &doc.Mistnosti();
    d.budovy = [&doc] { return doc.Budovy(); };
    d.fileName = fileName;
    d.updateBudovy = [&doc] { doc.UpdateBudovy(); };
    return d;
}

std::function<QString(const QString&)> DbTextHook(Tdm& dm)
{
    // The connection is tested at each look-up, so connecting later takes effect without a new
    // hook. The data module must outlive the returned function.
    return [&dm](const QString& name) { return dm.Enabled() ? dm.LoadDbText(name) : QString(); };
}

CalcReportSource::CalcReportSource(tReportData data, tReportOptions options, tReportHooks hooks)
    : fData(std::move(data)), fOptions(std::move(options)), fHooks(std::move(hooks))
{
}

CalcReportSource::~CalcReportSource() = default;

std::unique_ptr<tDataSection> CalcReportSource::OpenRoot()
{
    return OpenSection(QString(), nullptr);
}

std::unique_ptr<tDataSection> CalcReportSource::OpenSection(const QString& aDefine, tDataSection* owner)
{
    // Only this source's sections can enclose its sections.
    auto* mine = dynamic_cast<tMydataSection*>(owner);
    // The cast gives null both for no owner and for a foreign one, so the owner is tested as well:
    // none is allowed, a foreign one throws.
    if (owner && !mine)
        KX_THROW(Exception, u"Sekce jiného zdroje dat"_s);
    // The section works on this source by reference, so the source has to outlive it.
    return std::make_unique<tMydataSection>(aDefine, *this, mine);
}

tTypeSection CalcReportSource::GetSectionType(const QString& aDefine)
{
    return tDefine(aDefine).TypeSection();
}

// --- Readers of names ---

QString CalcReportSource::SysReader(const QString& iName) const
{
    const QDateTime now = fOptions.now ? fOptions.now() : QDateTime::currentDateTime();
    // Only the last extension is removed: a file "dum.v2.ext" gives "dum.v2".
    if (iName.compare(u"SOUBOR"_s, Qt::CaseInsensitive) == 0)
        return QFileInfo(fData.fileName).completeBaseName();
    if (iName.compare(u"FILENAME"_s, Qt::CaseInsensitive) == 0)
        return fData.fileName;
    if (iName.compare(u"Program"_s, Qt::CaseInsensitive) == 0)
        return Format(u"Kalorix Office %s %s", {fOptions.typProgramu, fOptions.verzeProgramu});
    if (iName.compare(u"DATUM"_s, Qt::CaseInsensitive) == 0)
        return FormatDateTime(GlobalFormatSettings().ShortDateFormat, now);
    if (iName.compare(u"CAS"_s, Qt::CaseInsensitive) == 0)
        return FormatDateTime(GlobalFormatSettings().LongTimeFormat, now);
    return QString();
}

namespace {

// Tells a system name from an unknown one, which SysReader cannot do because it returns an empty
// string for both an unknown name and an empty value. A name added to SysReader has to be added
// here too, or the two readers below will not pass it on.
bool IsSysName(const QString& name)
{
    for (QStringView n : {u"SOUBOR", u"FILENAME", u"Program", u"DATUM", u"CAS"})
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString CalcReportSource::ObjectReader(const QString& iName)
{
    // System names match in any case and hide a document key of the same name. The names compared
    // below are case-sensitive.
    if (IsSysName(iName))
        return SysReader(iName);
    tDataFile* data = fData.data;
    auto read = [&](const QString& key) { return data ? data->ReadString(kObjekt, key, QString()) : QString(); };
    auto checked = [&](const QString& check) {
        // A stored value that cannot be read as a boolean counts as unchecked, so a malformed flag
        // does not break the report.
        try {
            return data && data->ReadBool(kObjekt, check, false);
        } catch (const EConvertError&) {
            return false;
        }
    };
    if (iName == u"NORMY"_s) {
        // The standards of the document's own compartments; the protocol shown last may be of
        // another selection, or not shown at all.
        QList<int> codes;
        if (fData.useky) {
            for (const tPolItem& item : fData.useky->Items())
                if (item.object)
                    codes.append(item.object->Norma > 100 ? item.object->Norma / 10 : item.object->Norma);
        } else {
            codes = fOptions.normyProTisk;
        }
        // Sorting has to come first, because unique removes only neighbouring repeats.
        // Compartments with 342, 2 and 344 give 34, 2, 34, then 2, 34, 34 and finally 2, 34.
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        QString out;
        // Without the text function the variable is empty. Otherwise each edition text ends with a
        // line break and the general list closes the result, even when there are no codes.
        if (fOptions.verzeNormy) {
            for (int code : codes) {
                const QString text = fOptions.verzeNormy(code);
                if (!text.isEmpty())
                    out += text + u"\r\n"_s;
            }
            out += fOptions.verzeNormy(0);
        }
        return out;
    }
    // A dash stands for a value whose flag is off or missing. With the flag on, a missing value
    // gives an empty string, not a dash. The next two names work the same way.
    if (iName == u"H"_s)
        return checked(u"Hu"_s) ? read(u"H"_s) : u"-"_s;
    if (iName == u"UZPODL"_s)
        return checked(u"UzPodlU"_s) ? read(u"UzPodl"_s) : u"-"_s;
    if (iName == u"NADPODL"_s)
        return checked(u"NadPodlU"_s) ? read(u"NadPodl"_s) : u"-"_s;
    if (iName == u"SEZNAMUSEKU"_s)
        return Captions(fData.useky).join(u"\r\n"_s);
    if (iName == u"SEZNAMMISTNOSTI"_s)
        return Captions(fData.mistnosti).join(u"\r\n"_s);
    if (iName == u"SEZNAMUSEKU_RADEK"_s)
        return Spoj(Captions(fData.useky), u" a "_s, false);
    if (iName == u"SEZNAMMISTNOSTI_RADEK"_s)
        return Spoj(Captions(fData.mistnosti), u" a "_s, false);
    if (iName == u"ROZDELENIUSEKU"_s) {
        QStringList lines;
        if (fData.useky) {
            for (const tPolItem& item : fData.useky->Items()) {
                // Entries that are not tUsek objects, and compartments without rooms, get no
                // sentence.
                auto* usek = dynamic_cast<tUsek*>(item.object);
                if (!usek)
                    continue;
                const QStringList rooms = RoomNames(*usek);
                if (rooms.isEmpty())
                    continue;
                // The noun follows the number of rooms: one gives místnost "A", three give
                // místnosti "A", "B" a "C".
                const QString what = rooms.size() == 1 ? u"místnost "_s + Spoj(rooms, u" a "_s, true)
                                                       : u"místnosti "_s + Spoj(rooms, u" a "_s, true);
                lines.append(Format(u"Požární úsek \"%s\" obsahuje %s.", {item.text, what}));
            }
        }
        return lines.join(u"\r\n"_s);
    }
    if (iName == u"POZNAMKA"_s)
        return read(u"Poznamka"_s);
    // Checked only here because the list names above can be answered without a data file.
    if (!data)
        return QString();
    // Comma-text values have their own reader; any other name is returned as the plain string
    // stored under that key.
    if (data->DataType(kObjekt, iName) == dtCommaString)
        return data->ReadCommaText(kObjekt, iName, QString());
    return read(iName);
}

QString CalcReportSource::UsekReader(const QString& iName)
{
    if (IsSysName(iName))
        return SysReader(iName);
    // An unset work compartment, or one of another class, makes the names below empty; system
    // names were answered before.
    auto* usek = dynamic_cast<tUsek*>(workUsek);
    if (!usek)
        return QString();
    // Upper-casing makes these names independent of case, unlike those in ObjectReader.
    const QString name = iName.toUpper();
    if (name == u"NORMATXT"_s) {
        const int code = usek->Norma;
        // A three-digit code names two standards: 342 splits into 34 and 2 and gives "ČSN 73 0834
        // + 73 0802". A code of 4 gives "ČSN 73 0804".
        if (code >= 100)
            return Format(u"ČSN 73 08%2.2d + 73 08%2.2d", {code / 10, code % 10});
        return Format(u"ČSN 73 08%2.2d", {code});
    }
    if (name == u"SEZNAMMISTNOSTI"_s)
        return RoomNames(*usek).join(u"\r\n"_s);
    if (name == u"SEZNAMMISTNOSTI_RADEK"_s)
        return Spoj(RoomNames(*usek), u" a "_s, false);
    // The last separator is also a comma, so three rooms read "A, B, C" instead of "A, B a C".
    if (name == u"SEZNAMMISTNOSTI_RADEK_BEZ_A"_s)
        return Spoj(RoomNames(*usek), u", "_s, false);
    if (name == u"NAME"_s)
        return usek->Name;
    return QString();
}

// --- Templates ---

QString CalcReportSource::TemplateName(const QString& iFileName) const
{
    const QString name = iFileName.isEmpty() ? fOptions.currentTemplate + u".kxt"_s : iFileName;
    // A name with a path separator is taken as it is, without a look into the template folder.
    if (name.contains(u'/') || name.contains(u'\\'))
        return name;
    if (!fOptions.templateDir.isEmpty()) {
        const QString inDir = QDir(fOptions.templateDir).filePath(name);
        if (QFileInfo(inDir).isFile())
            return inDir;
    }
    // The bare name comes back when the folder has no such file, so a result does not prove that
    // the file exists.
    return name;
}

QString CalcReportSource::GetIncludeFileName(const QString& aDefine)
{
    const tDefine def(aDefine);
    // The stored full path wins while its file exists. Otherwise the name is looked up in the
    // template folder, the current folder, the stored path's folder and the home folder, and the
    // first existing file is taken.
    const QString stored = def.FullFileName();
    if (!stored.isEmpty() && QFileInfo(stored).isFile())
        return stored;
    const QString name = def.Name();
    if (!name.isEmpty()) {
        const QString inTemplates = TemplateName(name);
        if (QFileInfo(inTemplates).isFile())
            return inTemplates;
        QStringList folders{QDir::currentPath()};
        if (!stored.isEmpty())
            folders.append(QFileInfo(stored).absolutePath());
        folders.append(QDir::homePath());
        for (const QString& folder : folders) {
            // Only the file-name part is joined to the folder, so a name that carries its own path
            // can still be found after the file has moved.
            const QString candidate = QDir(folder).filePath(QFileInfo(name).fileName());
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
    }
    // When nothing is found the result is a message text, not a path.
    return Format(u"Vložený soubor \"%s\" nenalezen!", {name});
}

void CalcReportSource::OpenTemplate(const QString&)
{
    // Cleared even without an editor, so definitions of the previous template do not remain.
    SList.Clear();
    if (fHooks.editor)
        fHooks.editor->GetSectionsList(SList);
}

void CalcReportSource::SaveTemplate(const QString& iFileName)
{
    // Only file names are compared, without folders and ignoring case. The flag is set here and
    // not cleared, so saving another template later leaves it on.
    const QString saved = QFileInfo(iFileName).fileName();
    const QString current = QFileInfo(TemplateName()).fileName();
    if (saved.compare(current, Qt::CaseInsensitive) == 0)
        ChTemplate = true;
}

// --- Definitions ---

QString CalcReportSource::VariableHint(const tDefine& def)
{
    const QString popis = def.Popis();
    const QString format = def.OutFormat();
    return Format(u"Jméno: %s\r\nTyp: %s%s%s",
                  {def.Name(), def.Value(cTextV), popis.isEmpty() ? QString() : u"\r\nPopis: "_s + popis,
                   format.isEmpty() ? QString() : u"\r\nFormát: "_s + format});
}

QString CalcReportSource::SectionHint(const QString& name) const
{
    const tDefine* def = SList.StringListByName(name);
    // An unknown section is described by this empty definition, which must live as long as the
    // reference to it; the hint then has its labels with empty values.
    const tDefine empty;
    const tDefine& d = def ? *def : empty;
    const QString typeKX = d.Value(u"TypeKXs"_s);
    return Format(u"Sekce: %s\r\nPopis: %s\r\nTyp: %s%s\r\nPodmínka: %s",
                  {name, d.Popis(), d.Value(cTextS), typeKX.isEmpty() ? QString() : Format(u" (%s)", {typeKX}),
                   d.Podminka()});
}

bool CalcReportSource::EditVariable(QString& aDefine, QString& aText, const QString& owner)
{
    // The dialog works on a copy, so cancelling leaves the caller's definition and text as they
    // were.
    QString define = aDefine;
    if (!fHooks.editVariable || !fHooks.editVariable(define, owner))
        return false;
    aDefine = define;
    aText = VariableHint(tDefine(define));
    return true;
}

bool CalcReportSource::AddVariable(QString& aDefine, QString& aText, const QString& owner)
{
    // Clearing comes before the dialog, so a cancelled addition leaves both strings empty.
    aDefine.clear();
    aText.clear();
    return EditVariable(aDefine, aText, owner);
}

bool CalcReportSource::EditSection(QString& aDefine, QString& aHint, const QString& owner)
{
    QString define = aDefine;
    if (!fHooks.editSection || !fHooks.editSection(define, owner))
        return false;
    const QString name = tDefine::GetName(define);
    // An entry of the same name is removed before the new one is added, so that the hint built
    // below finds the confirmed definition. The edited section moves to the end of the list.
    const int i = SList.IndexOf(name);
    if (i >= 0)
        SList.Delete(i);
    SList.Add(define);
    aDefine = define;
    aHint = SectionHint(name);
    return true;
}

bool CalcReportSource::AddSection(QString& aDefine, QString& aHint, const QString& owner)
{
    aDefine.clear();
    aHint.clear();
    return EditSection(aDefine, aHint, owner);
}

bool CalcReportSource::AddIncludeFile(QString& aDefine, QString& aText, const QString&)
{
    tDefine def(aDefine);
    // The stored path is handed to the picker and replaced by the chosen one; the caller's strings
    // change only after confirmation.
    QString file = def.FullFileName();
    if (!fHooks.pickTemplate || !fHooks.pickTemplate(file))
        return false;
    const QFileInfo info(file);
    // Both the bare name and the absolute path are kept, because GetIncludeFileName falls back to
    // the name once the path no longer leads to a file.
    def.SetName(info.fileName());
    def.SetFullFileName(info.absoluteFilePath());
    aText = Format(u"Vložený soubor \"%s\"", {info.fileName()});
    aDefine = def.AsText();
    return true;
}

void CalcReportSource::Log(const QString& iText, const QList<FormatArg>& data)
{
    Log(Format(iText, data));
}

void CalcReportSource::SetOptions(QStringList& options)
{
    options += TemplateEditorOptions();
}

void CalcReportSource::ShowPreview()
{
    if (fHooks.showPreview)
        fHooks.showPreview();
}

QByteArray CalcReportSource::GetInsertStream(const QString& aDef, RichDocument& rve)
{
    const tDefineKX def(aDef);
    // A document is returned in two cases: a section repeated over rooms, or one repeated over
    // compartments with the input kind, each with at least one entry in its list. Any other
    // definition gives an empty byte array.
    const bool rooms = def.Opakovani() == toMistnost && fData.mistnosti && fData.mistnosti->Count() > 0;
    const bool inputs = def.Opakovani() == toUsek && def.TypOpakovani() == tyoVstup && fData.useky
        && fData.useky->Count() > 0;
    if (!rooms && !inputs)
        return QByteArray();
    // The new document gets the caller's styles and page setup but no text, so the returned bytes
    // are not empty although the document has no content.
    RichDocument empty;
    empty.setStyles(rve.styles());
    empty.pageSetup() = rve.pageSetup();
    return empty.save();
}

} // namespace kx
