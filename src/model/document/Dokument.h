#pragma once

#include "model/base/ModelContext.h"
#include "model/base/Seznam.h"
#include "model/base/WindowInterfaces.h"
#include "model/common/Useky.h"

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kx {

class tBudova;
class tDataFile;

// A calculation document without windows: its buildings, rooms and compartments made through
// the same factories as in the program, so that a whole document can be calculated and written
// back headless (developer tool, tests, benchmarks). Each family of standards has its editor
// (ČSN 73 0802 family and ČSN 73 0804 family); the objects reach the document through it.
class tDokument : public IUsekyWindow, public IListOwner
{
public:
    // The classes of one family of standards.
    struct tRodina
    {
        std::function<std::unique_ptr<tPol>(const QString& name, IVypocet* editor, tDataFile* data)> NewUsek;
        std::function<std::unique_ptr<tPol>(const QString& name, IVypocet* editor, tDataFile* data)> NewMistnost;
    };
    // The family of a main standard (2 or 4).
    static tRodina Rodina(int mainNorma);

    explicit tDokument(std::unique_ptr<tDataFile> data);
    ~tDokument() override;
    tDokument(const tDokument&) = delete;
    tDokument& operator=(const tDokument&) = delete;

    // Reads a .KXC file; raises EFileError with a Czech message when the file is missing, cannot
    // be read, holds no section of a calculation document or is of a version this program does
    // not know (a window opens such a file read-only; without one it is refused).
    static std::unique_ptr<tDokument> Open(const QString& fileName);
    // The message for a stored document version other than 0 to the current one (newer, negative,
    // not an integer); empty when the version can be read.
    static QString ChybaVerze(tDataFile& data);
    // The checks of a file's bytes that the headless document and the window share: raises
    // EFileError when the bytes hold no section of a calculation document, and adds to the
    // document's findings (its context's Poskozeni) a last section cut off, a section header
    // with a control character and a section name twice. The lists add theirs as they read.
    static void ZkontrolujSoubor(const QString& fileName, QByteArrayView bytes, tDataFile& data);

    tDataFile& Data() const { return *fData; }
    // The document's own flags and options (conversion, print mode); set the conversion flags on
    // the data before the document is made, since making it reads the lists.
    tModelContext& Context() const { return ModelContext(*fData); }
    tMistnosti& Mistnosti() const { return *fMistnosti; }
    tUseky& Useky() const { return *fUseky; }
    QList<tPol*> Budovy() const;
    // The editor of a family: 2 for the ČSN 73 0802 family, 4 for ČSN 73 0804.
    IVypocet& Editor(int mainNorma) const;

    // The construction is set to several building objects ("\Objekt\" key "TypVypoctu" 1).
    bool VicObjektu() const;
    // Fills the buildings' lists with their compartments and the compartments' rooms.
    void UpdateBudovy();

    // The outcome of one compartment's calculation, in list order.
    struct tVysledek
    {
        QString name;
        bool ok = false;
        QString text;
    };
    // Calculates every compartment (its rooms, route and distance variants with it) and every room
    // outside compartments; calculation errors stay with their objects and their result keys.
    // Returns the number of objects in error or not complying.
    int Prepocitej();
    // The compartments' outcomes of the last Prepocitej.
    const QList<tVysledek>& Vysledky() const { return fVysledky; }
    // Writes the model into the document: the lists and their current objects.
    void Zapis();
    // Writes the model and saves the document atomically (a temporary file renamed over the target).
    // A damaged document is not saved (EFileError): its damage would be written back as complete;
    // a window asks first.
    void SaveToFile(const QString& fileName);
    // What reading found damaged (cut-off file, list entries naming no object, duplicate sections,
    // unknown standard codes, a room of two compartments), one finding a line, by name.
    const QStringList& Poskozeni() const { return Context().Poskozeni; }
    bool Poskozeny() const { return !Poskozeni().isEmpty(); }
    // The model changed the document while reading it (a room that was not found was dropped).
    bool Modified() const { return fModified; }

    // Messages the objects raised (rooms not found and the like), in order.
    QStringList Zpravy;

    // --- IUsekyWindow ---
    bool CopyMistnosti() const override { return true; }
    void StartCopy() override {}
    void StopCopy() override {}
    void CopyMaterial(const QString&, const QString&) override {}
    void CopyUzavery(const QString&, const QString&) override {}
    void UpdateNazvyUseku(bool) override {}
    bool ApendMistnost(tPol&) override { return false; }

    // --- IListOwner: headless, names are taken as proposed ---
    bool NovaPolozka(const QString&, const QString&, QString&, bool, bool&) override { return true; }
    bool Confirm(const QString&, const QString&) override { return true; }
    QString OpravName(const QString& name) override { return name; }

private:
    class tEditor;
    static void VyberAktualni(tSeznam& list);
    std::unique_ptr<tPol> NewObject(const QString& name, const QString& id, bool usek);
    void NajdiPoskozeni();
    static void NajdiPoskozeniSekci(tDataFile& data, QStringList& damage);
    static void NajdiUseknuti(const QString& fileName, QByteArrayView bytes, tDataFile& data);

    std::unique_ptr<tDataFile> fData;
    std::unique_ptr<tEditor> fEditor02;
    std::unique_ptr<tEditor> fEditor04;
    std::vector<std::unique_ptr<tBudova>> fBudovy;
    std::unique_ptr<tMistnosti> fMistnosti;
    std::unique_ptr<tUseky> fUseky;
    bool fModified = false;
    // Compartments whose standard code the program does not know: never calculated.
    QSet<QString> fNeznamaNorma; // folded GUIDs
    QString fChybaVerze;
    QList<tVysledek> fVysledky;
};

} // namespace kx
