// Pictures of the chapter texts on "Texty pro PBŘ" over a template that carries a report
// structure, of the results page without automatic views, and of the working window.
#include "core/richtext/RichDocument.h"
#include "core/settings/IniMain.h"
#include "core/table/MemTable.h"
#include "core/table/MemTableStream.h"
#include "report/ChapterTree.h"
#include "report/ui/ReportEdit.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/dialogs/Pracuji.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// One chapter in short form. The first five values are given for every row; the defaults mean
// printed, not per building, no old editor and stage 0.
struct Row
{
    // A parent of 0 marks a top-level chapter, and poradi counts within the parent: chapters 2, 3
    // and 4 under chapter 1 have the orders 1, 2 and 3.
    int id, parent, poradi;
    const char16_t* jmeno;
    // In the rows below, 0 is a heading, 1 a user text and 2 a system section.
    int typObsahu;
    bool tisk = true;
    bool perBuilding = false;
    const char16_t* oldEditor = nullptr;
    qint64 stupen = 0;
};

// A structure like the one of a complete report: headings, user texts, system sections.
QByteArray StructureTemplate()
{
    const Row rows[] = {
        {1, 0, 1, u"Úvod", 0},
        {2, 1, 1, u"Popis stavby", 1, true, false, u"PopisStavby"},
        {3, 1, 2, u"Podklady", 1},
        {4, 1, 3, u"Územní rozhodnutí", 1, true, false, nullptr, 1},
        {5, 0, 2, u"Stavební objekty", 0},
        {6, 5, 1, u"Popis stavebního objektu", 1, true, true, u"PopisStavebnihoObjektu"},
        {7, 5, 2, u"Stavební konstrukce", 1, true, true, u"PopisKonstrukce"},
        {8, 5, 3, u"Požární úseky", 2, true, true},
        {9, 0, 3, u"Požárně bezpečnostní zařízení", 1, true, false, u"PopisEPS"},
        {10, 0, 4, u"Závěr", 1},
        {11, 0, 5, u"Přílohy", 1, false, false, u"Prilohy"},
    };
    kx::MemTable table;
    // The fields have to be in place before the first row, since appendRaw passes its values by
    // position and not by name.
    table.setFields(kx::ReportStructFields());
    int idx = 0;
    for (const Row& r : rows) {
        const QString name = QString::fromUtf16(r.jmeno);
        // The values must keep the order of ReportStructFields. The key is made from the id as
        // eight upper-case hexadecimal digits, so 8 becomes {00000008} and 10 becomes {0000000A};
        // the lookups by key further down rely on this. A missing old editor is stored as a null
        // value, not as empty text.
        table.appendRaw({qint64(r.id), qint64(r.parent), qint64(r.poradi), name, name, true, QVariant(), QVariant(),
                         r.tisk, false, QVariant(), r.oldEditor ? QVariant(QString::fromUtf16(r.oldEditor)) : QVariant(),
                         u"{%1}"_s.arg(r.id, 8, 16, QChar(u'0')).toUpper(), QVariant(), QVariant(), qint64(0),
                         qint64(++idx), QVariant(), qint64(r.typObsahu), false, qint64(0), r.perBuilding, qint64(0),
                         qint64(0), qint64(0), r.stupen});
    }
    // The template has no text of its own; the serialised table in its ReportStruct property is
    // all it carries.
    kx::RichDocument doc;
    doc.setTextProperty(u"ReportStruct"_s, kx::ReportStructValue(kx::SaveToStream(table)));
    return doc.save();
}

} // namespace

// Borrows the caller's document window: it points the texts page at a temporary template, takes
// its pictures and then gives the page back the document's own template.
bool SaveTextyScreens(kx::T_MainVyp& doc, const std::function<bool(QWidget*, const QString&)>& save)
{
    // Has to live until the document's own template is loaded again, because Struktura.kxt is
    // deleted together with it.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Struktura.kxt"_s);
    {
        QFile f(file);
        if (!dir.isValid() || !f.open(QIODevice::WriteOnly))
            return false;
        f.write(StructureTemplate());
    }
    bool ok = true;
    QWidget* main = doc.window();
    doc.pcMain()->setCurrentIndex(kx::T_MainVyp::pgStavba);
    auto* pcStavba = doc.findChild<QTabWidget*>(u"pcStavba"_s);
    kx::TReportEdit* panel = doc.Stavba().ReportEdit();
    // Checked before the template is exchanged, so leaving here has changed nothing but the
    // current page.
    if (!pcStavba || !panel)
        return false;
    // The chapter tree is read from the file here, so items may be looked up only after this call.
    doc.Stavba().InitTexty(file);
    pcStavba->setCurrentIndex(1);
    panel->FillDemoTexts(false);
    panel->FillDemoTexts(true);
    // The key belongs to row 2, the user text "Popis stavby".
    panel->Tree()->setCurrentItem(panel->Item(panel->Chapters().FindGuid(u"{00000002}"_s)));
    QApplication::processEvents();
    ok &= save(main, u"dokument-texty-kapitola"_s);
    // Row 8 is the only one of content type 2, which makes it the system section to show.
    panel->Tree()->setCurrentItem(panel->Item(panel->Chapters().FindGuid(u"{00000008}"_s)));
    ok &= save(main, u"dokument-texty-systemove-pole"_s);
    // The documentation stage "stavební povolení" hides the chapter of the zoning decision.
    if (auto* stupen = doc.Stavba().InfoPage()->findChild<QComboBox*>(u"StupenDokumentace"_s)) {
        // The chapter concerned is row 4, the only one with a stage other than 0. Row 7, selected
        // next, has stage 0 and does not depend on the choice.
        stupen->setCurrentIndex(1);
        panel->Tree()->setCurrentItem(panel->Item(panel->Chapters().FindGuid(u"{00000007}"_s)));
        ok &= save(main, u"dokument-texty-filtr"_s);
        stupen->setCurrentIndex(0);
        // The same page once more with the first stage chosen, to set beside the filtered picture.
        ok &= save(main, u"dokument-texty-uzemni"_s);
    }
    pcStavba->setCurrentIndex(0);
    // Must come before the temporary folder goes away, so that the page no longer rests on a file
    // in it.
    doc.Stavba().InitTexty(doc.TemplateName());

    // Without automatic views the page of all calculations shows its show buttons.
    kx::_Ini().WriteBool(u"Program"_s, u"AutoTisk"_s, false);
    // The page is opened only after the setting is written, so that it comes up already without
    // automatic views.
    doc.pcMain()->setCurrentIndex(kx::T_MainVyp::pgVysledky);
    if (auto* pcVysledky = doc.findChild<QTabWidget*>(u"pcVysledky"_s)) {
        pcVysledky->setCurrentIndex(1);
        ok &= save(main, u"dokument-vysledky-vsechny-rucne"_s);
        pcVysledky->setCurrentIndex(0);
    }
    kx::_Ini().WriteBool(u"Program"_s, u"AutoTisk"_s, true);
    doc.pcMain()->setCurrentIndex(kx::T_MainVyp::pgStavba);

    kx::ShowPracuji(doc.FileName());
    // The working window is reached through a global pointer; when it is null the picture is
    // skipped and the result stays as it was.
    if (kx::Pracuji)
        ok &= save(kx::Pracuji, u"pracuji"_s);
    kx::HidePracuji();
    return ok;
}
