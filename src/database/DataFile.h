#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The sectioned script store of the library (unit Vendral.DataFile): named sections of lines with
// typed key access, an options block, edit stamps, filtered saving and a backup on save. Distinct
// from the calculation document kx::tDataFile.
namespace kx::vendral {

// Mode bits.
inline constexpr int dmBackup = 0x01;      // back the file up before overwriting it
inline constexpr int dmText = 0x02;        // saved as plain text, else packed
inline constexpr int dmTempFile = 0x04;    // packing goes through "<file>.tmp"
inline constexpr int dmBlankLines = 0x08;  // empty lines are kept when reading
inline constexpr int dmSorted = 0x10;      // sections and their lines kept sorted
inline constexpr int dmAutoSign = 0x20;    // changes write edit stamps
inline constexpr int dmKeySign = 0x40;     // with dmAutoSign: every written key gets its own stamp

// "DATA" read as a 32-bit value stored low byte first.
inline constexpr std::uint32_t PackedFileID = 0x41544144;

// One edit stamp: packed file date-time, user and computer; Edited as "d.m.yyyy, h:nn" on request.
struct tSignRec
{
    std::int32_t TimeStamp = 0;
    QString Editor;
    QString EditPC;
    QString Edited;
};

class tDataFile
{
public:
    explicit tDataFile(int mode = 0);
    virtual ~tDataFile();
    tDataFile(const tDataFile&) = delete;
    tDataFile& operator=(const tDataFile&) = delete;

    static std::unique_ptr<tDataFile> CreateFrom(const QStringList& lines, int mode);
    static std::unique_ptr<tDataFile> CreateFromText(const QString& text, int mode);
    static std::unique_ptr<tDataFile> CreateFromCommaText(const QString& text, int mode);
    static std::unique_ptr<tDataFile> CreateFromStream(const QByteArray& stream, int mode);
    // Raises EFileError "Neznámý formát souboru %s." for a file in neither form.
    static std::unique_ptr<tDataFile> CreateFromFile(const QString& fileName, int mode);

    // Readers into an existing store (what the Create… functions use).
    void ReadLines(const QStringList& lines);
    virtual void ReadStream(const QByteArray& stream);
    virtual void ReadFile(const QString& fileName);

    virtual std::uint32_t PackID() const { return PackedFileID; }
    virtual QString OptionsID() const { return QStringLiteral("OpTiOnS fOr FiLe"); }
    // Called with a section's lines before the section is freed.
    virtual void FreeData(QStringList& section) { (void)section; }

    int Mode() const noexcept { return fMode; }
    bool Change() const noexcept { return fChange; }
    void SetChange(bool change) { fChange = change; }
    QString MyFileName;
    bool ReadOnly = false;

    // The section list.
    int Count() const noexcept { return int(fSections.size()); }
    QString Name(int index) const;
    QStringList* GetSection(int index);
    const QStringList* GetSection(int index) const;
    int IndexOfSection(const QString& name) const;  // without regard to case; -1 when none
    // Creates the section when missing. Leading "[" and trailing "]" are stripped from the name.
    QStringList& FindSection(const QString& name);
    // For callers that changed a section's lines directly.
    void SectionChanged(const QString& name);
    void DeleteSection(const QString& name);
    void RenameSection(const QString& oldName, const QString& newName);
    void CopySection(const QString& source, const QString& target);
    void DeleteAll() { Clear(); }
    void DeleteBlank();
    virtual void Clear();
    void SortAll();
    // The first section from start on that holds the whole line, a key of that name, or a key
    // with that value (without regard to case); -1 when none.
    int FindSectionOfLine(const QString& line, int start = 0) const;
    int FindSectionOfName(const QString& name, int start = 0) const;
    int FindSectionOfValue(const QString& value, int start = 0) const;

    // Keys. A read never creates a missing section.
    virtual void WriteString(const QString& section, const QString& name, const QString& value);
    virtual void WriteInteger(const QString& section, const QString& name, int value);
    virtual void WriteBool(const QString& section, const QString& name, bool value);
    virtual void WriteFloat(const QString& section, const QString& name, double value);
    virtual void WriteEscString(const QString& section, const QString& name, const QString& value);
    virtual QString ReadString(const QString& section, const QString& name, const QString& def) const;
    // A stored text that is not a number raises EConvertError.
    virtual int ReadInteger(const QString& section, const QString& name, int def) const;
    virtual std::int64_t ReadInt64(const QString& section, const QString& name, std::int64_t def) const;
    virtual bool ReadBool(const QString& section, const QString& name, bool def) const;
    // Raises "Chyba při převodu čísla! (%s.%s)" for a value that is not a number.
    virtual double ReadFloat(const QString& section, const QString& name, double def) const;
    virtual QString ReadCommaString(const QString& section, const QString& name, const QString& def) const;
    virtual QString ReadEscString(const QString& section, const QString& name, const QString& def) const;
    int IncValue(const QString& section, const QString& name, int add);
    void DeleteValue(const QString& section, const QString& line);

    // The options block.
    QString Option(const QString& name) const;
    void SetOption(const QString& name, const QString& value);
    const QStringList& Options() const noexcept { return fOptions; }
    void WOInteger(int name, int value);
    void WOString(int name, const QString& value);
    void WOBool(int name, bool value);
    int ROInteger(int name) const;  // -1 when missing or not a number
    QString ROString(int name) const;
    bool ROBool(int name) const;    // true only for "1"

    // Comments and stamps.
    virtual bool isComment(const QString& line) const;
    void ClearComentsInSection(const QString& section);
    void ClearAllComent();
    QString GetSign(const QString& section, const QString& key = QString()) const;
    tSignRec GetSignRec(const QString& section, const QString& key, bool expand) const;
    void AutoSignOn() { fMode |= dmAutoSign; }
    void AutoSignOff() { fMode &= ~dmAutoSign; }
    bool AutoSign() const noexcept { return (fMode & dmAutoSign) != 0; }
    // The stamp text of now: packed date-time, tab, user, tab, computer.
    static QString NewStamp();

    // Saving.
    std::function<void()> OnChange;
    std::function<bool(const QString& section)> SaveFilter;
    std::function<bool(const QString& line)> SaveLineFilter;
    std::function<QString(const QString& line)> ChangeLine;
    virtual void SaveTo(QStringList& lines);
    QString SaveToText();
    virtual QByteArray SaveToStream();
    // Empty name: MyFileName. Written beside the target and renamed over it.
    virtual void SaveToFile(const QString& fileName = QString());
    void SaveToFileEx(const QString& fileName, int mode);
    void Save();
    void MakeBackup(const QString& fileName = QString());
    void Assign(const tDataFile& source);
    void CopyFrom(const tDataFile& source);

private:
    struct Section
    {
        QString name;
        QStringList lines;
    };

    void Changed(int section);
    int KeyLine(const QStringList& lines, const QString& name) const;
    QString KeyValue(const QStringList& lines, const QString& name, bool* found) const;
    void SetKey(QStringList& lines, const QString& name, const QString& value, bool sorted);
    int InsertSection(const QString& name);
    QByteArray Pack(const QByteArray& text, const QString& fileName) const;
    QByteArray Unpack(const QByteArray& packed, const QString& fileName) const;

    int fMode;
    QStringList fOptions;
    std::vector<std::unique_ptr<Section>> fSections;
    mutable int fIndex = -1;
    bool fChange = false;
    int fSignOff = 0;  // stamping suspended (nested)
};

} // namespace kx::vendral
