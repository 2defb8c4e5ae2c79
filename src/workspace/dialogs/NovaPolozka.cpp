/*
 * Builds the names proposed for new items and variants. SlozJmeno fills a mask with values from a
 * callback, which it asks by the control names that JmenoCasti makes. TCopyFlag keeps state across
 * a paste: after StartCopy, Navrh remembers the first proposal, Potvrzeno records what became of
 * it, and later Navrh calls repeat that change until StopCopy. The variant functions work only on
 * the lists and texts they are given.
 */
#include "workspace/dialogs/NovaPolozka.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString JmenoCasti(QStringView key)
{
    QString reduced = u"ed"_s;
    // Decomposition splits "Ž" into "Z" and a combining mark; the mark lies outside ASCII and is
    // dropped, so the plain letter remains.
    for (QChar c : key.toString().normalized(QString::NormalizationForm_D))
        if (c.unicode() < 128 && c.isLetterOrNumber())
            reduced += c;
    return reduced;
}

QString SlozJmeno(const QString& maska, const tHodnotaCasti& hodnota)
{
    QString result;
    QHash<QString, QString> done;  // placeholder, case folded -> its value
    qsizetype at = 0;
    while (at < maska.size()) {
        const qsizetype open = maska.indexOf(u'{', at);
        const qsizetype close = open < 0 ? -1 : maska.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        result += maska.mid(at, open - at);
        const QString placeholder = maska.mid(open, close - open + 1);
        const QString folded = placeholder.toCaseFolded();
        if (auto it = done.constFind(folded); it != done.cend()) {
            result += *it;
        } else {
            const QString key = placeholder.mid(1, placeholder.size() - 2);
            const qsizetype colon = key.indexOf(u':');
            const QString control = JmenoCasti(colon < 0 ? QStringView(key) : QStringView(key).left(colon));
            // Text that is not a number converts to 0, which means no padding; with width 2 the
            // value "7" becomes "07".
            const int width = colon < 0 ? 0 : key.mid(colon + 1).trimmed().toInt();
            const std::optional<QString> found = hodnota ? hodnota(control) : std::nullopt;
            QString value;
            if (!found) {
                value = u'?' + control + u'?';
            } else {
                value = *found;
                // An unset second number drops out.
                if (control.endsWith(u'2') && value == u"0")
                    value.clear();
                if (width > 0)
                    value = value.rightJustified(width, u'0');
            }
            done.insert(folded, value);
            result += value;
        }
        at = close + 1;
    }
    result += maska.mid(at);
    return result.trimmed();
}

// StartCopy only sets Active, so a Puvodni left behind here would make the next paste repeat the
// old edit.
void TCopyFlag::StopCopy()
{
    Active = false;
    Puvodni.clear();
    Zmeneny.clear();
    Navic.clear();
}

QString TCopyFlag::Oprav(const QString& name) const
{
    QString result = name;
    // Only positions present in all three strings are compared. With Puvodni "1.01" and Zmeneny
    // "2.01", the name "1.02" becomes "2.02".
    const qsizetype n = std::min({result.size(), Puvodni.size(), Zmeneny.size()});
    for (qsizetype i = 0; i < n; ++i)
        if (result[i] == Puvodni[i] && Puvodni[i] != Zmeneny[i])
            result[i] = Zmeneny[i];
    return result + Navic;
}

QString TCopyFlag::Navrh(const QString& proposal)
{
    if (!Active)
        return proposal;
    // Until Potvrzeno has recorded a name, Zmeneny and Navic are empty and Oprav gives the
    // proposal back unchanged.
    if (!Puvodni.isEmpty())
        return Oprav(proposal);
    Puvodni = proposal;
    return proposal;
}

void TCopyFlag::Potvrzeno(const QString& name)
{
    if (!Active || !Zmeneny.isEmpty())
        return;
    Zmeneny = name;
    if (name.size() > Puvodni.size())
        Navic = name.mid(Puvodni.size());
}

QString NazevVarianty(const QString& kind, const QStringList& existing)
{
    if (VolnyNazev(kind, existing))
        return kind;
    for (int n = 2;; ++n) {
        // Both arguments go in with one call, so a "%2" inside the kind's own text is not
        // replaced.
        const QString name = u"%1 (varianta %2)"_s.arg(kind, QString::number(n));
        if (VolnyNazev(name, existing))
            return name;
    }
}

int PredvolenyTyp(const QStringList& offered, const QStringList& existing)
{
    if (offered.isEmpty())
        return -1;
    if (!existing.isEmpty()) {
        // With A, B and C offered, a last variant B gives 2 and C gives -1; a name that is not
        // offered, such as "B (varianta 2)", falls through to 0.
        for (qsizetype i = 0; i < offered.size(); ++i)
            if (offered[i].compare(existing.last(), Qt::CaseInsensitive) == 0)
                return i + 1 < offered.size() ? static_cast<int>(i + 1) : -1;
    }
    return 0;
}

QString PridejMistnost(const QString& text, const QString& room, bool pridat)
{
    if (!pridat && !text.endsWith(u','))
        return room;
    if (text.contains(room))
        return text;
    QString base = text;
    // The text "A,," and the room "B" give "A, B".
    while (base.endsWith(u','))
        base.chop(1);
    return u"%1, %2"_s.arg(base, room);
}

bool VolnyNazev(const QString& name, const QStringList& existing)
{
    return !name.isEmpty() && !existing.contains(name, Qt::CaseInsensitive);
}

} // namespace kx
