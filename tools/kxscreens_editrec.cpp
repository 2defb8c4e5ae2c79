// Pictures of the construction record editor over a database of its own: the full dialog with a
// filled record, the compact dialog, and the kind dialog.
#include "database/DatabaseHost.h"
#include "database/dmKalorix.h"
#include "database/ui/EditRec.h"
#include "database/ui/LookupDialogs.h"
#include "standards/TabulkyOdolnosti.h"
#include "kxscreens_widget.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

bool SaveRecordEditorScreens(const QDir& out)
{
    using namespace kx;
    // Declared before dm, so the database object is destroyed before the directory with its file
    // is removed.
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const QString file = QDir(dir.path()).filePath(u"Kalorix.db"_s);
    Tdm dm;
    if (!dm.CreateNewDatabase(file))
        return false;
    // The 7 given here is also the ID of the row inserted into Zdroje and the Zdroj of the sample
    // construction; the three have to be changed together.
    dm.OpenDatabase(file, 7);
    dm.Connection().ExecSQL(u"insert into Zdroje (ID, Name, Aktivni, Status) values (7, 'Projekce s.r.o.', 1, 0)"_s);
    dm.Connection().ExecSQL(
        u"insert into Konstrukce (Nazev, Typ, Velikost, Odolnost, MezniStavy, DruhKonstrukce, ReakceNaPozar, "
        u"LzePouzitPro, KratkyPopis, Vyrobce, Podklad, CisloCertifikatu, Poznamka, Zdroj) values ('Porotherm 30 P+D', "
        u"'tl. 300 mm', 'omítnutá', 180, 'REI', 'DP1', 'A1', 3, 3, 2, 5, 'PKO-14-012', 'oboustranně omítnuto', 7)"_s);
    // The rows were inserted by plain SQL, past the datasets, so both are refreshed before they
    // are moved to the first record. LiteKonstrukce serves the navigator, qrEditKonstrukce the
    // dialogs.
    dm.LiteKonstrukce.Refresh();
    dm.qrEditKonstrukce.Refresh();
    dm.LiteKonstrukce.First();
    dm.qrEditKonstrukce.First();
    TDataSetNavigator nav(dm.LiteKonstrukce);
    bool ok = true;
    {
        T_EditRec d(dm);
        d.resize(900, 640);
        // Init() binds the frame to the dataset and the navigator and has to come before Edit().
        // The long description is typed in only after editing has begun.
        d.frEditDB1->Init(dm.qrEditKonstrukce, &nav);
        d.frEditDB1->Edit();
        d.frEditDB1->edLongPopisEx->setPlainText(
            u"Zdivo z cihel Porotherm 30 P+D na maltu pro tenké spáry, oboustranně omítnuté vápenocementovou "
            u"omítkou tl. 15 mm."_s);
        ok &= kxscreens::SaveWidget(d, out, u"editrec"_s, false);
        // Ends the edit without keeping the typed description, as the compact dialog next calls
        // Edit() on the same dataset.
        d.frEditDB1->Cancel();
    }
    {
        T_EditRecMini d(dm);
        d.resize(900, 560);
        d.frEditDB1->Init(dm.qrEditKonstrukce, &nav);
        d.frEditDB1->Edit();
        ok &= kxscreens::SaveWidget(d, out, u"editrec-mini"_s);
    }
    {
        T_EditKP d;
        // The usage is taken from the ID of the first table item; front() requires that the list
        // has at least one.
        d.SetValues(u"požární uzávěr posuvný"_s, true, String2Pouziti(tTabulkyOdolnosti::Instance().Items().front().ID));
        ok &= kxscreens::SaveWidget(d, out, u"editrec-typ"_s);
    }
    return ok;
}
