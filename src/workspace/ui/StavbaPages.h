#pragma once

#include "workspace/Budovy.h"
#include "workspace/KonstrukceTables.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace kx {

class T_MainVyp;
class TInfoStavbaPage;
class TKonstrukcePage;
class TReportEdit;
class TSkladTextuPanel;
class tDataFile;
class tSkladTextu;

// The window's side of the construction tables and the text store: the tables answer their
// questions about compartments and buildings from the window's lists, and the two sub-pages of
// "Stavba a objekty" that show them.
class tStavbaPages final : public IKonstrukceOwner
{
public:
    explicit tStavbaPages(T_MainVyp& window);
    ~tStavbaPages() override;
    tStavbaPages(const tStavbaPages&) = delete;
    tStavbaPages& operator=(const tStavbaPages&) = delete;

    tKonstrukceTables& Tables() noexcept { return fTables; }
    tBudovyStavby& Budovy() noexcept { return fBudovy; }
    const tBudovyStavby& Budovy() const noexcept { return fBudovy; }
    // "Informace o stavbě": the construction data and the buildings.
    TInfoStavbaPage* InfoPage();
    // The sub-pages, made once; the window's page control takes them over.
    TKonstrukcePage* KonstrukcePage();
    // The chapter texts beside the text store (pnTools); without the database the store is absent.
    QWidget* TextyPage();
    TSkladTextuPanel* SkladTextu() const;
    // The chapter texts of the report on "Texty pro PBŘ".
    TReportEdit* ReportEdit() const;

    // After the document was read: the template's chapters, the building and the chapter last
    // edited, the chapters of the project's attributes.
    void InitTexty(const QString& templateFile);
    // The chapters that the four project attributes select.
    void UpdateEditorList();
    // "Naplnit editační okna náhodnými daty", asked first: each chapter editor gets, at its
    // caret, its name fifty times, so that a report shows where each text lands.
    void FillEdits();
    // The sub-page of "Stavba a objekty" changed (0 the construction data, 1 the chapter texts).
    void StavbaPageChanged(int index);
    // Before a report: the open chapter stored, every chapter's key in the document.
    void PripravTexty();
    // The section of a chapter's text: the current building's for a per-building chapter.
    QString SekceTextu(bool perBuilding) const;

    // Reads the page of the construction data and the tables of the document (the buildings were
    // read with "\Objekt\"); the messages of tables that could not be read.
    QStringList Load(tDataFile& data);
    void Save(tDataFile& data);

    // --- IKonstrukceOwner ---
    QString NazevUseku(const QString& guid) const override;
    QString NazevBudovy(const QString& guid) const override;
    int IndexUseku(const QString& guid) const override;
    QString BudovaUseku(const QString& guid) const override;
    int MaxSPB(const QString& guid1, const QString& guid2) const override;
    bool ZmenyAktivni() const override;
    void KonstrukceZmeneny() override;

private:
    T_MainVyp& fW;
    tKonstrukceTables fTables;
    tBudovyStavby fBudovy;
    QPointer<TInfoStavbaPage> fInfo;
    // The window deletes its children after its members: the pages go first, they use the tables.
    QPointer<TKonstrukcePage> fKonstrukce;
    QPointer<QWidget> fTexty;
    std::unique_ptr<tSkladTextu> fStore;
    QPointer<TSkladTextuPanel> fSklad;
    QPointer<TReportEdit> fReportEdit;
    // The pages go: their changes no longer reach the texts.
    bool fClosing = false;
};

} // namespace kx
