#pragma once

#include "core/text/NumberFormat.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QObject;

namespace kx {

class RichDocument;
class RichStyleTable;

// What the template editor and generator share with the calculation window that supplies the
// data: the definition records of the template marker language and the data-source interfaces.

enum tTypeSection { tsStatic, tsRepeat, tsTable, tsFile, tsText };
enum tTypeVariable { tvValue, tvDescription, tvShortDescription, tvDimension };
enum tTypeValue { tvNone, tvFloat, tvInteger, tvString, tvFormText, tvStream, tvFile, tvObsah };

// Marker language.
extern const std::array<QString, 5> cStartSection; // indexed by tTypeSection
extern const std::array<QString, 5> cEndSection;
extern const QString cVariable;                    // "‹%s›"
extern const std::array<QString, 13> cNames;       // storage keys of the indexed properties
extern const QString cTypeS, cTypeV, cSirka, cTextS, cTextV;
extern const QString cFormat, cFormEx, cPopis, cPodm, cHlav, cPata, cFile, cCMerge, cRMerge,
    cPodmRec, cNewPage, cOwnerDef, cObsahDef;
inline constexpr QChar cNameSeparator = u'\t';
inline constexpr QChar cSeparator = QChar(0x00BB);
extern const QString cEnd; // "-END-"
// "{UVOD}": the intro page in the user's text store and the template editor's style set of it.
extern const QString cUvod;
inline constexpr int cRunMergeNone = 0;
inline constexpr int cRunMergeRec = 1;
inline constexpr int cRunMergeAll = 2;

// One section or variable of a template: a name and key=value lines. Keys compare without
// regard to case; writing a key replaces its line, writing an empty value removes it.
class tDefine
{
public:
    tDefine() = default;
    explicit tDefine(const QString& iDefine);

    const QString& Name() const noexcept { return fName; }
    void SetName(const QString& name) { fName = name; }
    const QStringList& Lines() const noexcept { return fLines; }
    QStringList& Lines() noexcept { return fLines; }

    bool HasKey(const QString& key) const { return indexOfKey(key) >= 0; }
    QString Value(const QString& key) const;
    void SetValue(const QString& key, const QString& value);

    int AsInteger(const QString& iName, int aDefault) const;
    QString AsString(const QString& iName, const QString& aDefault) const;
    int GetValueI(const QString& iName) const { return AsInteger(iName, -1); }
    void SetValueI(const QString& iName, int value);

    // Indexed properties over cNames.
    QString GetString(int index) const { return Value(cNames.at(index)); }
    void SetString(int index, const QString& value) { SetValue(cNames.at(index), value); }
    int GetInteger(int index) const { return AsInteger(cNames.at(index), 0); }
    void SetInteger(int index, int value) { SetValueI(cNames.at(index), value); }
    bool GetBoolean(int index) const { return GetInteger(index) == 1; }
    void SetBoolean(int index, bool value) { SetValue(cNames.at(index), value ? QStringLiteral("1") : QStringLiteral("0")); }

    QString Podminka() const { return GetString(0); }
    void SetPodminka(const QString& v) { SetString(0, v); }
    QString Popis() const { return GetString(1); }
    void SetPopis(const QString& v) { SetString(1, v); }
    QString OutFormat() const { return GetString(2); }
    void SetOutFormat(const QString& v) { SetString(2, v); }
    QString FullFileName() const { return GetString(3); }
    void SetFullFileName(const QString& v) { SetString(3, v); }
    bool FormatEx() const { return GetBoolean(4); }
    void SetFormatEx(bool v) { SetBoolean(4, v); }
    int VyskaHlaviky() const { return GetInteger(5); }
    void SetVyskaHlaviky(int v) { SetInteger(5, v); }
    int VyskaPaticky() const { return GetInteger(6); }
    void SetVyskaPaticky(int v) { SetInteger(6, v); }
    int RunCMerge() const { return GetInteger(7); }
    void SetRunCMerge(int v) { SetInteger(7, v); }
    int RunRMerge() const { return GetInteger(8); }
    void SetRunRMerge(int v) { SetInteger(8, v); }
    QString PodminkaRec() const { return GetString(9); }
    void SetPodminkaRec(const QString& v) { SetString(9, v); }
    bool NewPageBefore() const { return GetBoolean(10); }
    void SetNewPageBefore(bool v) { SetBoolean(10, v); }
    QString OwnerDef() const { return GetString(11); }
    void SetOwnerDef(const QString& v) { SetString(11, v); }
    QString ObsahDef() const { return GetString(12); }
    void SetObsahDef(const QString& v) { SetString(12, v); }

    tTypeSection TypeSection() const;
    void SetTypeSection(tTypeSection value) { SetValueI(cTypeS, int(value)); }
    tTypeValue TypeValue() const;
    void SetTypeValue(tTypeValue value) { SetValueI(cTypeV, int(value)); }
    int Sirka() const { return AsInteger(cSirka, 0); }
    void SetSirka(int value) { SetValueI(cSirka, value); }

    // The lines, each followed by CR LF.
    QString Text() const;
    void SetText(const QString& lines);
    // Name, TAB, lines.
    QString AsText() const;
    QString ToString() const { return AsText(); }
    void SetDefine(const QString& iDefine);

    static QString GetName(const QString& iDefine);
    static QString GetDefine(const QString& iDefine);
    static QString GetDefine(const QString& iName, const QString& iDefine);

    // The marker of the variable, its name shortened to the display width.
    QString VarName() const;

private:
    int indexOfKey(const QString& key) const;

    QString fName;
    QStringList fLines;
};

// Definitions sorted by name (without regard to case), each name once; owns its definitions.
class tDefineList
{
public:
    int Count() const noexcept { return int(fItems.size()); }
    // Raises kx::Exception when the name is already in the list; nothing is added then.
    int Add(const QString& aDefine);
    void Clear() { fItems.clear(); }
    void Delete(int i);
    int IndexOf(const QString& name) const;

    QString Define(int i) const { return fItems.at(std::size_t(i))->Text(); }
    void SetDefine(int i, const QString& lines) { fItems.at(std::size_t(i))->SetText(lines); }
    QString DefName(int i) const { return fItems.at(std::size_t(i))->Name(); }
    tDefine* StringList(int i) const { return fItems.at(std::size_t(i)).get(); }

    QString DefineByName(const QString& aName) const;
    tDefine* StringListByName(const QString& aName) const;

private:
    // Index where the name is or would be.
    int lowerBound(const QString& name) const;

    std::vector<std::unique_ptr<tDefine>> fItems;
};

// The value of one variable passed from a data source to the generator. A cleared record is
// all empty and zero.
struct tVarRecord
{
    QString NameVar;
    tTypeValue TypVal = tvNone;
    QString FormatV;
    bool ToText = false;
    bool FormatEx = false;
    QString asString;
    double asFloat = 0;
    int asInteger = 0;
    QString asFileName;
    QByteArray asStream; // a rich-text or other stream value
};

class tDataSection;

// A generated table cell to format: the data section may give it a background.
struct tTableCellRef
{
    int row = 0;
    int column = 0;
    QColor background; // invalid: none
};

// A generated item to format: the data section may change its text and its text style (a style
// it derives goes into the output's style table).
struct tItemRef
{
    QString text;
    int styleNo = 0;
    RichStyleTable* styles = nullptr;
};

// The template editor.
class IEditor
{
public:
    virtual ~IEditor() = default;
    virtual bool UpdateEditor() = 0;
    virtual bool EditTemplate(const QString& iFileName) = 0;
    virtual bool OpenTemplate(const QString& iFileName) = 0;
    virtual bool OpenFile() = 0;
    virtual bool GetSectionsList(tDefineList& list) = 0;
    virtual bool GetVariablesList(tDefineList& list) = 0;
    // Places the definition editor into a window container; returns the editor's window.
    virtual QObject* DockDefineEditor(QObject* aControl) = 0;
    virtual void DefineEditorHided() = 0;
    virtual void DoGenerate(RichDocument& rv, tDataSection* ds, int iPosun, bool loadConfig) = 0;
    virtual tVarRecord GetVariable(const QString& aName, const QString& aDefine) = 0;
    // The section's content in the native rich-text format.
    virtual QByteArray GetSection(const tDefine& define) = 0;
    virtual bool CopySection(const tDefine& define) = 0;
    virtual bool GetTemplateProperty(QStringList& prop) = 0;
};

// One open data section of a calculation window.
class tDataSection
{
public:
    virtual ~tDataSection() = default;
    virtual void Open() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Last() = 0;
    virtual void Prev() = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual bool active() const = 0;
    virtual bool print() = 0;
    virtual void Close() = 0;
    virtual int RecCount() const = 0;
    virtual int RecNo() const = 0;
    virtual tDataSection* Owner() const = 0;
    virtual QString Name() const = 0;
    virtual const tDefine& Define() const = 0;
    virtual tTypeSection TypeS() const = 0;
    virtual bool TableLocked() const = 0;
    virtual void LockTable() = 0;
    virtual void UnlockTable() = 0;
    virtual tVarRecord GetVariable(const QString& aName, const QString& aDefine) = 0;
    virtual bool PrintSection(const QString& aDefine) = 0;
    virtual bool BreakMergeRaw() = 0;
    virtual void FormatCell(tTableCellRef& cell) = 0;
    virtual void FormatItem(tItemRef& item) = 0;
    virtual QString GetVariableList() = 0;
};

// The calculation window as the generator's data source.
class IDataSource
{
public:
    virtual ~IDataSource() = default;
    virtual bool AddVariable(QString& aDefine, QString& aText, const QString& owner) = 0;
    virtual bool EditVariable(QString& aDefine, QString& aText, const QString& owner) = 0;
    virtual bool AddIncludeFile(QString& aDefine, QString& aText, const QString& owner) = 0;
    virtual QString GetIncludeFileName(const QString& aDefine) = 0;
    virtual bool EditSection(QString& aDefine, QString& aHint, const QString& owner) = 0;
    virtual bool AddSection(QString& aDefine, QString& aHint, const QString& owner) = 0;
    virtual tTypeSection GetSectionType(const QString& aDefine) = 0;
    // The section opened inside owner; the caller owns it.
    virtual std::unique_ptr<tDataSection> OpenSection(const QString& aDefine, tDataSection* owner) = 0;
    virtual void OpenTemplate(const QString& iFileName) = 0;
    virtual void SaveTemplate(const QString& iFileName) = 0;
    virtual void CloseTemplate() = 0;
    virtual void ShowDefineEditor() = 0;
    virtual void HideDefineEditor() = 0;
    virtual void Log(const QString& iText) = 0;
    virtual void Log(const QString& iText, const QList<FormatArg>& data) = 0;
    // The host's options for the editor (name=value lines) are added to the list.
    virtual void SetOptions(QStringList& options) = 0;
    virtual void ShowPreview() = 0;
    // Content to insert for a definition, in the native rich-text format.
    virtual QByteArray GetInsertStream(const QString& aDef, RichDocument& rve) = 0;
    virtual bool FillDataProperty(RichDocument& rv, const QString& iFileName) = 0;
    virtual bool OkDataProperty(const RichDocument& rv) = 0;
    virtual bool UpdateStyle(RichDocument& rv) = 0;
};

} // namespace kx
