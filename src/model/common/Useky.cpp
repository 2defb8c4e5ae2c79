/*
 * Maintains the lists of rooms and compartments: finding a compartment by GUID or shown text,
 * switching the shown names, and pasting copied items. Pasting a compartment is the involved part.
 * The text is checked first, then its room sections are cut out and pasted into the room list, the
 * compartment's own list is rewritten to the new room GUIDs, and last the compartment itself is
 * pasted. The two lists cooperate through NePriraditMistnost, which keeps the room list from
 * assigning such rooms to a compartment by itself. A failure on the way removes the rooms already
 * pasted.
 */
#include "model/common/Useky.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/datafile/SectionLines.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "model/base/PasteText.h"
#include "model/common/Usek.h"

#include <algorithm>

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Compares the whole text before the first equals sign, so a key that merely begins with the same
// letters does not match.
bool IsKey(const QString& line, const QString& key)
{
    return line.section(u'=', 0, 0).compare(key, Qt::CaseInsensitive) == 0;
}

// Position of the first line of the key, -1 when none.
qsizetype FindKey(const QStringList& lines, const QString& key)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (IsKey(lines[i], key))
            return i;
    return -1;
}

} // namespace

// --- tMistnosti ---

tMistnosti::tMistnosti(IListOwner* iOwner, IUsekyWindow* iWindow, const QString& iSection, const QString& iName1,
                       const QString& iName2, tDataFile* iData, tNewPol iNewPol, IListBoxView* iJLB)
    : tSeznam1(iOwner, iSection, iName1, iName2, iData, std::move(iNewPol), iJLB), fWindow(iWindow)
{
}

QString tMistnosti::NadpisNewPol() const
{
    return u"Nová místnost"_s;
}

QString tMistnosti::PopisNewPol() const
{
    return u"Vložte název nové místnosti:"_s;
}

void tMistnosti::PastePol(const QStringList& S)
{
    tSeznam1::PastePol(S);
    // The base paste must come first, since AktPol is then taken as the pasted room. The flag is
    // set while tUseky::PastePol brings in rooms, which get their compartment through its
    // rewritten room list instead.
    if (!NePriraditMistnost && fWindow)
        if (tPol* room = AktPol())
            fWindow->ApendMistnost(*room);
}

// --- tUseky ---

tUseky::tUseky(IListOwner* iOwner, IUsekyWindow* iWindow, tMistnosti* iMistnosti, const QString& iSection,
               const QString& iName1, const QString& iName2, tDataFile* iData, tNewPol iNewPol, IListBoxView* iJLB)
    : tSeznam1(iOwner, iSection, iName1, iName2, iData, std::move(iNewPol), iJLB), fWindow(iWindow),
      fMistnosti(iMistnosti)
{
}

QString tUseky::NadpisNewPol() const
{
    return u"Nový požární úsek"_s;
}

QString tUseky::PopisNewPol() const
{
    return u"Vložte název nového požárního úseku:"_s;
}

void tUseky::Write()
{
    if (fWindow)
        fWindow->UpdateNazvyUseku(true);
    // The guard switches the names back even when the base Write throws; otherwise the window
    // would stay in its writing state.
    const auto restore = qScopeGuard([this] {
        if (fWindow)
            fWindow->UpdateNazvyUseku(false);
    });
    tSeznam1::Write();
}

void tUseky::ShowNames(bool plain)
{
    for (int i = 0; i < Count(); ++i)
        if (tPol* usek = rPol(i))
            SetItemText(i, plain ? usek->Name : usek->VisibleName());
}

tPol* tUseky::UsekByGUID(const QString& guid) const
{
    const int i = IndexOfGUID(guid);
    return i < 0 ? nullptr : rPol(i);
}

int tUseky::IndexOfGUID(const QString& guid) const
{
    return tSeznam1::IndexOfGUID(guid);
}

tPol* tUseky::UsekByName(const QString& text) const
{
    // Text with a tab is looked up solely by the GUID after it. An unknown GUID gives null even if
    // the name before the tab exists, so a stale reference is not redirected to a namesake.
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0)
        return UsekByGUID(text.mid(tab + 1));
    // Compares the text currently shown, so the outcome depends on which names ShowNames last put
    // in. Among equal texts the first one wins.
    for (int i = 0; i < Count(); ++i)
        if (Items()[i].text.compare(text, Qt::CaseInsensitive) == 0)
            return rPol(i);
    return nullptr;
}

int tUseky::MaxSPB(const QString& GUID1, const QString& GUID2) const
{
    // An empty or unknown GUID, or an item that is no tUsek, counts as level 0 and so cannot raise
    // the maximum: levels 0 and 3 give 3.
    const auto level = [this](const QString& guid) {
        const auto* usek = guid.isEmpty() ? nullptr : dynamic_cast<const tUsek*>(UsekByGUID(guid));
        return usek ? usek->StupenPozBezpecnostiProKonstrukce() : 0;
    };
    const int first = level(GUID1);
    return SameGUID(GUID1, GUID2) ? first : std::max(first, level(GUID2));
}

void tUseky::PastePol(const QStringList& S)
{
    // The whole text is checked before anything is pasted, rooms included.
    const tPasteText checked = ParsePaste(S);
    // Kept from the source text, because the pasted compartment may get another GUID and the
    // window's tables are copied from the old one to the new.
    const QString oldGUID = checked.OldGUID();
    QStringList lines = S;
    const bool withRooms = CopyMistnosti() && fMistnosti;
    const qsizetype firstHeader = [&] {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (JeSekce(lines[i]))
                return i;
        return qsizetype(-1);
    }();
    // The compartment's own room list is the "Místnosti" line of its section.
    qsizetype ownEnd = lines.size();
    // The search for the room list stops at the next section header, so a line with the same key
    // in a later section is neither read nor changed.
    for (qsizetype i = firstHeader + 1; i < lines.size(); ++i)
        if (JeSekce(lines[i])) {
            ownEnd = i;
            break;
        }
    qsizetype roomsLine = -1;
    for (qsizetype i = firstHeader + 1; i < ownEnd; ++i)
        if (IsKey(lines[i], u"Místnosti"_s)) {
            // A second list would be the one read once the first is removed or rewritten.
            if (roomsLine >= 0)
                KX_THROW(Exception, u"Vkládaný text není kopií objektů: seznam místností je v sekci \""_s +
                                        lines[firstHeader] + u"\" dvakrát"_s);
            roomsLine = i;
        }
    // When rooms are not copied, the list line is removed, or the pasted compartment would refer
    // to the rooms of its source.
    QStringList rooms;
    if (withRooms && roomsLine >= 0)
        rooms = FromCommaText(CommaString(lines[roomsLine].section(u'=', 1)));
    else if (roomsLine >= 0)
        lines.removeAt(roomsLine);
    // Every room the compartment lists comes along, or the pasted compartment would list a room
    // that the document does not have.
    for (const QString& room : rooms) {
        const QString guid = room.trimmed();
        if (guid.isEmpty())
            continue;
        const QString header = QString::fromUtf16(idMistnost) + u'\\';
        // A matching GUID is not enough: the section must also be a room by its name, or another
        // kind of object could stand in for the missing room.
        const bool copied = std::any_of(checked.sections.begin(), checked.sections.end(), [&](const tPastedSection& s) {
            return SameGUID(s.guid, guid) && s.name.startsWith(header, Qt::CaseInsensitive);
        });
        if (!copied)
            KX_THROW(Exception, Format(u"Nenašel jsem místnost \"%s\"", {guid}));
    }

    tPasteTransaction transaction(Data);
    inPastePol = true;
    NewName = GetNamePastePol(checked.FirstName());

    // Room blocks are cut out; with rooms each goes to the room list first.
    QList<tPol*> pastedRooms;
    // The room that was selected before the paste is selected again when the paste is undone.
    tPol* selectedRoom = fMistnosti ? fMistnosti->AktPol() : nullptr;
    // Rooms are found by pointer because each deletion shifts the indexes. Without a room list
    // pastedRooms stays empty, so the null fMistnosti is never dereferenced.
    auto undoRooms = [&] {
        for (tPol* room : pastedRooms) {
            for (int i = 0; i < fMistnosti->Count(); ++i)
                if (fMistnosti->rPol(i) == room) {
                    fMistnosti->wIndex(i);
                    fMistnosti->DeletePol();
                    break;
                }
        }
        if (pastedRooms.isEmpty())
            return;
        for (int i = 0; i < fMistnosti->Count(); ++i)
            if (fMistnosti->rPol(i) == selectedRoom && fMistnosti->rIndex() != i) {
                fMistnosti->wIndex(i);
                fMistnosti->ChangePol();
                break;
            }
    };
    if (fWindow)
        fWindow->StartCopy();
    try {
        // Runs on leaving the try block, so copying has ended both before undoRooms in the handler
        // and before the compartment itself is pasted.
        const auto stopCopy = qScopeGuard([this] {
            if (fWindow)
                fWindow->StopCopy();
        });
        // The loop header has no increment: once a block is cut out, the next section has moved to
        // position i and must be examined there.
        for (qsizetype i = firstHeader + 1; i < lines.size();) {
            if (!JeSekce(lines[i]) || !lines[i].contains(QString::fromUtf16(idMistnost), Qt::CaseInsensitive)) {
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            while (end < lines.size() && !JeSekce(lines[end]))
                ++end;
            const QStringList block = lines.mid(i, end - i);
            lines.remove(i, end - i);
            if (!withRooms)
                continue;
            const qsizetype g = FindKey(block, u"GUID"_s);
            const QString guid = g < 0 ? QString() : block[g].section(u'=', 1);
            qsizetype at = -1;
            for (qsizetype k = 0; k < rooms.size() && at < 0; ++k)
                if (!guid.isEmpty() && SameGUID(rooms[k].trimmed(), guid))
                    at = k;
            // Also rejects a room section that has no GUID or that the compartment's list does not
            // name; pasted anyway, it would belong to no compartment.
            if (at < 0)
                KX_THROW(Exception, Format(u"Nenašel jsem \"%s\"", {block.first()}));
            fMistnosti->NePriraditMistnost = true;
            {
                const auto assignAgain = qScopeGuard([this] { fMistnosti->NePriraditMistnost = false; });
                fMistnosti->PastePol(block);
            }
            // Recorded before the list is changed, so any later failure can remove this room too.
            tPol* room = fMistnosti->AktPol();
            pastedRooms.append(room);
            // The new GUID takes the place of the old one, which keeps the order of the rooms:
            // from A,B, pasting B as C leaves A,C.
            rooms[at] = room->ReadGUID();
        }
        // roomsLine is still valid, because the blocks cut out all lay behind the compartment's
        // own section.
        if (withRooms && roomsLine >= 0)
            lines[roomsLine] = lines[roomsLine].section(u'=', 0, 0) + u'=' + ToCommaText(rooms);
    } catch (...) {
        undoRooms();
        NewName.clear();
        throw;
    }

    // The remaining lines hold no room sections any more. If this paste fails, the rooms pasted
    // above have to go as well.
    try {
        tSeznam1::PastePol(lines);
    } catch (...) {
        undoRooms();
        NewName.clear();
        throw;
    }
    // The document is whole now; the construction rows are copied in the window's tables.
    transaction.Commit();
    tPol* pasted = AktPol();
    // With an unchanged GUID the window's rows already belong to the compartment, and copying
    // would be from it to itself.
    if (fWindow && pasted && !SameGUID(pasted->ReadGUID(), oldGUID)) {
        fWindow->CopyMaterial(oldGUID, pasted->ReadGUID());
        fWindow->CopyUzavery(oldGUID, pasted->ReadGUID());
    }
}

} // namespace kx
