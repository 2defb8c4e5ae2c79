/*
 * Decides which format an editor file has, turns documents into bytes and back in that format, and
 * supplies the window with dialog filters, shortened names, tab images and the recent list. The
 * format number links these jobs: the file's extension yields it, loading and saving switch on it,
 * and a recent entry keeps it beside the name. Style sets travel separately through the user
 * registry, packed in an otherwise empty document. The functions hold no state between calls;
 * unsupported formats end in an Exception.
 */
#include "report/ui/EditorFile.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "core/settings/MyIni.h"
#include "core/text/Cp1250.h"
#include "platform/Registry.h"
#include "report/RtfReader.h"
#include "report/RtfWriter.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cStylesKey = QString::fromUtf16(MyRootKey) + u"Kalorix\\Program\\Styles\\"_s;
const QString cStyleValue = u"StyleSet"_s;

// The extensions of a filter's patterns, lower case, without the dot.
QStringList filterExtensions(const QString& filter)
{
    // Titles and patterns alternate, so patterns sit at the odd indices. "Docs|*.abc;*.x.def"
    // gives "abc" and "def", and a pattern without a dot gives nothing.
    QStringList out;
    const QStringList parts = filter.split(u'|');
    for (int i = 1; i < parts.size(); i += 2)
        for (const QString& p : parts[i].split(u';', Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            const qsizetype dot = t.lastIndexOf(u'.');
            if (dot >= 0 && dot + 1 < t.size())
                out << t.mid(dot + 1).toLower();
        }
    return out;
}

} // namespace

EditorFormat EditorFileFormat(const QString& fileName, const QString& mainFilter)
{
    // The host's filter is tested before the fixed extensions, so a filter that lists "rtf" makes
    // such files native.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == u"rvf"_s || (!ext.isEmpty() && filterExtensions(mainFilter).contains(ext)))
        return efNative;
    if (ext == u"rtf"_s)
        return efRtf;
    if (ext == u"txt"_s || ext == u"pas"_s)
        return efText;
    return efCustom;
}

QString EditorDialogFilter(const QString& filter)
{
    // "Text (*.txt)|*.txt;*.pas" becomes "Text (*.txt *.pas)", the form Qt's file dialogs take. A
    // last title without patterns is dropped.
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // A title that already names its patterns keeps only the title part.
        QString title = parts[i];
        title.remove(QRegularExpression(u"\\s*\\([^)]*\\)\\s*$"_s));
        out << u"%1 (%2)"_s.arg(title, patterns);
    }
    return out.join(u";;"_s);
}

QString MinimizeFileName(const QString& fileName)
{
    if (fileName.size() <= 40)
        return fileName;
    const QChar sep = fileName.contains(u'\\') ? u'\\' : u'/';
    QString drive;
    if (fileName.size() >= 2 && fileName[1] == u':' && fileName[0].isLetter())
        drive = fileName.left(2);
    const qsizetype slash = fileName.lastIndexOf(sep);
    const QString name = fileName.mid(slash + 1);
    QString folder = slash > 0 ? fileName.mid(drive.size(), slash - drive.size()) : QString();
    // The file name is never cut, only the folder is. A 2-character drive and a 10-character name
    // leave the last 25 characters of the folder, and a very long name leaves none.
    const qsizetype keep = std::max<qsizetype>(0, 37 - drive.size() - name.size());
    return drive + sep + u"..."_s + folder.right(keep) + sep + name;
}

int EditorTabImage(int format, bool hasFile, bool modified)
{
    int image = 0;
    if (hasFile) {
        if (format == efNative)
            image = 1;
        else if (format == efRtf)
            image = 2;
        else if (format == 2 || format == 3)
            image = 3;
    }
    // A modified document uses the same image four places on: RTF is 2, or 6 when modified.
    // Without a file the format is ignored, giving 0 or 4.
    return image + (modified ? 4 : 0);
}

QList<RecentFile> ParseRecentFiles(const QString& text)
{
    QList<RecentFile> out;
    for (const QString& line : text.split(QRegularExpression(u"\r\n|\n|\r"_s), Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        const int format = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        // Skips lines with no tab, no valid number before it or no name after it, so one damaged
        // line doesn't lose the rest.
        if (!ok || tab + 1 >= line.size())
            continue;
        out.append({format, line.mid(tab + 1)});
    }
    return out;
}

QString RecentFilesText(const QList<RecentFile>& files)
{
    QStringList lines;
    for (const RecentFile& f : files)
        lines << u"%1\t%2"_s.arg(f.format).arg(f.fileName);
    return lines.join(u"\r\n"_s);
}

void AddRecentFile(QList<RecentFile>& files, const RecentFile& file, int limit)
{
    // The new entry replaces one differing only in case. `file` must not refer into `files`, as it
    // is still read after this removal.
    files.removeIf([&](const RecentFile& f) { return f.fileName.compare(file.fileName, Qt::CaseInsensitive) == 0; });
    files.prepend(file);
    while (files.size() > limit)
        files.removeLast();
}

QString StyleSetKey(const QString& fileName)
{
    // Folder and last suffix are dropped: "a/offer.v2.rvf" and "b/offer.v2.rvf" share the set
    // "offer.v2".
    return cStylesKey + QFileInfo(fileName).completeBaseName();
}

void WriteStyleSet(const QString& fileName, const RichStyleTable& styles)
{
    RichDocument carrier;
    carrier.setStyles(styles);
    UserRegistry().setValue(StyleSetKey(fileName), cStyleValue, carrier.save());
}

bool ReadStyleSet(const QString& fileName, RichStyleTable& styles)
{
    const auto value = UserRegistry().value(StyleSetKey(fileName), cStyleValue);
    const QByteArray* bytes = value ? std::get_if<QByteArray>(&*value) : nullptr;
    if (!bytes || bytes->isEmpty())
        return false;
    try {
        RichDocument carrier;
        carrier.load(*bytes);
        // Assigned only after a successful load, so `styles` is unchanged whenever false is
        // returned.
        styles = carrier.styles();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

RichStyleTable TakeStyleSet(const RichStyleTable& own, const RichStyleTable& set)
{
    RichStyleTable out = set;
    // Keeps the document's style numbers valid: with 5 styles in the set and 7 of its own, 0 to 4
    // come from the set and 5 and 6 stay.
    for (int i = set.textCount(); i < own.textCount(); ++i)
        out.addText(own.text(i));
    for (int i = set.paraCount(); i < own.paraCount(); ++i)
        out.addPara(own.para(i));
    return out;
}

QByteArray DocumentBytes(const RichDocument& doc, int format)
{
    switch (format) {
    case efNative:
        return doc.save();
    case efRtf:
        return RtfDocument(doc);
    case efText:
        return doc.document()->toPlainText().toUtf8();
    default:
        throw Exception(u"Tento formát souboru nelze uložit."_s);
    }
}

void LoadDocumentBytes(RichDocument& doc, const QByteArray& bytes, int format)
{
    switch (format) {
    case efNative:
        doc.load(bytes);
        return;
    case efText: {
        // UTF-8 when the bytes are valid UTF-8 (or carry its mark), else the system's code page.
        QString text;
        auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoding runs on this conversion to QString, so hasError() means something only
        // afterwards.
        text = decoder(bytes);
        if (decoder.hasError())
            text = DecodeAnsiText(bytes);
        text.replace(u"\r\n"_s, u"\n"_s);
        doc.clear();
        QTextCursor c(doc.document());
        const QStringList lines = text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            // The cleared document already has one paragraph, so a new one is started only between
            // lines.
            if (i > 0)
                c.insertBlock(doc.blockFormat(0));
            doc.insertText(c, lines[i], 0);
        }
        // The insertions above mark the document as modified, which a freshly loaded file must not
        // be.
        doc.document()->setModified(false);
        return;
    }
    case efRtf:
        LoadRtf(doc, bytes);
        return;
    default:
        throw Exception(u"Formát souboru není podporován."_s);
    }
}

} // namespace kx
