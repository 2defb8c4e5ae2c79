// Pictures of the calculation window's smaller dialogs, each shown standalone with sample
// content: the openings database, the record lists, the pickers, the extinguisher dialog, the
// working window and the panel host.
#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "model/common/Obsah.h"
#include "model/common/Osoba.h"
#include "standards/TabulkaPHP.h"
#include "workspace/dialogs/DatabazeOtvoru.h"
#include "workspace/ui/dialogs/DatabazeOtvoruDialog.h"
#include "workspace/ui/dialogs/EditUserPHP.h"
#include "workspace/ui/dialogs/Pracuji.h"
#include "workspace/ui/dialogs/Vybery.h"
#include "workspace/ui/dialogs/ZadaniSeznamu.h"
#include "kxscreens_widget.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds one person record from the three values that differ between the samples; the remaining
// fields are the same constants for each record.
QString Osoby(const QString& nazev, int pocet, const QString& plocha)
{
    return kx::OsobaValue(nazev, QString::number(pocet), plocha, u"2"_s, u"0"_s, u"0"_s, 0, QString());
}

} // namespace

// Each dialog lives in its own block and is destroyed before the next one is made. A failed
// picture only clears ok, so the remaining dialogs are still shown.
bool SaveDialogScreens(const QDir& out)
{
    using namespace kx;
    bool ok = true;
    QTemporaryDir dir;
    const QString dbo = DatabazeOtvoruFileName(dir.path());
    {
        // The block ends the life of the QFile, which flushes and closes it, before the dialog
        // below opens the same file name.
        QFile f(dbo);
        // The text is single-byte Central European, not UTF-8: F8 is ř, EC is ě and ED is í. The
        // literal is split after \xF8 because the following "e" is a hex digit and would be read
        // as part of the escape. The second field is the area of the shape: 1,20 x 1,50 gives
        // 1,8000, and a circle of diameter 0,60 gives 3,1416 x 0,30 x 0,30 = 0,2827.
        if (f.open(QIODevice::WriteOnly))
            f.write("okno 1,20 x 1,50\\1,8000\\1,50\\4\\1,20\\0\r\n"
                    "dve\xF8" "e 0,90 x 1,97\\1,7730\\1,97\\2\\0,90\\0\r\n"
                    "kruh 0,60\\0,2827\\0,60\\1\\\\2\r\n"
                    "sv\xEC" "tl\xEDk\\4,0000\\2,00\\1\\\\1\r\n");
    }
    {
        T_DatabazeOtvoru db(dbo, QString());
        db.lbOtvory->setCurrentRow(1);
        ok &= kxscreens::SaveWidget(db, out, u"databaze-otvoru"_s, false);
    }

    // One document in memory, started from an empty string, serves the three record dialogs below.
    // All its values have to be written under the section before the dialogs call Nacti().
    auto doc = tDataFile::CreateFromString(QString());
    const QString section = u"\\Mistnost\\{A}\\"_s;
    // Both records are packed into a single string value, so each goes through ToCommaText as one
    // element, whatever separators it contains itself.
    doc->WriteString(section, u"Osoby"_s, wsString,
                     ToCommaText({Osoby(u"kanceláře"_s, 12, u"60"_s), Osoby(u"zasedačka"_s, 8, u"16"_s)}));
    doc->WriteBool(section, u"Zvysit"_s, true);
    ObsahFields f;
    f.Nazev = u"nábytek"_s;
    f.Hmotnost = u"400"_s;
    f.K = u"1"_s;
    f.Am = u"0,9"_s;
    // The first record is turned into text before f is changed for the second one. Fields not set
    // again, such as K, carry over, so the second record also has K of 1.
    const QString obsah1 = ObsahValue(f);
    f.Nazev = u"papír"_s;
    f.Hmotnost = u"150"_s;
    f.Am = u"1,1"_s;
    doc->WriteString(section, u"PnAn"_s, wsString, ToCommaText({obsah1, ObsahValue(f)}));
    doc->WriteString(section, u"ObsahProQ45"_s, wsString,
                     ToCommaText({Obsah45Value(u"palety"_s, u"18"_s, u"120"_s, u"0,6"_s, QString(), QString()),
                                  Obsah45Value(u"kartony"_s, u"16"_s, u"80"_s, u"0,8"_s, QString(), QString())}));
    {
        T_ZadaniOsob osoby(341, *doc, section, 80);
        osoby.Nacti();
        ok &= kxscreens::SaveWidget(osoby, out, u"zadani-osob"_s, false);
    }
    {
        T_ZadaniObsahu obsah(2, 2, *doc, section, 40, 3);
        obsah.Nacti();
        ok &= kxscreens::SaveWidget(obsah, out, u"zadani-obsahu"_s, false);
    }
    {
        T_ZadaniObsahu45 sklad(*doc, section);
        sklad.Nacti();
        ok &= kxscreens::SaveWidget(sklad, out, u"zadani-obsahu45"_s, false);
    }
    {
        T_VyberUsek usek(u"N1.02"_s, u"N1.01"_s, {{u"N1.01"_s, u"{1}"_s}, {u"P01.1"_s, u"{2}"_s}, {u"P01.2"_s, u"{3}"_s}});
        ok &= kxscreens::SaveWidget(usek, out, u"vyber-usek"_s, false);
    }
    {
        T_VyberPolozky polozky(u"Místnosti k únikové cestě"_s, 2, false, {u"101 kancelář"_s, u"104 chodba"_s},
                               {u"101 kancelář"_s, u"102 kancelář"_s, u"103 WC"_s, u"104 chodba"_s,
                                u"105 sklad"_s, u"106 kuchyňka"_s});
        ok &= kxscreens::SaveWidget(polozky, out, u"vyber-polozky"_s, false);
    }
    {
        // The first string holds the column titles, the second one a row, both with four fields
        // separated by tabs. The extinguisher records below use the same four-field layout. The
        // table is declared before both dialogs and therefore outlives them.
        const tTabulkaPHP table({u"Počet PHP\tTyp PHP\tPočet hasicích jednotek\tHasicí schopnost"_s,
                                 u"PG6\t6\t6\t21A,113B"_s});
        tPHP php(u"Pěna 9\t4\t3\t27A,144B"_s);
        T_EditUserPHP phpDialog(php, table);
        ok &= kxscreens::SaveWidget(phpDialog, out, u"edit-user-php"_s, false);
        // The second record has an equals sign in its name and a zero in its third field; its
        // dialog is saved as a picture of its own.
        tPHP wrong(u"a=b\t1\t0\t13A"_s);
        T_EditUserPHP wrongDialog(wrong, table);
        ok &= kxscreens::SaveWidget(wrongDialog, out, u"edit-user-php-chyba"_s, false);
    }
    {
        ShowPracuji(u"/home/projektant/Dokumenty/Kalorix/Výpočty/2026/Administrativní budova Jih/kancelare.kxc"_s);
        // The window is reached through a global pointer. When that is null the picture is skipped
        // without counting as a failure. The grab is done here directly, after a wait that lets
        // the window paint.
        if (Pracuji) {
            QTest::qWait(300);
            const QString file = out.filePath(u"pracuji.png"_s);
            const bool saved = Pracuji->grab().save(file);
            std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "saved" : "cannot save", qPrintable(file));
            ok &= saved;
        }
        HidePracuji();
    }
    {
        QWidget owner;
        auto* layout = new QVBoxLayout(&owner);
        auto* panel = new QWidget;
        panel->setObjectName(u"pnMistnostiVse"_s);
        auto* list = new QListWidget(panel);
        list->addItems({u"101 kancelář"_s, u"102 kancelář"_s, u"103 WC"_s, u"104 chodba"_s});
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->addWidget(new QLabel(u"Všechny místnosti budovy:"_s));
        panelLayout->addWidget(list);
        layout->addWidget(panel);
        // The panel is only lent to the host: the callback puts it back into the owner's layout,
        // which makes the owner its parent again and so responsible for deleting it. The lambda
        // captures layout by reference and must run before this block ends.
        T_TempForm* host = ShowPanel(u"Všechny místnosti"_s, panel, list, 300, 220, [&](T_TempForm*) {
            layout->addWidget(panel);
        });
        ok &= kxscreens::SaveWidget(*host, out, u"temp-form"_s);
        host->close();
        // Lets events posted by the closing, deferred deletion included, be processed while owner
        // and layout still exist.
        QTest::qWait(50);
    }
    return ok;
}
