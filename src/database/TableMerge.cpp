#include "database/TableMerge.h"

#include <QRegularExpression>
#include <QTime>

using namespace Qt::StringLiterals;

namespace kx {

namespace {

// Table and column names come from the server's table list: only plain names are used.
void CheckName(const QString& name)
{
    static const QRegularExpression plain(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    if (!plain.match(name).hasMatch())
        throw EDatabaseError(u"Neplatný název tabulky nebo sloupce \"%1\""_s.arg(name), __FILE__, __LINE__);
}

QString IdList(const QList<qint64>& ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids)
        parts.append(QString::number(id));
    return parts.join(u',');
}

QList<qint64> Ids(const tServerRows& rows)
{
    QList<qint64> ids;
    for (const QVariantList& row : rows.rows)
        if (!row.isEmpty() && !row.first().isNull())
            ids.append(row.first().toLongLong());
    return ids;
}

int ColumnOf(const QStringList& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The server keeps an empty text as one blank, the local database as an empty text.
QVariant BlankRule(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    if (text.isEmpty())
        return u" "_s;
    if (text == u" "_s)
        return QString();
    return value;
}

bool IsUniqueConflict(const QString& message)
{
    return message.contains(u"UNIQUE"_s, Qt::CaseInsensitive);
}

// SQLite names a key clash as the uniqueness of "Table.Key"; the server says PRIMARY KEY.
bool IsKeyClash(const QString& message, const QString& table, const QString& key)
{
    return message.contains(u"PRIMARY KEY"_s, Qt::CaseInsensitive)
        || message.trimmed().endsWith(u"failed: "_s + table + u'.' + key, Qt::CaseInsensitive);
}

} // namespace

QDateTime NoUpdateYet()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
}

QDateTime MergeTime(const QVariant& value)
{
    QDateTime t;
    if (value.typeId() == QMetaType::QDateTime)
        t = value.toDateTime();
    else if (value.typeId() == QMetaType::QDate)
        t = QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    else if (!value.isNull()) {
        const QString text = value.toString().trimmed();
        const QDate day = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
        QTime time = QTime::fromString(text.mid(11, 8), u"hh:mm:ss"_s);
        if (!time.isValid())
            time = QTime::fromString(text.mid(11, 5), u"hh:mm"_s);
        if (day.isValid())
            t = QDateTime(day, time.isValid() ? time : QTime(0, 0), Qt::UTC);
    }
    if (!t.isValid())
        return {};
    // Both sides keep whole seconds as wall-clock values.
    const QTime time = t.time();
    return QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
}

QString DateTimeAsSQLite(const QDateTime& value)
{
    const QString day = value.date().toString(u"yyyy-MM-dd"_s);
    if (value.time() == QTime(0, 0))
        return u'\'' + day + u'\'';
    return u'\'' + day + u' ' + value.time().toString(u"hh:mm:ss.zzz"_s) + u'\'';
}

// One side's rows of a pass, walked in ascending ID.
struct TTableMerge::tSide
{
    tServerRows data;
    int idCol = -1;
    int editCol = -1;

    tSide(tServerRows rows, const QString& key) : data(std::move(rows))
    {
        idCol = ColumnOf(data.columns, key);
        editCol = ColumnOf(data.columns, u"LastEdit"_s);
        if (idCol < 0)
            throw EDatabaseError(u"Výsledek nemá sloupec %1"_s.arg(key), __FILE__, __LINE__);
    }
    int Count() const { return int(data.rows.size()); }
    qint64 Id(int row) const { return data.rows.at(row).at(idCol).toLongLong(); }
    QDateTime Edit(int row) const { return editCol < 0 ? QDateTime() : MergeTime(data.rows.at(row).at(editCol)); }
};

TTableMerge::TTableMerge(TLiteConnection& local, IMergeServer& server, const tMergeRun& run, QStringList& errors)
    : fLocal(local), fServer(server), fRun(run), fErrors(errors)
{
}

bool TTableMerge::Skipped(const QString& field) const
{
    return fSkip.contains(field, Qt::CaseInsensitive);
}

tServerRows TTableMerge::SelectLocal(const QString& sql, const QVariantList& params)
{
    TLiteStatement st(fLocal, sql);
    for (int i = 0; i < params.size(); ++i)
        st.Bind(i + 1, params.at(i));
    tServerRows rows;
    const int n = st.ColumnCount();
    for (int i = 0; i < n; ++i)
        rows.columns.append(st.ColumnName(i));
    while (st.Step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(st.Column(i));
        rows.rows.append(row);
    }
    return rows;
}

void TTableMerge::UpdateData(const QString& localSelect, tUpdateType, const QString& skipFields, const QString& table,
                             const QString& keyFields)
{
    if (fRun.AbortUpdate && fRun.AbortUpdate->load())
        throw EUpdateAborted();
    CheckName(table);
    CheckName(keyFields);
    fTable = table;
    fKey = keyFields;
    fUploaded = 0;
    fErrorTable = {};
    fFresh.clear();
    fSkip.clear();
    for (const QString& f : skipFields.split(u',', Qt::SkipEmptyParts))
        fSkip.append(f.trimmed());
    fSkip << u"LastPub"_s << u"Aktivni"_s;

    const QString& T = table;
    const QString& K = keyFields;
    const bool upload = fRun.PublicMyData;
    // Deletions on the server come down. The server stamps whole seconds, and the last run's time
    // is one of them: what was stamped later in that second counts too (a deletion applied twice
    // deletes nothing). Read before the local file is locked, so that a slow server holds no
    // edit of the user back.
    QList<qint64> ids = fRun.UpdateAll
                            ? Ids(fServer.Select(u"SELECT ID FROM Deleted WHERE TableName=?"_s, {T}))
                            : Ids(fServer.Select(u"SELECT ID FROM Deleted WHERE (TableName=?) AND (Tick>=?)"_s,
                                                 {T, fRun.SerRange.CasOd}));
    DeletedUnderServerIDs();
    if (upload && fTable.compare(u"Zdroje"_s, Qt::CaseInsensitive) != 0)
        ReserveServerIDs();
    TLiteTransaction transaction(fLocal);
    // The client triggers are off only inside this transaction: the merge neither renumbers nor
    // stamps nor logs what it writes, while what the user edits meanwhile on another connection
    // is stamped as ever.
    const QVariant triggers = fLocal.SelectValue(u"SELECT TriggerStatus FROM System LIMIT 1"_s);
    fLocal.ExecSQL(u"UPDATE System SET TriggerStatus = 0"_s);
    fServer.Begin();
    struct tServerUnit
    {
        IMergeServer& server;
        bool open = true;
        ~tServerUnit()
        {
            if (open)
                server.Rollback();
        }
        // The server's writes are committed before the local ones: a dead server leaves both as they were.
        void Commit(TLiteTransaction& local, TLiteConnection& file, const QVariant& triggers, const QString& table,
                    const QString& key)
        {
            // The IDs reserved for rows that now carry them are done with once this commit stands.
            file.ExecSQL(
                u"DELETE FROM ServerIDs WHERE TableName=? AND LocalID NOT IN (SELECT %1 FROM %2)"_s.arg(key, table),
                {table});
            file.ExecSQL(u"UPDATE System SET TriggerStatus = ?"_s, {triggers.isNull() ? QVariant(1) : triggers});
            server.Commit();
            open = false;
            local.Commit();
        }
    } unit{fServer};

    if (!ids.isEmpty())
        fLocal.ExecSQL(u"DELETE FROM %1 WHERE %2 in (%3)"_s.arg(T, K, IdList(ids)));
    // Deletions of rows that never reached the server are forgotten.
    fLocal.ExecSQL(u"DELETE FROM Deleted WHERE ID<1"_s);
    // Local deletions go up.
    ids = Ids(SelectLocal(u"SELECT ID FROM Deleted WHERE TableName=?"_s, {T}));
    if (!ids.isEmpty()) {
        fServer.Exec(u"DELETE FROM %1 WHERE %2 in (%3)"_s.arg(T, K, IdList(ids)));
        fLocal.ExecSQL(u"DELETE FROM Deleted WHERE TableName=?"_s, {T});
    }

    // First pass: the keys and edit times of both sides, to find what differs.
    QString localSql = u"SELECT %1, LastEdit FROM %2"_s.arg(K, T);
    QString serverSql = localSql;
    QVariantList localParams, serverParams;
    if (!fRun.UpdateAll) {
        localSql += u" WHERE (LastEdit>=?) or (%1<1) or (LastPub=?)"_s.arg(K);
        localParams = {fRun.CliRange.CasOd, fRun.CliRange.CasOd};
        // As for deletions, on both sides (the local database stamps whole seconds as well): a row
        // stamped in the last run's second comes again; equal edit times then transfer nothing.
        serverSql += u" WHERE (LastPub>=?) or (%1<1)"_s.arg(K);
        serverParams = {fRun.SerRange.CasOd};
    }
    localSql += u" ORDER BY "_s + K;
    serverSql += u" ORDER BY "_s + K;
    tSide local(SelectLocal(localSql, localParams), K);
    tSide server(fServer.Select(serverSql, serverParams), K);

    QList<qint64> transfer;
    for (int i = 0, j = 0; i < local.Count() || j < server.Count();) {
        if (i >= local.Count()) {
            transfer.append(server.Id(j++));
            continue;
        }
        const qint64 c = local.Id(i);
        if (j >= server.Count() || c <= 0) {
            // An author's ID is given by the server's maintainer: the local author (0) stays here.
            const bool ownsId = c > 0 || fTable.compare(u"Zdroje"_s, Qt::CaseInsensitive) != 0;
            if (upload && ownsId && (c > 0 || MakeNewID(local, i)))
                transfer.append(local.Id(i));
            ++i;
            continue;
        }
        const qint64 s = server.Id(j);
        if (c == s) {
            if (local.Edit(i) != server.Edit(j))
                transfer.append(c);
            ++i;
            ++j;
        } else if (c < s) {
            transfer.append(c);
            ++i;
        } else {
            transfer.append(s);
            ++j;
        }
    }
    if (transfer.isEmpty()) {
        unit.Commit(transaction, fLocal, triggers, T, K);
        return;
    }

    // Second pass: the whole rows of the differing IDs, each copied to where it is older or missing.
    const QString where = u" WHERE %1 in (%2) ORDER BY %1"_s.arg(K, IdList(transfer));
    tSide localRows(SelectLocal(localSelect + where), K);
    for (const QString& column : localRows.data.columns)
        CheckName(column);
    tSide serverRows(fServer.Select(u"SELECT %1 FROM %2"_s.arg(localRows.data.columns.join(u','), T) + where), K);
    fErrorTable.columns = localRows.data.columns;
    transfer.clear();
    QList<qint64> sent;
    const auto sendNew = [&](int i) {
        if (upload && AssignRec(localRows, i, serverRows, -1, true)) {
            transfer.append(localRows.Id(i));
            sent.append(localRows.Id(i));
            ++fUploaded;
        }
    };
    for (int i = 0, j = 0; i < localRows.Count() || j < serverRows.Count();) {
        if (i >= localRows.Count()) {
            AssignRec(serverRows, j++, localRows, -1, false);
            continue;
        }
        if (j >= serverRows.Count()) {
            sendNew(i++);
            continue;
        }
        const qint64 c = localRows.Id(i);
        const qint64 s = serverRows.Id(j);
        if (c == s) {
            const QDateTime mine = localRows.Edit(i), theirs = serverRows.Edit(j);
            if (mine == theirs)
                transfer.append(s);
            else if (theirs > mine)
                AssignRec(serverRows, j, localRows, i, false);
            else if (upload && AssignRec(localRows, i, serverRows, j, true)) {
                transfer.append(s);
                sent.append(s);
                ++fUploaded;
            }
            ++i;
            ++j;
        } else if (c < s) {
            sendNew(i++);
        } else {
            AssignRec(serverRows, j++, localRows, -1, false);
        }
    }
    if (!transfer.isEmpty())
        fLocal.ExecSQL(u"UPDATE %1 SET LastPUB=? WHERE %2 in (%3)"_s.arg(T, K, IdList(transfer)),
                       {fRun.CliRange.CasDo});
    // The server may have taken an edit time from a clock ahead of its own as its time: the rows
    // sent keep the time the server keeps, so that the two sides compare equal afterwards.
    if (!sent.isEmpty()) {
        const tServerRows stamped =
            fServer.Select(u"SELECT %1, LastEdit FROM %2 WHERE %1 in (%3)"_s.arg(K, T, IdList(sent)));
        for (const QVariantList& row : stamped.rows)
            if (row.size() == 2 && !row.at(1).isNull())
                fLocal.ExecSQL(u"UPDATE %1 SET LastEdit=? WHERE %2=? AND LastEdit<>?"_s.arg(T, K),
                               {MergeTime(row.at(1)), row.at(0), MergeTime(row.at(1))});
    }
    unit.Commit(transaction, fLocal, triggers, T, K);
}

void TTableMerge::DeletedUnderServerIDs()
{
    // A row deleted here after a run whose answer was lost may stand on the server under the ID
    // that run gave it: the deletion goes up under that ID, and the ID is not given again. Every
    // table's at once, as the merge forgets the deletions of rows that never reached the server.
    if (fLocal.SelectValue(u"SELECT COUNT(*) FROM ServerIDs"_s).toInt() == 0)
        return;
    TLiteTransaction t(fLocal);
    const QString issued =
        u"SELECT ServerID FROM ServerIDs J WHERE J.TableName=Deleted.TableName AND J.LocalID=Deleted.ID"_s;
    fLocal.ExecSQL(u"UPDATE Deleted SET ID=(%1) WHERE ID<1 AND EXISTS (%1)"_s.arg(issued));
    fLocal.ExecSQL(u"DELETE FROM ServerIDs WHERE EXISTS (SELECT 1 FROM Deleted D WHERE D.TableName=ServerIDs.TableName "
                   u"AND D.ID=ServerIDs.ServerID)"_s);
    t.Commit();
}

void TTableMerge::ReserveServerIDs()
{
    // The new rows' IDs are asked for and kept before the merge's own transaction: when the
    // server commits and its answer is lost, the next run gives the rows the same IDs, whatever
    // the user changed in them meanwhile.
    const QList<qint64> pending = Ids(SelectLocal(
        u"SELECT %1 FROM %2 WHERE %1<1 AND %1 NOT IN (SELECT LocalID FROM ServerIDs WHERE TableName=?) ORDER BY %1 DESC"_s
            .arg(fKey, fTable),
        {fTable}));
    if (pending.isEmpty())
        return;
    QList<qint64> issued;
    issued.reserve(pending.size());
    for (qsizetype i = 0; i < pending.size(); ++i)
        issued.append(fServer.UniqueID(fTable));
    TLiteTransaction t(fLocal);
    for (qsizetype i = 0; i < pending.size(); ++i)
        fLocal.ExecSQL(u"INSERT INTO ServerIDs (TableName, LocalID, ServerID) VALUES (?, ?, ?)"_s,
                       {fTable, pending.at(i), issued.at(i)});
    t.Commit();
    fFresh = QSet<qint64>(pending.cbegin(), pending.cend());
}

void TTableMerge::TakeID(qint64 from, qint64 to)
{
    // Every reference follows before anything is deleted.
    const bool here = fLocal.SelectValue(u"SELECT COUNT(*) FROM %1 WHERE %2=?"_s.arg(fTable, fKey), {to}).toInt() > 0;
    if (!here)
        fLocal.ExecSQL(u"UPDATE %1 SET %2=? WHERE %2=?"_s.arg(fTable, fKey), {to, from});
    MoveReferences(from, to);
    if (here)
        fLocal.ExecSQL(u"DELETE FROM %1 WHERE %2=?"_s.arg(fTable, fKey), {from});
}

bool TTableMerge::MakeNewID(tSide& local, int row)
{
    const qint64 c = local.Id(row);
    qint64 reserved =
        fLocal.SelectValue(u"SELECT ServerID FROM ServerIDs WHERE TableName=? AND LocalID=?"_s, {fTable, c})
            .toLongLong();
    // An ID reserved by this run stands on no server row yet.
    if (reserved >= 1 && !fFresh.contains(c)
        && !fServer.Select(u"SELECT %1 FROM %2 WHERE %1=?"_s.arg(fKey, fTable), {reserved}).rows.isEmpty()) {
        // Ours from a run whose answer was lost: the row takes that ID and keeps its edit time, so
        // that the newer of the two copies wins as for any row.
        TakeID(c, reserved);
        local.data.rows[row][local.idCol] = reserved;
        return true;
    }
    if (const qint64 twin = UniqueIDFromData(c, fTable); twin >= 1) {
        // The server has this row already (another author's of the same name, or ours from a run
        // whose answer was lost): the local row takes its ID. Its edit time goes back, so that the
        // server's copy comes down.
        TakeID(c, twin);
        fLocal.ExecSQL(u"UPDATE %1 SET LastEdit=? WHERE %2=?"_s.arg(fTable, fKey), {NoUpdateYet(), twin});
        local.data.rows[row][local.idCol] = twin;
        return true;
    }
    for (int attempt = 0;; ++attempt) {
        const qint64 id = reserved >= 1 ? reserved : fServer.UniqueID(fTable);
        reserved = 0;
        try {
            // The reference-following triggers move the rows that refer to it.
            fLocal.ExecSQL(u"UPDATE %1 SET %2=? WHERE %2=?"_s.arg(fTable, fKey), {id, c});
            MoveReferences(c, id);
            local.data.rows[row][local.idCol] = id;
            return true;
        } catch (const EDatabaseError& e) {
            if (!IsKeyClash(e.message(), fTable, fKey) || attempt >= 100)
                throw;
        }
    }
}

void TTableMerge::MoveReferences(qint64 from, qint64 to)
{
    // The columns of the constructions that refer to the other synchronised tables (the source
    // documents have no trigger that follows their IDs).
    static const QList<QPair<QString, QString>> references{{u"KratkePopisy"_s, u"KratkyPopis"_s},
                                                           {u"Popisy"_s, u"DlouhyPopis"_s},
                                                           {u"Vyrobci"_s, u"Vyrobce"_s},
                                                           {u"Podklady"_s, u"Podklad"_s}};
    for (const auto& [table, column] : references)
        if (table.compare(fTable, Qt::CaseInsensitive) == 0)
            fLocal.ExecSQL(u"UPDATE Konstrukce SET %1=? WHERE %1=?"_s.arg(column), {to, from});
}

qint64 TTableMerge::UniqueIDFromData(qint64 id, const QString& table)
{
    CheckName(table);
    const tServerRows indexes = SelectLocal(u"SELECT name, [unique], origin FROM pragma_index_list(?)"_s, {table});
    for (const QVariantList& index : indexes.rows) {
        if (index.at(1).toInt() != 1 || index.at(2).toString() == u"pk"_s)
            continue;
        const tServerRows info = SelectLocal(u"SELECT name FROM pragma_index_info(?) ORDER BY seqno"_s, {index.at(0)});
        QStringList columns;
        for (const QVariantList& c : info.rows)
            columns.append(c.at(0).toString());
        if (columns.isEmpty() || columns.contains(QString()))
            continue;
        for (const QString& c : columns)
            CheckName(c);
        const tServerRows values = SelectLocal(u"SELECT %1 FROM %2 WHERE ID=?"_s.arg(columns.join(u','), table), {id});
        if (values.rows.isEmpty())
            return id;
        QStringList conditions;
        QVariantList params;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = values.rows.first().at(i);
            if (v.isNull()) {
                conditions.append(columns.at(i) + u" IS NULL"_s);
            } else {
                conditions.append(columns.at(i) + u"=?"_s);
                params.append(v.typeId() == QMetaType::QString && v.toString().isEmpty() ? QVariant(u" "_s) : v);
            }
        }
        const tServerRows found =
            fServer.Select(u"SELECT ID FROM %1 WHERE "_s.arg(table) + conditions.join(u" AND "_s), params);
        if (found.rows.size() > 1)
            throw EDatabaseError(u"Výsledek má více záznamů (%1)!"_s.arg(found.rows.size()), __FILE__, __LINE__);
        if (found.rows.size() == 1)
            return found.rows.first().first().toLongLong();
    }
    return id;
}

bool TTableMerge::AssignRec(const tSide& source, int sourceRow, tSide& target, int targetRow, bool toServer)
{
    // The target's stored columns: the local table's own, or on the server those of the local query.
    QStringList targetColumns = target.data.columns;
    if (!toServer) {
        targetColumns.clear();
        for (const QVariantList& c : SelectLocal(u"SELECT name FROM pragma_table_info(?)"_s, {fTable}).rows)
            targetColumns.append(c.at(0).toString());
    }
    QStringList columns;
    QVariantList values;
    const QVariantList& from = source.data.rows.at(sourceRow);
    for (const QString& column : targetColumns) {
        const int s = ColumnOf(source.data.columns, column);
        if (s < 0 || Skipped(column))
            continue;
        CheckName(column);
        columns.append(column);
        values.append(BlankRule(from.at(s)));
    }
    const bool insert = targetRow < 0;
    QString sql;
    if (insert) {
        QStringList marks(columns.size(), u"?"_s);
        sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(fTable, columns.join(u','), marks.join(u','));
    } else {
        QStringList sets;
        for (const QString& c : columns)
            sets.append(c + u"=?"_s);
        sql = u"UPDATE %1 SET %2 WHERE %3=?"_s.arg(fTable, sets.join(u','), fKey);
        values.append(target.Id(targetRow));
    }
    try {
        const int written = toServer ? fServer.Exec(sql, values) : fLocal.ExecSQL(sql, values);
        if (toServer && written == 0)
            throw EDatabaseError(u"Server odmítl zápis řádku %1 tabulky %2"_s.arg(source.Id(sourceRow)).arg(fTable),
                                 __FILE__, __LINE__);
        return true;
    } catch (const EDatabaseError& e) {
        if (IsUniqueConflict(e.message())) {
            // The copy duplicates another row of the target: an edited row goes.
            if (!insert) {
                const QString drop = u"DELETE FROM %1 WHERE %2=?"_s.arg(fTable, fKey);
                if (toServer)
                    fServer.Exec(drop, {target.Id(targetRow)});
                else
                    fLocal.ExecSQL(drop, {target.Id(targetRow)});
            }
            return false;
        }
        if (!toServer)
            throw;
        // A row the server refused: the run counts as failed, the merge goes on.
        fErrors.append(e.message());
        fErrorTable.rows.append(from);
        return false;
    }
}

} // namespace kx
