#pragma once

#include "core/app/Exceptions.h"
#include "core/text/EditNValue.h"
#include "core/text/NumberFormat.h"
#include "model/base/Klic.h"
#include "model/base/WindowInterfaces.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>

namespace kx {

class DataKey;
struct KeyRef;
class DataSection;
class tDataFile;
class tTisk;
class tPrintObjects;

// --- Globals of the model ---

// Default tab width of print objects.
inline constexpr std::uint8_t MainTab = 6;
// The "missing" default of float keys read for printing: NoneDouble, shared with the numeric
// field (core/text/EditNValue.h).

// Print options (key "Tisky" of "\Objekt\").
enum : int {
    poRiziko = 1,
    poCesty = 2,
    poOdstupy = 4,
    poVstupy = 8,
    poMistnosti = 16,
    poTab12 = 32,
    poLongTab12 = 64,
    poObjekt = 128,
    poVetrani = 256,
};

// Section of the document-wide keys and of the desktop state.
inline constexpr char16_t cObjektSection[] = u"\\Objekt\\";
inline constexpr char16_t cDesktopSection[] = u"\\Desktop\\";
// The document version this program reads and writes ("\Desktop\" key "Verze").
inline constexpr int cVerzeDokumentu = 5;

// Section prefixes of the object kinds, spelled as the documents store them.
inline constexpr char16_t idUsek[] = u"\\Úsek";
inline constexpr char16_t idMistnost[] = u"\\Místnost";
inline constexpr char16_t idBudova[] = u"\\Budova";
inline constexpr char16_t idVarOdstupu[] = u"\\Varinata odstupu";
inline constexpr char16_t idVarCesty[] = u"\\Varianta cesty";
inline constexpr char16_t idVarVetrani[] = u"\\Varianty větrani";
inline constexpr char16_t idCesta[] = u"\\Cesta";
inline constexpr char16_t idUsekCesty[] = u"\\Úsek cesty";
inline constexpr char16_t idOdstup[] = u"\\Odstup";
inline constexpr char16_t idVetrani[] = u"\\Větrání";
inline constexpr char16_t idPlochaKU[] = u"\\Plocha kouř.úseku";
// All of them, for recognising object sections in outside text.
const QStringList& ObjectKindIds();

// A calculation error: silent like every abort, it carries the text that the calculating object
// stores as its error result.
class ECalcError : public EAbort
{
public:
    explicit ECalcError(QString message) : fMessage(std::move(message)) {}
    const QString& message() const noexcept { return fMessage; }

private:
    QString fMessage;
};

// The yes/no text of a boolean under a format: the parts of "yes|no", a "%s" pattern filled with
// "ano" or "ne", else "ano"/"ne".
QString YesNoText(bool value, const QString& aFormat);

// The document's version as its objects read it: 0 when missing during a conversion, the current
// version otherwise; a negative one counts as the current version.
int VerzeDokumentu(tDataFile& data);

// True for "{...}" texts that convert to a GUID.
bool isGUID(const QString& text);
// A new GUID in braces form.
QString NewGUID();
// GUIDs compare as the rest of the system compares them: without case, braces as stored.
bool SameGUID(const QString& a, const QString& b);

class tPol;

// An item of an object list: the visible text and the object it holds (none only while a new
// item is being named).
struct tPolItem
{
    QString text;
    tPol* object = nullptr;
};

// The entries of a stored object list that hold no object (damaged ones, or a room that another
// compartment holds): kept apart from the members, each before the member it preceded when read,
// so that the list is written back as it was while counts, calculations and prints see members only.
class tStrayEntries
{
public:
    struct Entry
    {
        int before = 0; // the index of the member it precedes; the member count for the end
        QString text;
    };

    // Entries stay in list order: one added before an earlier member goes in front of later ones.
    void Add(int before, const QString& text);
    void Clear() { fEntries.clear(); }
    bool IsEmpty() const { return fEntries.isEmpty(); }
    const QList<Entry>& Entries() const { return fEntries; }
    // The member of that index left the list: the entries behind it keep their neighbours.
    void MemberRemoved(int index);
    // The members with the entries in their places (as items without an object): the stored order.
    QList<tPolItem> Merged(const QList<tPolItem>& members) const;

private:
    QList<Entry> fEntries;
};

// Comma text of the items: an item's object contributes its GUID, other items their text; the
// stray entries go back in their places.
QString ItemsAsCommaText(const QList<tPolItem>& items, const tStrayEntries& stray = {});
// Per item the object's GUID or the item text, with the item's object kept.
QList<tPolItem> GUIDlist(const QList<tPolItem>* items);

// The base of every calculation object of a document. Its inputs and results are keys of its own
// section of the document; the object caches its identity and its error texts. Kinds override the
// virtual operations; the published properties of a kind (Q_PROPERTY) are its state flags.
class tPol : public QObject
{
    Q_OBJECT

public:
    // iName is a name or a GUID text. Construction stores the fields; Init (run by Make) then
    // builds the section and reads the identity through the kind's own operations.
    tPol(const QString& iName, const QString& iID, tDataFile* iData, const tPrintObjects* iPrintObjects,
         std::initializer_list<IEditorPanel*> iCtrl);
    // CreateFrom: a bare object without document or section.
    tPol();
    ~tPol() override;

    template <typename T, typename... Args>
    static std::unique_ptr<T> Make(Args&&... args)
    {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        p->Init();
        return p;
    }
    void Init();

    // --- Identity ---
    const QString& GUID() { return ReadGUID(); }
    const QString& ReadGUID();
    void SetGUID(const QString& g) { fGUID = g; }
    int GetVerze();
    int MainNorma() const;
    int NormaKontrukce() const;

    // --- Typed access to the own section ---
    QString ReadStr(const QString& iLine, const QString& aFormat = QString());
    double ReadFloat(const QString& key);
    int ReadInteger(const QString& key);
    bool ReadBool(const QString& key);
    void WriteStr(const QString& key, const QString& value, bool CommaSeparate = false);
    void WriteFloat(const QString& key, double value);
    void WriteInteger(const QString& key, int value);
    void WriteBool(const QString& key, bool value);
    // The same through a key of the schema: a missing key reads as the schema's default.
    QString ReadStr(const tKlic& key);
    double ReadFloat(const tKlic& key) { return ReadFloatOr(key, &key); }
    int ReadInteger(const tKlic& key) { return ReadIntegerOr(key, key.ImplicInteger()); }
    bool ReadBool(const tKlic& key) { return ReadBoolOr(key, key.ImplicBool()); }
    void WriteStr(const tKlic& key, const QString& value, bool CommaSeparate = false)
    {
        WriteStrAs(key, value, CommaSeparate);
    }
    void WriteFloat(const tKlic& key, double value) { WriteFloatAs(key, value); }
    void WriteInteger(const tKlic& key, int value) { WriteIntegerAs(key, value); }
    void WriteBool(const tKlic& key, bool value) { WriteBoolAs(key, value); }
    int DataType(const tKlic& key) { return DataType(key.Name()); }
    void DeleteValue(const tKlic& key) { DeleteValue(key.Name()); }
    void WriteResult(const QString& name, int value);
    void WriteResult(const QString& name, double value);
    void WriteResult(const QString& name, const QString& value);
    void WriteResult(const QString& name, bool value);
    void WriteResult(const QString& name, const char16_t* value) { WriteResult(name, QString::fromUtf16(value)); }
    // The same with keys hashed once (constants of the model).
    double ReadFloat(const DataKey& key);
    int ReadInteger(const DataKey& key);
    bool ReadBool(const DataKey& key);
    void WriteStr(const DataKey& key, const QString& value, bool CommaSeparate = false);
    void WriteFloat(const DataKey& key, double value);
    void WriteInteger(const DataKey& key, int value);
    void WriteBool(const DataKey& key, bool value);
    int DataType(const QString& key);
    void DeleteValue(const QString& key);

    // --- Errors ---
    const QString& ErrorStr() const noexcept { return fErrorStr; }
    void SetErrorStr(const QString& s);
    void Warning(const QString& s) { WarningStr = s; }
    // Raises the calculation error when V lies outside Min..Max (or equals Min = Max).
    void OverRozsah(double V, double Min, double Max, const QString& name);
    static QString ErrorStrToPrint(const QString& text);

    // Writes the results of a result line and gives the line (see the result-line printer); no
    // line while the long result is made for its results only.
    QString FormatVys(const QString& FormatStr, const QList<FormatArg>& Args);
    // The variable list offered to templates: one "name.type=N" line per value, CR LF after each.
    QString NamesList();

    // --- Printing helpers ---
    int PrintOption();
    static QString FormatPrint(const QString& iPopis, const QString& iValue, const QString& iRozmer);
    static void CreatePrintTable(const tPrintObjects& PO, tTisk& Prn);

    // --- The overridable operations ---
    virtual void SetVerze(int V);
    [[noreturn]] virtual void Error(const QString& Msg);
    virtual void ErrorEx(const QString& Msg) { ErrorStrEx = Msg; }
    // Drops the object's results; a kind's own adds to that (Vypocet relies on the drop).
    virtual void VymazVysledky() { DeleteResults(); }
    QString Section() const { return fSection; }
    virtual void AddToStrings(QStringList& S) { CopyTo(S); }
    virtual void Read();
    virtual void PrevedVerzi(int oldVer, int NewVer);
    virtual void Write();
    virtual void MakeNew();
    virtual void Delete();
    virtual void Rename(const QString& iName) { Name = iName.trimmed(); }
    virtual void Show() { Active = true; }
    virtual void Hide() { Active = false; }
    virtual void CopyTo(QStringList& S);
    virtual void Work(bool Save);
    virtual void WorkEx(bool Save);
    virtual void Vypocet();
    virtual void SaveVypocet() {}
    virtual void Recalc() { Vypocet(); }
    virtual QString GetResult();
    virtual QString GetLongResult() { return GetResult(); }
    virtual void WriteVypocet();
    virtual bool OkVypocet() { return fErrorStr.isEmpty() && ErrorStrEx.isEmpty(); }
    virtual void ShortPrint(tTisk& Prn);
    virtual void BeginShortPrint(tTisk& Prn);
    virtual void EndShortprint(tTisk& Prn);
    virtual bool Printed(int I) { return (PrintOption() & I) != 0; }
    virtual void Print(tTisk& Prn);
    virtual void PrintEx(tTisk&) {}
    virtual void BeginPrint(tTisk& Prn);
    virtual void EndPrint(tTisk& Prn);
    virtual void PrintInput(tTisk& Prn);
    virtual void PrintOutput(tTisk& Prn);
    virtual void SetPrintTabs(tTisk&) {}
    virtual bool Tisknout() { return true; }
    virtual QString VisibleName() { return Name; }
    // Last fall-back of ReadStr.
    virtual QString ReadValue(const QString& iName, const QString& iFormat);

    // --- Fields ---
    // Set by the main thread to stop the calculation worker's loops, which poll it; cleared by
    // whoever starts or stopped the worker, never by the calculation itself.
    std::atomic<bool> StopVypocet{false};
    bool Active = false;
    QList<IEditorPanel*> Ctrl;
    tDataFile* Data = nullptr;
    QString WarningStr;
    QString ErrorStrEx;
    QString ID;
    QString Name;
    const tPrintObjects* PrintObjects = nullptr;
    int Norma = 0;

protected:
    // Runs at the end of Init, once the section and the identity are known: kinds make their
    // member lists here.
    virtual void Created() {}
    void SetSection(std::initializer_list<QStringView> parts);
    void DeleteResults();
    double ReadFloatOr(const QString& key, double missing);
    int ReadIntegerOr(const QString& key, int missing);
    bool ReadBoolOr(const QString& key, bool missing);
    // Through a key hashed before (a schema constant or a DataKey).
    // A missing value reads as the schema key's default (0 without one), parsed only then.
    double ReadFloatOr(const KeyRef& key, const tKlic* schema);
    int ReadIntegerOr(const KeyRef& key, int missing);
    bool ReadBoolOr(const KeyRef& key, bool missing);
    void WriteStrAs(const KeyRef& key, const QString& value, bool CommaSeparate);
    void WriteFloatAs(const KeyRef& key, double value);
    void WriteIntegerAs(const KeyRef& key, int value);
    void WriteBoolAs(const KeyRef& key, bool value);
    tDataFile& Doc() const;
    // The document's section of the object (made when missing), held between look-ups.
    DataSection& OwnSection();

    QString fSection;
    int fVerze = 0;
    QString fErrorStr;
    QString fGUID;

private:
    // ReadStr of a key without a unit request once its own value read as empty: the result of
    // that name, else the kind's ReadValue.
    QString ReadStrAfterValue(const QString& key);
    // The section OwnSection found, for that document, layout and section name.
    DataSection* fOwn = nullptr;
    const tDataFile* fOwnData = nullptr;
    std::uint64_t fOwnLayout = 0;
    QString fOwnName;
    // While the long result is made for its results only: result lines write their results
    // and give no text.
    bool fJenVysledky = false;
};

} // namespace kx
