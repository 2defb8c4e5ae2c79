/*
 * Turns tab-separated tables into one calculation document per row of Objekty.Txt. The tImport
 * constructor loads the column map and the tables and collects the object names; Execute then
 * loads a fresh implicit document for each object, fills it through ConvertObject and saves it
 * under a name unique within the run. Rows of the other tables are joined to their object, section
 * and room by comparing name fields. Row values pass through tOldFile::WriteToSection, where the
 * shared tConvert picks the keys, so the map also decides what later steps can read back from the
 * document.
 */
#include "model/document/Import.h"

#include "core/app/AppExec.h"
#include "core/app/Exceptions.h"
#include "core/datafile/FileHistory.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "model/base/Klice.h"
#include "model/common/Otvor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Stands for "<,>" while an entry is split at its commas.
constexpr QChar cKeptComma = QChar(0x0001);

// Names are compared without case throughout the import, so "Hala" and "HALA" count as the same
// list item.
bool ContainsName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// A mapped value that looks like a decimal number goes in the program's shortest number form.
QString NumberForm(const QString& value)
{
    // Text without a comma is returned untouched, so a code such as "007" keeps its zeros.
    if (!value.contains(u','))
        return value;
    // Any other character, even a space, marks the value as text: "1,5 m" stays as it is.
    for (const QChar c : value)
        if (!c.isDigit() && c != u'+' && c != u'-' && c != u'E' && c != u'e' && c != u',')
            return value;
    double number = 0;
    // Passing the character test does not prove a number, as with "1,2,3"; a failed parse gives
    // the text back unchanged.
    return TryStrToFloat(value, number) ? FloatToStr(number) : value;
}

// The section's named values as "name=value" lines, as the opening reader takes them.
QStringList RowLines(tDataFile& doc, const QString& section)
{
    QStringList row;
    const DataSection& lines = doc.FindSection(section);
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        const QString name = lines.Names(i);
        // Names that the data file classes as data-type entries are left out, so tOtvor::Import
        // receives the values alone.
        if (!tDataFile::isNameDataType(name))
            row.append(name + u'=' + tDataFile::StoredText(lines.ValueFromIndex(i)));
    }
    return row;
}

void WriteList(tDataFile& doc, const QString& section, const QString& key, const QStringList& items)
{
    // The key holds the whole list as one comma-separated text, so callers pass the complete list
    // again after each addition.
    doc.WriteString(section, key, wsCommaSep, ToCommaText(items));
}

void AddOnce(QStringList& list, const QString& item)
{
    // The first spelling stays; a later one that differs in case alone is ignored.
    if (!ContainsName(list, item))
        list.append(item);
}

} // namespace

QString CleanImportField(const QString& field)
{
    // Trimming comes first so that quotes behind outer spaces are found; spaces inside the quotes
    // survive.
    QString s = field.trimmed();
    if (s.startsWith(u'"'))
        s.remove(0, 1);
    // A field that is a single quote has already lost it above and ends up empty.
    if (s.endsWith(u'"'))
        s.chop(1);
    s.replace(u'"', QChar(0x201D));
    return s;
}

// Characters are replaced one for one, so different names can become equal: "A/B" and "A:B" both
// give "A B". TargetName separates them.
QString CleanImportFileName(const QString& name)
{
    QString s = name;
    for (QChar& c : s) {
        switch (c.unicode()) {
        case u'\\': case u'/': case u':': case u'*': case u'?': case u'"': case u'|':
            c = u' ';
            break;
        case u'<': c = u'('; break;
        case u'>': c = u')'; break;
        default:
            // No control character (a NUL least of all) can stand in a file name.
            if (c.unicode() < 0x20)
                c = u' ';
            break;
        }
    }
    return s;
}

// "*x*" asks whether the value contains x, "*x" whether it ends with x and "x*" whether it starts
// with x, all without case. A pattern without an asterisk at either end must equal the value
// exactly, case included, and an empty one accepts any value.
bool tConvertEntry::Applies(const QString& value) const
{
    const QString& o = OldValue;
    if (o.isEmpty())
        return true;
    const bool front = o.startsWith(u'*');
    // The size test keeps a lone "*" from counting as both ends. It goes to the front branch with
    // nothing left to look for and so applies to no value.
    const bool back = o.size() > 1 && o.endsWith(u'*');
    if (front && back) {
        const QString inner = o.mid(1, o.size() - 2);
        return !inner.isEmpty() && value.contains(inner, Qt::CaseInsensitive);
    }
    if (front) {
        // The first occurrence must be the one that ends the value.
        const QString rest = o.mid(1);
        // For "*ab" the value "xab" matches, since 1 + 2 is its length 3; "abxab" does not, since
        // the first "ab" ends at 2 and the length is 5.
        const qsizetype at = value.indexOf(rest, 0, Qt::CaseInsensitive);
        return !rest.isEmpty() && at >= 0 && at + rest.size() == value.size();
    }
    if (back)
        return value.startsWith(o.left(o.size() - 1), Qt::CaseInsensitive);
    return o == value;
}

// An entry reads "new key,old value,new value". A map value without quotes is a single entry; with
// quotes each quoted element is one, so "Typ,1,A","Typ,2,B" gives two, and text between the
// elements is ignored.
std::vector<tConvertEntry> ParseConvertEntries(const QString& value)
{
    QStringList texts;
    if (!value.contains(u'"')) {
        texts.append(value);
    } else {
        // The quoted elements ("" inside one is a quote of its own) are the entries.
        qsizetype i = 0;
        while ((i = value.indexOf(u'"', i)) >= 0) {
            QString element;
            ++i;
            // An element without a closing quote runs to the end of the value and still counts.
            while (i < value.size()) {
                if (value[i] == u'"') {
                    if (i + 1 < value.size() && value[i + 1] == u'"') {
                        element += u'"';
                        i += 2;
                        continue;
                    }
                    break;
                }
                element += value[i++];
            }
            ++i;
            texts.append(element);
        }
    }
    std::vector<tConvertEntry> entries;
    for (const QString& text : texts) {
        QString t = text;
        // The protected comma must be hidden before the split: K,1<,>5,X gives the three parts
        // "K", "1,5" and "X" instead of four.
        t.replace(u"<,>"_s, QString(cKeptComma));
        QStringList parts = t.split(u',');
        for (QString& p : parts) {
            // One "<,>" a part stands for its comma; a further one stays as written.
            const qsizetype kept = p.indexOf(cKeptComma);
            if (kept >= 0)
                p[kept] = u',';
            p.replace(cKeptComma, u"<,>"_s);
            p = CleanImportField(p);
        }
        // Missing parts come back as empty strings, so an entry that is just a key has an empty
        // OldValue and copies the field's value to that key.
        tConvertEntry e;
        e.NewKey = parts.value(0);
        e.OldValue = parts.value(1);
        e.NewValue = parts.value(2);
        // An entry without a key is dropped, yet the column still counts as mapped. With no
        // entries left, WriteToSection writes nothing for it.
        if (!e.NewKey.isEmpty())
            entries.push_back(std::move(e));
    }
    return entries;
}

tConvert::tConvert(const QString& fileName) : fMap(tDataFile::CreateFromFile(fileName)) {}

bool tConvert::Names(const QString& table, const QString& column, std::vector<tConvertEntry>& entries)
{
    // WriteToSection reuses one vector for its columns, so entries of the previous column must go
    // even when the answer is false.
    entries.clear();
    if (!fMap->SectionExists(table))
        return false;
    const DataSection& section = fMap->FindSection(table);
    QStringView stored;
    if (!section.Find(column, stored))
        return false;
    entries = ParseConvertEntries(tDataFile::StoredText(stored));
    return true;
}

tOldFile::tOldFile(const QString& fileName, tConvert* convert) : fConvert(convert)
{
    const QFileInfo info(fileName);
    // "Mist.Txt" gives "Mist\", which has to equal the map's section name for the table's columns
    // to be found.
    Name = info.completeBaseName() + u'\\';
    QFile file(fileName);
    if (!file.exists())
        return;
    // A missing table is accepted above, but one that exists and cannot be opened ends the import
    // before any document is written.
    if (!file.open(QIODevice::ReadOnly))
        KX_THROW(EFileError, Format(u"Soubor \"%s\" nelze číst: %s", {fileName, file.errorString()}));
    const QStringList lines = tDataFile::DecodeLines(file.readAll());
    bool first = true;
    for (const QString& line : lines) {
        // The first line supplies the column names even if it is empty; later empty lines are
        // skipped, while a line of tabs alone is a row of empty fields.
        if (first) {
            first = false;
            for (const QString& name : line.split(u'\t'))
                Struktura.append(CleanImportField(name));
            continue;
        }
        if (line.isEmpty())
            continue;
        QStringList row;
        for (const QString& field : line.split(u'\t'))
            row.append(CleanImportField(field));
        fRows.push_back(std::move(row));
    }
}

// With duplicate column names the first one answers here, whereas WriteToSection goes by position
// and handles each of them.
qsizetype tOldFile::Column(const QString& column) const
{
    for (qsizetype i = 0; i < Struktura.size(); ++i)
        if (Struktura.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString tOldFile::Pol(const QString& column, qsizetype row) const
{
    const qsizetype c = Column(column);
    if (c < 0 || row < 0 || row >= Count())
        return {};
    // A row may be shorter than the header; value() then gives an empty string.
    return fRows.at(static_cast<std::size_t>(row)).value(c);
}

// The row must lie below Count(): unlike Pol, which answers with an empty string, at() throws for
// a row out of range.
void tOldFile::WriteToSection(tDataFile& document, const QString& section, qsizetype row) const
{
    std::vector<tConvertEntry> entries;
    for (qsizetype c = 0; c < Struktura.size(); ++c) {
        const QString& column = Struktura.at(c);
        const QString value = fRows.at(static_cast<std::size_t>(row)).value(c);
        if (!fConvert || !fConvert->Names(Name, column, entries)) {
            // A column the map does not name is kept, with its value unconverted, under its old
            // name behind ">>> ".
            document.WriteString(section, u">>> "_s + column, wsString, value);
            continue;
        }
        // Each applying entry writes, so one column can fill several keys. With the entry
        // "Typ,1,A" the value "1" writes A under Typ, and the value "2" writes nothing.
        for (const tConvertEntry& e : entries)
            if (e.Applies(value))
                document.WriteString(section, e.NewKey, wsString,
                                     NumberForm(e.OldValue.isEmpty() ? value : e.NewValue));
    }
}

// The tables keep the address of fConvert, so the map has to live as long as they do and this
// object must stay in place.
tImport::tImport(const QString& iImplicFileName, const QString& iExt, const QString& iNorma,
                 const QString& iCilDir, const QString& iZdrojDir, const QString& mapFileName)
    : ImplicFileName(iImplicFileName),
      Ext(iExt),
      Norma(iNorma),
      ZdrojDir(iZdrojDir),
      CilDir(iCilDir),
      fConvert(mapFileName),
      Objekty(QDir(iZdrojDir).filePath(u"Objekty.Txt"_s), &fConvert),
      Useky(QDir(iZdrojDir).filePath(u"Useky.Txt"_s), &fConvert),
      Mistnosti(QDir(iZdrojDir).filePath(u"Mist.Txt"_s), &fConvert),
      Otvory(QDir(iZdrojDir).filePath(u"Otvory.Txt"_s), &fConvert),
      Odstupy(QDir(iZdrojDir).filePath(u"Odstupy.Txt"_s), &fConvert),
      Cesty(QDir(iZdrojDir).filePath(u"Cesty.Txt"_s), &fConvert),
      Bydleni(QDir(iZdrojDir).filePath(u"Bydleni.Txt"_s), &fConvert),
      Pomoc(QDir(iZdrojDir).filePath(u"Pomoc.Txt"_s), &fConvert),
      Vyhr(QDir(iZdrojDir).filePath(u"Vyhr.Txt"_s), &fConvert)
{
    if (!QDir().mkpath(CilDir))
        KX_THROW(EFileError, Format(u"Složku \"%s\" nelze vytvořit", {CilDir}));
    // One name is added per row, empty or not, so an index into fNames is also the row in Objekty;
    // Execute relies on this.
    for (qsizetype i = 0; i < Objekty.Count(); ++i)
        fNames.append(Objekty.Pol(u"objekt"_s, i));
}

// "A/B" followed by "A:B" gives "A B" and "A B (2)", each with Ext added. The list covers this run
// alone; a file already on disk does not change the name, and Execute backs it up instead.
QString tImport::TargetName(const QString& name, QStringList& used) const
{
    // Two objects whose cleaned names coincide must not land in one file.
    const QString base = CleanImportFileName(name);
    QString candidate = base;
    for (int n = 2; ContainsName(used, candidate); ++n)
        candidate = Format(u"%s (%d)", {base, n});
    used.append(candidate);
    return QDir(CilDir).filePath(candidate + Ext);
}

// The callback gets the number of objects once and then each object's name before its conversion.
int tImport::Execute(const tImportProgress& progress)
{
    fWritten.clear();
    QStringList used;
    int count = 0;
    if (progress)
        progress(static_cast<int>(fNames.size()));
    for (qsizetype row = 0; row < fNames.size(); ++row) {
        const QString& name = fNames.at(row);
        if (progress)
            progress(name);
        // Looked at after the progress call, because the callback may process events and set Stop
        // there; the object just announced is then not converted.
        if (Stop)
            break;
        // Each object starts from a newly loaded implicit document, so nothing carries over from
        // the previous one.
        std::unique_ptr<tDataFile> doc = tDataFile::CreateFromFile(ImplicFileName);
        // The failure is held back so that a partly filled document can still be saved where no
        // file existed, and is thrown on afterwards. Documents of earlier objects stay on disk and
        // in Written.
        std::exception_ptr failure;
        try {
            ConvertObject(*doc, row, name);
        } catch (...) {
            failure = std::current_exception();
        }
        const QString target = TargetName(name, used);
        const bool exists = QFileInfo::exists(target);
        // A half-converted document never replaces a file that was there before.
        if (!failure || !exists) {
            // The copy has to be made before SaveToFile overwrites the target.
            if (exists)
                BackupFile(target, false, {}, HistoryDir);
            doc->SaveToFile(target);
            fWritten.append(target);
            ++count;
        }
        if (failure)
            std::rethrow_exception(failure);
    }
    return count;
}

// Builds the document from the object down: its own row, then for each section its distances,
// routes and rooms. The two lists that tie the parts together are written last, when they are
// complete.
void tImport::ConvertObject(tDataFile& doc, qsizetype row, const QString& name)
{
    const QString objekt = u"\\Objekt\\"_s;
    Objekty.WriteToSection(doc, objekt, row);
    QStringList useky;
    // Shared by the Rooms calls of this object, so a room name taken by one section is known to
    // the next.
    QStringList rooms;
    for (qsizetype i = 0; i < Useky.Count(); ++i) {
        if (Useky.Pol(u"objekt"_s, i) != name)
            continue;
        const QString U = Useky.Pol(u"usek"_s, i).trimmed();
        if (U.isEmpty())
            continue;
        useky.append(U);
        const QString section = u"\\Úsek\\"_s + U;
        Useky.WriteToSection(doc, section, i);
        // Written after the row, so the norm of this import stands even if the map fills the same
        // key.
        doc.WriteString(section, klic::Norma.Name(), wsString, Norma);
        Distances(doc, name, U);
        Routes(doc, name, U);
        Rooms(doc, name, U, rooms);
    }
    WriteList(doc, objekt, klic::Useky.Name(), useky);
    WriteList(doc, objekt, klic::Mistnosti.Name(), rooms);
}

// Groups the section's distance rows by their Typ into variants. Each row gets its own section,
// each variant lists its distances, and the section lists the variants.
void tImport::Distances(tDataFile& doc, const QString& name, const QString& U)
{
    QStringList variants;
    std::vector<std::pair<QString, QStringList>> perVariant;
    for (qsizetype i = 0; i < Odstupy.Count(); ++i) {
        if (Odstupy.Pol(u"objekt"_s, i) != name || Odstupy.Pol(u"usek"_s, i).trimmed() != U)
            continue;
        const QString variant = Odstupy.Pol(u"Typ"_s, i).trimmed();
        const QString variantSection = Format(u"%s\\%s\\%s", {u"\\Varinata odstupu"_s, U, variant});
        auto it = std::find_if(perVariant.begin(), perVariant.end(), [&](const auto& v) {
            return v.first.compare(variant, Qt::CaseInsensitive) == 0;
        });
        if (it == perVariant.end()) {
            variants.append(variant);
            perVariant.emplace_back(variant, QStringList());
            // emplace_back may move the vector's storage, which makes the old iterator invalid.
            it = perVariant.end() - 1;
        }
        QStringList& distances = it->second;
        QString base = Odstupy.Pol(u"Pozn"_s, i).trimmed();
        if (base.isEmpty())
            base = u"odstup"_s;
        QString distance = base;
        // Names must be unique within the variant: three rows without a Pozn text become "odstup",
        // "odstup 1" and "odstup 2".
        for (int n = 1; ContainsName(distances, distance); ++n)
            distance = Format(u"%s %d", {base, n});
        distances.append(distance);
        const QString section = Format(u"%s\\%s\\%s\\%s", {u"\\Odstup"_s, U, variant, distance});
        Odstupy.WriteToSection(doc, section, i);
        // Read back from the section just written, so it has passed through the map. The variant
        // keeps the value of its last row.
        doc.WriteString(variantSection, klic::OdstupPro.Name(), wsString,
                        doc.ReadString(section, klic::OdstupPro.Name(), QString()));
        WriteList(doc, variantSection, klic::Odstupy.Name(), distances);
    }
    WriteList(doc, u"\\Úsek\\"_s + U, klic::Odstupy.Name(), variants);
}

// A row of Cesty describes one segment (cis2) of one route (cis1) in a variant (typc). Variants
// list routes and routes list segments, both under the same key, while the segment's own data go
// into a section below the route.
void tImport::Routes(tDataFile& doc, const QString& name, const QString& U)
{
    const QString scratch = u"TEMP"_s;
    QStringList variants;
    for (qsizetype i = 0; i < Cesty.Count(); ++i) {
        if (Cesty.Pol(u"objekt"_s, i) != name || Cesty.Pol(u"usek"_s, i).trimmed() != U)
            continue;
        const QString variant = Cesty.Pol(u"typc"_s, i).trimmed();
        const int route = StrToInt(Cesty.Pol(u"cis1"_s, i).trimmed());
        const int segment = StrToInt(Cesty.Pol(u"cis2"_s, i).trimmed());
        const QString variantSection = Format(u"%s\\%s\\%s", {u"\\Varianta cesty"_s, U, variant});
        AddOnce(variants, variant);

        // The route's name depends on the mapped TypCesty, so the row is converted in a scratch
        // section first. Emptying it keeps keys of an earlier row out.
        doc.DeleteSection(scratch);
        Cesty.WriteToSection(doc, scratch, i);
        const int typ = doc.ReadInteger(scratch, klic::TypCesty.Name(), 0);
        // With type 1, route 2 and segment 3 become a route of their own, "cesta 2 - úsek 3"; with
        // another type, or for segment 1, the name is "cesta 2".
        const QString routeName = typ == 1 && segment > 1 ? Format(u"cesta %d - úsek %d", {route, segment})
                                                          : Format(u"cesta %d", {route});
        const QString routeSection = Format(u"%s\\%s\\%s\\%s", {u"\\Cesta"_s, U, variant, routeName});
        // The route's row replaces the previous row of the same route; its segments stay.
        QStringList segments = FromCommaText(doc.ReadCommaString(routeSection, klic::Cesty.Name(), QString()));
        // The segment list lives in this very section, so it is read above before the deletion and
        // written back below.
        doc.DeleteSection(routeSection);
        doc.RenameSection(scratch, routeSection);

        QStringList routes = FromCommaText(doc.ReadCommaString(variantSection, klic::Cesty.Name(), QString()));
        // A row that only adds a segment to a known route leaves the variant's list and type
        // alone.
        if (!ContainsName(routes, routeName)) {
            routes.append(routeName);
            WriteList(doc, variantSection, klic::Cesty.Name(), routes);
            doc.WriteString(variantSection, klic::TypCesty.Name(), wsString,
                            doc.ReadString(routeSection, klic::TypCesty.Name(), QString()));
        }
        const QString segmentName = Format(u"úsek %d", {segment});
        AddOnce(segments, segmentName);
        WriteList(doc, routeSection, klic::Cesty.Name(), segments);

        const QString segmentSection =
            Format(u"%s\\%s\\%s\\%s\\%s", {u"\\Úsek cesty"_s, U, variant, routeName, segmentName});
        for (const char16_t* key : {u"UnikPo", u"SklonSchodu", u"DelkaCesty", u"SirkaCesty"}) {
            const QString k = QString::fromUtf16(key);
            // Keys the row did not supply are skipped, so the segment gets no empty values.
            if (doc.DataType(routeSection, k) != dtNone)
                doc.WriteString(segmentSection, k, wsString, doc.ReadString(routeSection, k, QString()));
        }
        // The older version counted the width in units of 0,55 m.
        double width = 0;
        // A width of 2 becomes 2 * 0.55 = 1.1. The route's section keeps the unconverted number,
        // and a width that is not a number stays as copied.
        if (TryStrToFloat(doc.ReadString(segmentSection, klic::SirkaCesty.Name(), QString()).trimmed(), width))
            doc.WriteFloat(segmentSection, klic::SirkaCesty.Name(), width * 0.55);
    }
    WriteList(doc, u"\\Úsek\\"_s + U, klic::Cesty.Name(), variants);
}

void tImport::Rooms(tDataFile& doc, const QString& name, const QString& U, QStringList& objectRooms)
{
    QStringList rooms;
    for (qsizetype i = 0; i < Mistnosti.Count(); ++i) {
        if (Mistnosti.Pol(u"objekt"_s, i) != name || Mistnosti.Pol(u"usek"_s, i).trimmed() != U)
            continue;
        const QString R = Mistnosti.Pol(u"mistnost"_s, i).trimmed();
        // A room's section is named by the room alone, without its section U, so a name already
        // used anywhere in the object would overwrite the earlier room.
        if (R.isEmpty() || ContainsName(objectRooms, R))
            continue;
        objectRooms.append(R);
        rooms.append(R);
        const QString section = u"\\Místnost\\"_s + R;
        Mistnosti.WriteToSection(doc, section, i);
        doc.WriteString(section, klic::Norma.Name(), wsString, Norma);

        QStringList types;
        QStringList openings;
        for (qsizetype j = 0; j < Otvory.Count(); ++j) {
            if (Otvory.Pol(u"objekt"_s, j) != name || Otvory.Pol(u"usek"_s, j).trimmed() != U
                || Otvory.Pol(u"mistnost"_s, j).trimmed() != R)
                continue;
            QString T = Otvory.Pol(u"typ"_s, j).trimmed();
            if (T.isEmpty())
                continue;
            // A repeated type gets dots until it is unique in the room: "okno", "okno.", "okno..".
            while (ContainsName(types, T))
                T += u'.';
            types.append(T);
            // The opening is converted in a temporary section just to apply the map. RowLines must
            // read it before the deletion; the room then stores the opening as one text in its
            // list.
            const QString scratch = u"\\Otvor\\"_s + R + u'\\' + T;
            Otvory.WriteToSection(doc, scratch, j);
            const QStringList row = RowLines(doc, scratch);
            doc.DeleteSection(scratch);
            openings.append(tOtvor::Import(row).AsString());
        }
        WriteList(doc, section, klic::Otvory.Name(), openings);
    }
    // The section's list is sorted by name, while objectRooms keeps the order in which the rooms
    // were found.
    std::sort(rooms.begin(), rooms.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    WriteList(doc, u"\\Úsek\\"_s + U, klic::Mistnosti.Name(), rooms);
}

// Execute blocks until the exporter ends, so stopping depends on the timer, which must be running
// beforehand. It asks stop() every 50 ms while events are processed; an empty stop means the run
// cannot be ended this way.
int RunImportExporter(const QString& program, const QStringList& arguments, const std::function<bool()>& stop)
{
    TAppExec exec;
    exec.ExeName = program;
    exec.ExeParams = arguments;
    exec.WindowState = TWindowState::wsMinimized;
    exec.ChangeDir = false;
    exec.Wait = true;
    exec.WaitType = TWaitType::wtExitCode;
    // The runner keeps the events going while it waits: the stop request is looked at meanwhile.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (stop && stop())
            exec.Terminate();
    });
    poll.start();
    exec.Execute();
    // No exit code, as after a stop, is reported as -1, which the caller can tell from success.
    return exec.ExitCode().value_or(-1);
}

// "C:/x/App.exe" gives "C:/x/AppExp": the last suffix and its dot are cut and no extension is put
// back. A name without a suffix just gets "Exp" added.
QString ImportExporterFileName(const QString& programFile)
{
    const QFileInfo info(programFile);
    const QString suffix = info.suffix();
    QString base = programFile;
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    return base + u"Exp"_s;
}

} // namespace kx
