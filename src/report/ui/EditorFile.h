#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kx {

class RichDocument;
class RichStyleTable;

// The formats of the template editor's open command.
enum EditorFormat : int { efNative = 0, efRtf = 1, efText = 4, efCustom = 5 };

// The format a file name maps to: the native extension or one of the filter's patterns, ".rtf",
// ".txt" and ".pas"; every other extension is the custom format, which no handler reads.
EditorFormat EditorFileFormat(const QString& fileName, const QString& mainFilter);
// The patterns of a filter "Title|*.a;*.b" as a file-dialog filter "Title (*.a *.b)".
QString EditorDialogFilter(const QString& filter);
// A name of up to 40 characters, else drive, "\...", the end of the folder and the file name.
QString MinimizeFileName(const QString& fileName);
// The icon of a tab: 0 new, 1 native, 2 RTF, 3 formats 2 and 3, else 0; 4 more when modified.
int EditorTabImage(int format, bool hasFile, bool modified);

// One entry of the recent list: "%d\t%s" of the format and the full name.
struct RecentFile
{
    int format = efNative;
    QString fileName;
    bool operator==(const RecentFile&) const = default;
};
QList<RecentFile> ParseRecentFiles(const QString& text);
QString RecentFilesText(const QList<RecentFile>& files);
// Puts the file at the top, each name once (without regard to case), at most `limit` entries.
void AddRecentFile(QList<RecentFile>& files, const RecentFile& file, int limit = 10);

// The registry key of a template's style set: the styles key and the file name without folder
// and extension.
QString StyleSetKey(const QString& fileName);
void WriteStyleSet(const QString& fileName, const RichStyleTable& styles);
// False, and the styles unchanged, when none is stored or it does not read.
bool ReadStyleSet(const QString& fileName, RichStyleTable& styles);
// A document's styles with a style set taken over: the set's styles in place of the document's
// of the same numbers (the text in them takes their look), the document's further ones kept.
RichStyleTable TakeStyleSet(const RichStyleTable& own, const RichStyleTable& set);

// A document's bytes in a format, and a document from them; raises kx::Exception for a format
// that has no writer or reader here.
QByteArray DocumentBytes(const RichDocument& doc, int format);
void LoadDocumentBytes(RichDocument& doc, const QByteArray& bytes, int format);

} // namespace kx
