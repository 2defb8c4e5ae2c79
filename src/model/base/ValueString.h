#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kx {

// The fields of a room-record value string ("Osoby", "PnAn", "ObsahProQ45"): each field up to the
// next "\", the count-th field the whole rest of the text. Fewer fields come back when the text
// holds fewer separators (older versions); an empty text gives no fields.
QStringList SplitValue(const QString& value, int count);
QString JoinValue(const QStringList& fields);

// The text before the first "\" (the whole text when there is none): how a list shows an entry.
QString ValueName(const QString& value);

// A name as it may be stored: a "\" would shift every later field, so it becomes "/".
QString StorableName(const QString& name);

// Number fields. Empty text gives false without touching v; a text that does not convert gives
// false as well. Blanks and thousands separators (as the edits may show them) are ignored.
bool ReadFloatField(const QString& text, double& v);
bool ReadIntField(const QString& text, int& v);

// Reads the fields of one value string in order, each on its own; a field that holds text which
// does not convert keeps the caller's default and its number (1-based) is added to bad.
class FieldReader
{
public:
    FieldReader(const QStringList& fields, QList<int>& bad) : fFields(fields), fBad(bad) {}

    QString Text(int n) const { return fFields.value(n - 1); }
    void Float(int n, double& v);
    void Int(int n, int& v);
    // A small whole number in 0..max.
    void Choice(int n, int& v, int max);

private:
    const QStringList& fFields;
    QList<int>& fBad;
};

} // namespace kx
