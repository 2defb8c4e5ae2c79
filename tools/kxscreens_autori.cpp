// Pictures of the authors' rights over a database of its own: the database window asked about the
// author of a row that only certified authors may change, once before and once after the own
// author was certified.
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/dmKalorix.h"
#include "database/ui/MainDB.h"
#include "kxscreens_widget.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// Triggers the author info of the focused row and saves the message it shows.
bool SaveAuthorInfo(kx::T_MainDB& w, const QDir& out, const QString& name)
{
    bool ok = false;
    QTimer::singleShot(500, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ok = kxscreens::GrabShown(*d, out, name);
            d->accept();
        }
    });
    w.Action(u"acAutorInfo"_s)->trigger();
    return ok;
}

} // namespace

bool SaveAuthorScreens(const QDir& out)
{
    using namespace kx;
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const QString file = QDir(dir.path()).filePath(u"Kalorix.db"_s);
    Tdm dm;
    if (!dm.CreateNewDatabase(file))
        return false;
    dm.OpenDatabase(file, 471);
    Dbini()->WriteString(u"UserConfig"_s, u"Name"_s, u"JN"_s);
    Dbini()->WriteString(u"UserConfig"_s, u"Admin"_s, u"Projekce s.r.o."_s);
    dm.TriggerOff();
    dm.Connection().ExecSQL(u"insert into Zdroje (ID, Name, Email, Phone, Aktivni, Status) values "
                            u"(520, 'Stavby Morava a.s.', 'info@stavbymorava.cz', '+420 515 000 111', 1, 2)"_s);
    dm.Connection().ExecSQL(u"insert into Konstrukce (Nazev, Typ, Velikost, Odolnost, MezniStavy, DruhKonstrukce, "
                            u"LzePouzitPro, Zdroj, GUID) values ('Porotherm', '30 P+D', '300 mm', 180, 'REI', 'DP1', 3, "
                            u"520, ?)"_s,
                            {Tdm::NewGUID()});
    dm.TriggerOn();
    dm.RefreshAll();

    bool ok = true;
    T_MainDB w;
    w.SetZadaniKonstrukce(false);
    w.Bar(u"Hlavní menu"_s)->setVisible(false);
    w.SetEditDatabase(true);
    w.resize(1000, 600);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    w.SelectId(dm.SelectAsInteger(u"select ID from Konstrukce where Zdroj = 520"_s));
    ok &= SaveAuthorInfo(w, out, u"autori_informace"_s);
    dm.TriggerOff();
    dm.Connection().ExecSQL(u"update Zdroje set Certifikovany = 1 where ID = 471"_s);
    dm.TriggerOn();
    dm.InitAcessList();
    ok &= SaveAuthorInfo(w, out, u"autori_informace_certifikovany"_s);
    w.reject();
    return ok;
}
