#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kx {

// The control that a placeholder key of a name mask names: "ed" followed by the key's ASCII
// letters and digits, diacritics dropped ("PODLAŽÍ" -> "edPODLAZI", "ČÍSLO2" -> "edCISLO2").
QString JmenoCasti(QStringView key);

// A part's value by its control name (case ignored); nothing for a name no part has.
using tHodnotaCasti = std::function<std::optional<QString>(const QString& control)>;

// The name composed from a mask of placeholders such as "{TYP} {PODLAŽÍ}.{ČÍSLO:2}": each
// placeholder (and each later one of the same text, case ignored) takes its part's value, padded
// on the left with zeros to the width after a colon; a second number ("...2") of 0 is empty; an
// unknown key gives "?ed<KEY>?". Inserted values are never scanned; a "{" with no "}" after it
// ends the scan and stays as typed. The result is trimmed.
QString SlozJmeno(const QString& maska, const tHodnotaCasti& hodnota);

// The edit that a user makes of the first name of a paste, carried over to the names that follow.
class TCopyFlag
{
public:
    bool Active = false;
    QString Puvodni;  // the first proposed name of the paste
    QString Zmeneny;  // what the user made of it
    QString Navic;    // what the user appended beyond the length of Puvodni

    void StartCopy() { Active = true; }
    void StopCopy();
    // The remembered edit applied to a proposed name: characters that still equal Puvodni where
    // Zmeneny differs take Zmeneny's, and Navic is appended.
    QString Oprav(const QString& name) const;
    // The name the dialog proposes for a proposal while a copy is active (the first proposal of
    // a paste is remembered as Puvodni); the proposal itself without a copy.
    QString Navrh(const QString& proposal);
    // The confirmed name: the first one of a paste defines the edit.
    void Potvrzeno(const QString& name);
};

// --- New variants ---

// The proposed name of a variant of a kind: the kind's text, or "<text> (varianta n)" with the
// smallest n from 2 up that no existing name has (case ignored).
QString NazevVarianty(const QString& kind, const QStringList& existing);
// The kind offered first: the one after the kind named by the last existing variant (-1 when that
// is the last offered kind), otherwise the first.
int PredvolenyTyp(const QStringList& offered, const QStringList& existing);
// The name after a room was picked: with a text ending in a comma, or with Ctrl or Shift held,
// the text (without its trailing commas), ", " and the room (the text alone when it already holds
// the room); otherwise the room's name.
QString PridejMistnost(const QString& text, const QString& room, bool pridat);
// Whether a name may be given to a new variant: not empty and not taken (case ignored).
bool VolnyNazev(const QString& name, const QStringList& existing);

} // namespace kx
