/*
 * Keeps settings as rows of a data set, found by user, section and identifier. A read or write
 * command gets its opened data set from Begin, either the lasting one or a fresh one from the
 * callback, then looks up one row with Find or narrows the set to the user's rows with Walk.
 * Writing commands hold the lock from Locked while they work. ReadString falls back to the second
 * data set; the section readers use the first alone.
 */
#include "database/DBIniFiles.h"

#include "database/LiteQuery.h"

#include <QScopeGuard>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace kx {

int& TDBIniFile::RetryDelay() noexcept
{
    // One value shared by all stores, so assigning through the reference changes the wait for each
    // of them.
    static int delay = 500;
    return delay;
}

TDBIniFile::TDBIniFile(TLiteQuery* dataSet, const QString& user, bool owner, Proc lock, Proc unlock, Proc reconnect,
                       TLiteQuery* dataSet2)
    : fDataSet(dataSet), fDataSet2(dataSet2), fUser(user.isEmpty() ? u"*"_s : user), fOwner(owner),
      fLock(std::move(lock)), fUnlock(std::move(unlock)), fReconnect(std::move(reconnect))
{
    TakeFieldNames(*fDataSet);
}

std::unique_ptr<TDBIniFile> TDBIniFile::CreateEx(const QString& user, DataSetFunction function)
{
    std::unique_ptr<TDBIniFile> store(new TDBIniFile());
    store->fUser = user.isEmpty() ? u"*"_s : user;
    store->fDataSetFunction = std::move(function);
    // The probe is opened just to learn the field names. fDataSet stays null here, so commands
    // must get their data set through the callback.
    std::unique_ptr<TLiteQuery> probe = store->fDataSetFunction();
    store->TakeFieldNames(*probe);
    return store;
}

TDBIniFile::~TDBIniFile()
{
    // The second data set is not deleted here, even when the store owns the first.
    if (fOwner)
        delete fDataSet;
}

void TDBIniFile::TakeFieldNames(TLiteQuery& dataSet)
{
    dataSet.Open();
    // Fields are taken by position, whatever their names; those after the fourth are ignored.
    if (dataSet.FieldCount() < 4)
        throw EDatabaseError(u"Datová sada nastavení nemá čtyři pole"_s, __FILE__, __LINE__);
    fUserName = dataSet.FieldName(0);
    fSection = dataSet.FieldName(1);
    fIdent = dataSet.FieldName(2);
    fValue = dataSet.FieldName(3);
    fLocate = QStringList{fUserName, fSection, fIdent};
}

QString TDBIniFile::FileName() const
{
    return fDataSet ? fDataSet->UpdatingTable : QString();
}

TLiteQuery& TDBIniFile::Begin(std::unique_ptr<TLiteQuery>& fresh) const
{
    // The caller's pointer owns the callback's data set and must outlive the use of the returned
    // reference.
    if (fDataSetFunction)
        fresh = fDataSetFunction();
    TLiteQuery& ds = fresh ? *fresh : *fDataSet;
    ds.Open();
    if (fDataSet2)
        fDataSet2->Open();
    return ds;
}

TDBIniFile::Unlocker TDBIniFile::Locked()
{
    if (fLock)
        fLock();
    return Unlocker(fUnlock);
}

bool TDBIniFile::Find(TLiteQuery& dataSet, const QString& Section, const QString& Ident) const
{
    return dataSet.Locate(fLocate, {fUser, Section, Ident}, true);
}

QString TDBIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    try {
        std::unique_ptr<TLiteQuery> fresh;
        TLiteQuery& ds = Begin(fresh);
        // A row with an empty value still counts as found and hides both the second data set and
        // the default.
        if (Find(ds, Section, Ident))
            return ds.AsString(fValue);
        // The second data set is searched by the field names of the first, so both must name these
        // fields alike.
        if (fDataSet2 && Find(*fDataSet2, Section, Ident))
            return fDataSet2->AsString(fValue);
    } catch (const std::exception&) {
        // A search that fails reads as the default.
    }
    return Default;
}

void TDBIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    // One attempt and up to ten retries: at 500 ms the waits add up to 5 seconds before the error
    // reaches the caller.
    for (int retries = 0;; ++retries) {
        TLiteQuery* current = nullptr;
        try {
            // Declared inside the try block, so the lock is released before the handler runs and
            // is not held while waiting or reconnecting.
            const auto unlock = Locked();
            std::unique_ptr<TLiteQuery> fresh;
            TLiteQuery& ds = Begin(fresh);
            current = &ds;
            if (Find(ds, Section, Ident)) {
                ds.Edit();
                ds.SetValue(fValue, Value);
            } else {
                ds.Append();
                ds.SetValue(fUserName, fUser);
                ds.SetValue(fSection, Section);
                ds.SetValue(fIdent, Ident);
                ds.SetValue(fValue, Value);
            }
            ds.Post();
            return;
        } catch (const Exception& e) {
            // Unwinding has already destroyed a callback's data set, so current would dangle
            // there; a lasting one must drop its unfinished edit before the next attempt.
            if (current && !fDataSetFunction)
                current->Cancel();
            if (!e.message().contains(u"locked"_s) || !fReconnect || retries >= 10)
                throw;
        }
        QThread::msleep(static_cast<unsigned long>(RetryDelay()));
        fReconnect();
    }
}

template <typename F>
void TDBIniFile::Walk(TLiteQuery& ds, const QString* Section, F&& visit) const
{
    const TRowFilter previous = ds.Filter();
    const bool wasFiltered = ds.Filtered();
    // The guard puts the previous filter back even when visit throws, as the lasting data set is
    // shared with later commands.
    auto restore = qScopeGuard([&] {
        ds.SetFiltered(false);
        ds.SetFilter(previous);
        ds.SetFiltered(wasFiltered);
    });
    // Local copies let the filter capture plain values instead of this.
    const QString user = fUser, userField = fUserName, sectionField = fSection;
    const QString section = Section ? *Section : QString();
    const bool bySection = Section != nullptr;
    ds.SetFiltered(false);
    ds.SetFilter([=](const TLiteRecord& r) {
        return r.AsString(userField).compare(user, Qt::CaseInsensitive) == 0
            && (!bySection || r.AsString(sectionField).compare(section, Qt::CaseInsensitive) == 0);
    });
    ds.SetFiltered(true);
    visit(ds);
}

QStringList TDBIniFile::ReadSection(const QString& Section) const
{
    QStringList names;
    std::unique_ptr<TLiteQuery> fresh;
    Walk(Begin(fresh), &Section, [&](TLiteQuery& ds) {
        for (ds.First(); !ds.Eof(); ds.Next())
            names.append(ds.AsString(fIdent));
    });
    return names;
}

QStringList TDBIniFile::ReadSections() const
{
    QStringList sections;
    std::unique_ptr<TLiteQuery> fresh;
    Walk(Begin(fresh), nullptr, [&](TLiteQuery& ds) {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const QString s = ds.AsString(fSection);
            // Names differing just in case are one section, in the first spelling met: "Main" then
            // "MAIN" gives "Main".
            if (!sections.contains(s, Qt::CaseInsensitive))
                sections.append(s);
        }
    });
    return sections;
}

QStringList TDBIniFile::ReadSectionValues(const QString& Section) const
{
    QStringList lines;
    std::unique_ptr<TLiteQuery> fresh;
    Walk(Begin(fresh), &Section, [&](TLiteQuery& ds) {
        for (ds.First(); !ds.Eof(); ds.Next())
            lines.append(ds.AsString(fIdent) + u'=' + ds.AsString(fValue));
    });
    return lines;
}

void TDBIniFile::EraseSection(const QString& Section)
{
    const auto unlock = Locked();
    std::unique_ptr<TLiteQuery> fresh;
    Walk(Begin(fresh), &Section, [&](TLiteQuery& ds) {
        ds.First();
        // Each deletion shrinks the filtered set, so the loop needs no Next and ends when no row
        // is left.
        while (!ds.IsEmpty())
            ds.Delete();
    });
}

void TDBIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    const auto unlock = Locked();
    std::unique_ptr<TLiteQuery> fresh;
    TLiteQuery& ds = Begin(fresh);
    // The second data set is untouched, so ReadString may afterwards return its value rather than
    // the default.
    if (Find(ds, Section, Ident))
        ds.Delete();
}

void TDBIniFile::UpdateFile()
{
    // With a callback there is no lasting data set to reopen; fDataSet is null.
    if (fDataSetFunction)
        return;
    fDataSet->Close();
    fDataSet->Open();
    if (fDataSet2) {
        fDataSet2->Close();
        fDataSet2->Open();
    }
}

} // namespace kx
