#pragma once

// The file side of one open calculation document (.kxc), owned by its window; no widgets.
//
//   DocumentFile doc;
//   OpenResult r = doc.Open(fileName, options);  // lock, twin offer (options.askRestore), read
//   r.readOnlyReason                             // Czech text for the message box, empty when writable
//   doc.Read(reader);                            // the body of ReadData: version 5 read, or 0-4 converted
//   doc.Data()                                   // the tDataFile the window and its lists work on
//   doc.Decide(automatic)                        // what Save does: SaveAs dialog, twin, or the file
//   doc.SaveToFile(name, automatic)              // after the window's WriteData; manual errors throw
//   doc.Close()                                  // removes the twin (when ours) and releases the lock
//
// The lock is an flock() on the document's inode, held from Open to Close: a second DocumentFile
// in this process and a second program both fail to take it and open read-only. A save writes a
// temporary file beside the document, locks it, renames it over the document and only then lets
// the old inode go, so the lock never lapses.

#include "core/datafile/DataFile.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace kx {

// The document version this program writes.
inline constexpr int cDocumentVersion = 5;
// Extension of the auto-save twin beside the document.
inline constexpr char16_t cAutoSaveExtension[] = u".~kxc";

// `AutoSaveFileName`: the name with its extension replaced by ".~kxc".
QString AutoSaveFileName(const QString& fileName);

struct OpenOptions
{
    // The document for a file that does not exist yet (the main window's NewFileFromFile).
    QString newFileSource;
    // History folder of the copies (the main window's HistoryDir; empty: "__historie" beside).
    QString historyDir;
    // The main window's DefaultFileName: a manual save of it writes the file, not Save As.
    QString defaultFileName;
    // Asked only when the twin exists and the lock is ours; true restores the document from it.
    std::function<bool()> askRestore;
};

struct OpenResult
{
    bool locked = false;      // the lock on the file is ours
    bool readOnly = false;    // no save may write the document under its name
    QString readOnlyReason;   // why, in Czech, for the message the window shows
    bool isNew = false;       // the file does not exist: Data() is the new-document content
    bool restored = false;    // the document was replaced by its twin
    int storedVersion = 0;    // "\Desktop\" "verze" as read (0 when missing)
};

// What the window does while its document is read (the steps of ReadData that bind controls and
// lists). The defaults do nothing, so a reader without a window overrides what it has.
class IDocumentReader
{
public:
    virtual ~IDocumentReader() = default;
    virtual void ReadDesktop() {}                      // WorkDesktop (read)
    virtual void ReadObjekt() {}                       // WorkObjekt (read)
    virtual void ReadLists() {}                        // room list, then compartment list
    virtual void SetFirstBuildingType(int /*type*/) {} // "TypObjektuStavby" of the first building
    virtual void ReadInfoStavba() {}                   // controls of tsInfoStavba from "\Objekt\"
    virtual void ReadCommonBuilding() {}               // controls of sbCommon from "\Objekt\"
    virtual void ConvertLists(int /*from*/, int /*to*/) {} // one version step of both lists
    // Name and height of every rich-text editor of the window aligned to the top.
    virtual QList<QPair<QString, int>> TopEditorHeights() { return {}; }
    virtual void ReadSections(bool /*all*/) {}         // the template's sections
    // Status hint ("Převádím na novou verzi souboru...").
    virtual void Hint(const QString& /*text*/) {}
};

class DocumentFile
{
public:
    enum class SaveAction {
        SaveAs,    // manual save of a file that does not exist: the window runs Save As
        WriteTwin, // automatic: the document goes to AutoSaveFileName
        WriteFile, // manual: history copy, then the file
    };
    enum class SaveOutcome {
        Skipped,      // a protocol name, or an automatic save of a read-only document
        TwinWritten,
        FileWritten,  // written, with one history copy of the previous file when there was one
        Unchanged,    // manual save whose content equals the file: nothing written, no copy
    };

    DocumentFile();
    ~DocumentFile();
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    // Takes the lock, offers the twin, reads the document. Raises EFileError (Czech) when the
    // file cannot be read or the restore fails; a lock that cannot be had is not an error but a
    // read-only document with its reason.
    OpenResult Open(const QString& fileName, const OpenOptions& options);
    // Reads the document into the window through the reader: version 5 as it is, 0 to 4
    // converted to 5, a newer one read as it is and left unchanged (it is read-only).
    void Read(IDocumentReader& reader);
    // `PrevedVerzi` of the window: the document steps of converting from old to new version.
    void PrevedVerzi(IDocumentReader& reader, int oldVersion, int newVersion);

    tDataFile& Data() const { return *fData; }
    const QString& FileName() const { return fFileName; }
    bool ReadOnly() const { return !fReadOnlyReason.isEmpty(); }
    const QString& ReadOnlyReason() const { return fReadOnlyReason; }
    // What reading found damaged (Czech, for the message), empty for a whole document. A damaged
    // document is read-only: only a name the user chose (Save As) takes a save of it.
    const QString& Damage() const { return fDamage; }
    bool Locked() const;
    // `inConvert`: true while an older document is converted.
    bool InConvert() const { return fInConvert; }

    // `Save` (automatic): which way the save of FileName goes.
    SaveAction Decide(bool automatic) const;
    // `SaveToFile` (name, automatic), after the window's WriteData. Automatic: the twin of the
    // name, never an error. Manual: the history copy of the file, then the file atomically; a
    // manual save removes the twin. A different name is Save As: the document is bound to it
    // (and locked) only when it is written, and the twin of the previous name goes. Raises
    // EFileError (Czech) on a manual failure; the file on disk is then the previous one.
    // chosenName: the name comes from the user's Save As, which may also name a damaged
    // document's own file.
    SaveOutcome SaveToFile(const QString& fileName, bool automatic, bool chosenName = false);

    // Removes the twin (only when the lock was ours) and releases the lock.
    void Close();

private:
    struct Lock;
    void ReadFile(const QString& source, bool check);
    void NoteDamage();
    void RestoreFromTwin();
    void WriteTwin(const QString& fileName);
    SaveOutcome WriteFile(const QString& fileName);

    QString fFileName;
    OpenOptions fOptions;
    std::unique_ptr<tDataFile> fData;
    std::unique_ptr<Lock> fLock;
    QString fReadOnlyReason;
    QString fDamage;
    bool fLockedElsewhere = false; // the lock is another window's: its twin is not ours
    bool fNewerVersion = false;
    bool fInConvert = false;
    int fStoredVersion = 0;
};

} // namespace kx
