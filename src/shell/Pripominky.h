#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kx {

// One remark: a title and its name=value lines ("Obsah", "Datum", "Hotovo", "KdyHotovo",
// "ActiveControl"). Names compare without regard to case; an empty value removes its line.
struct tPripominka
{
    QString Title;
    QStringList Lines;

    QString Value(QStringView name) const;
    void SetValue(const QString& name, const QString& value);
    bool Resolved() const { return Title.startsWith(Bullet); }

    static constexpr QChar Bullet = u'\u2022';
};

// The text of a note as stored under "Obsah": every line quoted, so that the stored value always
// begins with a double quote and reads back line for line whatever the lines hold.
QString ObsahToValue(const QStringList& lines);
// The lines of a stored "Obsah". A value that does not begin with a double quote (written by an
// older version) is one line.
QStringList ObsahFromValue(const QString& value);

// The notes of the notebook: entry 0 is the new note "(Nová poznámka)", the notes follow.
class tPripominky
{
public:
    tPripominky();

    static inline const QString NewTitle = QStringLiteral("(Nová poznámka)");

    QList<tPripominka> Notes;

    // Notes from store lines: "[title]" and the note's lines below it. With Replace all notes are
    // replaced (and every note read is kept, titles repeated or empty too); without it the notes
    // are merged: a title present already (also with the bullet in front) is passed over, a
    // resolved note goes to the end, any other right after entry 0.
    void ReadFromStrings(const QStringList& List, bool Replace);
    void ReadFrom(const QStringList& List) { ReadFromStrings(List, true); }
    // Every note after entry 0, its title line "[title]" followed by its lines.
    QStringList WriteTo() const;

    // What the window hands over when a note is saved.
    struct Edit
    {
        QString Title;
        QStringList Obsah;
        bool Hotovo = false;
        QString KdyHotovo;
        QString ActiveControl;
    };
    // Saves the edit into note `index` (0: a new note inserted at 1) and gives the index the note
    // has afterwards (a resolved note gets the bullet and moves to the end).
    int Save(int index, const Edit& edit, const QString& version, const QDateTime& now);

    // "k verzi %s, %s" and "vyřešila verze %s, %s" with the version and the time.
    static QString DatumText(const QString& version, const QDateTime& now);
    static QString KdyHotovoText(const QString& version, const QDateTime& now);

private:
    bool HasTitle(const QString& title) const;
};

// The notes file: its lines in the program's ANSI code page (an UTF-8 file with a byte-order
// mark is read too, and written when a text needs it). Raise EFileError with a Czech message.
QStringList ReadNotesFile(const QString& fileName);
void WriteNotesFile(const QString& fileName, const QStringList& lines);

} // namespace kx
