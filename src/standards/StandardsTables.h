#pragma once

#include "standards/AlfaTables.h"
#include "standards/DistanceTables.h"
#include "standards/FireSafetyTables.h"
#include "standards/TabFile.h"
#include "standards/Tables0804.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kx {

// Every table of the standards that the calculations consult, built once from the texts the
// program carries and never changed afterwards (the tables are held const): the calculation
// thread reads them without a lock.
struct StandardsTables
{
    // ČSN 73 0802
    std::unique_ptr<const tTabulkaVody> TabVody;
    std::unique_ptr<const tTabulkaDPlus> TabDplus;
    std::unique_ptr<const tTabulkaE> TabE;
    std::unique_ptr<const tTabulkaF> TabF;
    std::unique_ptr<const tTabulka15> Tab15;
    std::unique_ptr<const tTabulkaK> TabK;
    std::unique_ptr<const tTabulkaMaxRozm> TabMaxRozm;
    std::unique_ptr<const tTabulkaMezCesta> TabMezCesta;
    std::unique_ptr<const tTabulkaC> TabC;
    std::unique_ptr<const tTabulkaSPB> TabSPB;
    std::unique_ptr<const tTabAlfa1> TabAlfa1;
    std::unique_ptr<const tTabAlfa2> TabAlfa2;
    std::unique_ptr<const tTabAlfaDin> TabAlfaDin;
    std::unique_ptr<const TTabFile> Tab1;
    std::unique_ptr<const TTabFile> TabPnAn;
    std::unique_ptr<const TTabFile> TabAm;
    std::unique_ptr<const TTabFile> TabG;
    std::unique_ptr<const TTabFile> TabK2;
    std::unique_ptr<const TTabFile> TabSU;
    std::unique_ptr<const TTabFile> TabSR;
    QStringList Tab12;

    // ČSN 73 0804
    std::unique_ptr<const tTabulkaKP1> TabKP1;
    std::unique_ptr<const tTabulkaK3> TabK3;
    std::unique_ptr<const tTabulkaTauE> TabTauE;
    std::unique_ptr<const tTabulkaK10K11> TabK10K11;
    std::unique_ptr<const TTabFile> TabP1P2;
    std::unique_ptr<const TTabFile> TabKP2;
    std::unique_ptr<const TTabFile> TabA1;
    QStringList Tab9;

    // The ČSN 73 0804 distance calculations look up TabH: the same table as TabF.
    const tTabulkaF& TabH() const noexcept { return *TabF; }

    // The set, built on the first call (at start, on the main thread, before any document) from
    // the carried texts and the table files of DataFolders(); later calls return the same set. A
    // text that does not fit its table raises out of the first call.
    static const StandardsTables& instance();
    // A set built from the carried texts, each replaced by the file "<source name>.txt" of
    // dataFolder when that folder holds one (no folder: the carried texts alone). An installed
    // file is read strictly: one that does not fit its table's layout, or leaves cells empty in a
    // table carried complete, raises Exception naming the file and the line.
    static std::unique_ptr<const StandardsTables> Build(const QString& dataFolder);
    // The same with several folders: a source's file is taken from the first folder that holds one.
    static std::unique_ptr<const StandardsTables> Build(const QStringList& dataFolders);
    // The installed data folder of the program: share/kalorix/standards under the prefix that holds
    // the program's folder (<prefix>/bin/kalorix reads <prefix>/share/kalorix/standards). Empty
    // without an application object.
    static QString DataFolder();
    // The user's own table folder, installed without root: kalorix/standards under $XDG_DATA_HOME
    // (~/.local/share when that is not set).
    static QString UserDataFolder();
    // The folders read at start, the user's first: UserDataFolder(), DataFolder().
    static QStringList DataFolders();

    // The lines of one carried table text by its source name ("Tab_SPB", "Alfa_DIN", ...).
    static QStringList SourceLines(const QString& sourceName);
    // Source names of every carried table text.
    static QStringList SourceNames();

    // The installed files that were read in place of carried texts, in the order of building.
    QStringList InstalledFiles;

private:
    explicit StandardsTables(const QStringList& dataFolders);
};

} // namespace kx
