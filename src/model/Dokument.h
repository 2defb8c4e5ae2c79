#pragma once

#include "model/Seznam.h"
#include "model/Useky.h"
#include "model/Vypocet.h"

#include <QList>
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

    // Reads a .KXC file; raises EFileError with a Czech message.
    static std::unique_ptr<tDokument> Open(const QString& fileName);

    tDataFile& Data() const { return *fData; }
    tMistnosti& Mistnosti() const { return *fMistnosti; }
    tUseky& Useky() const { return *fUseky; }
    QList<tPol*> Budovy() const;
    // The editor of a family: 2 for the ČSN 73 0802 family, 4 for ČSN 73 0804.
    IVypocet& Editor(int mainNorma) const;

    // Calculates every compartment (its rooms with it) and every room outside compartments;
    // calculation errors stay with their objects. Returns the number of objects in error.
    int Prepocitej();
    // Writes every object and list into the document.
    void Zapis();
    void SaveToFile(const QString& fileName);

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
    std::unique_ptr<tPol> NewObject(const QString& name, const QString& id, bool usek);

    std::unique_ptr<tDataFile> fData;
    std::unique_ptr<tEditor> fEditor02;
    std::unique_ptr<tEditor> fEditor04;
    std::vector<std::unique_ptr<tBudova>> fBudovy;
    std::unique_ptr<tMistnosti> fMistnosti;
    std::unique_ptr<tUseky> fUseky;
};

} // namespace kx
