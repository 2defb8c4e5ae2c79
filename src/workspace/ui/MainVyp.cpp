#include "workspace/ui/MainVyp.h"

#include "core/app/AppIdentity.h"
#include "core/app/Exceptions.h"
#include "core/app/MsgBoxAnswers.h"
#include "core/datafile/DataFile.h"
#include "core/datafile/SectionLines.h"
#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/JustListBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ShowDialog.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/common/Budova.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "platform/FileLog.h"
#include "platform/Mail.h"
#include "report/ui/PreviewForm.h"
#include "workspace/MainPages.h"
#include "workspace/calc/RunVypocet.h"
#include "workspace/document/Desktop.h"
#include "workspace/document/DocumentFile.h"
#include "workspace/document/RepairData.h"
#include "workspace/report/ReportSource.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/KonstrukcePage.h"
#include "workspace/ui/RenamePU.h"
#include "workspace/ui/ResultPanel.h"
#include "workspace/ui/SeznamyOkna.h"
#include "workspace/ui/SkladTextuPanel.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/VysledkyPage.h"
#include "workspace/ui/VystupyStranky.h"
#include "workspace/ui/dialogs/NovaPolozka.h"
#include "workspace/ui/editor/EditorPieces.h"
#include "workspace/ui/editor/KonstrukceEditor.h"
#include "workspace/ui/editor/Vypocet02.h"
#include "workspace/ui/editor/Vypocet04.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString kProgram = u"Program"_s;

// A double click on a toolbar runs its command (the results' toolbars bring their page up to date).
class tDoubleClick final : public QObject
{
public:
    tDoubleClick(QWidget* target, std::function<void()> run) : QObject(target), fRun(std::move(run))
    {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        fRun();
        return true;
    }

private:
    std::function<void()> fRun;
};

QString Objekt()
{
    return QString::fromUtf16(cObjektSection);
}

// A page whose content comes later: one line of what will be there.
QWidget* NotePage(const QString& name, const QString& note)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* label = new QLabel(note, page);
    label->setObjectName(u"lbPoznamka"_s);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    return page;
}

// A list page: the list box on the left beside what it selects.
QSplitter* ListPage(QWidget* page, QWidget* list, QWidget* right)
{
    auto* split = new QSplitter(page);
    split->addWidget(list);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 800});
    (new QVBoxLayout(page))->addWidget(split);
    return split;
}

// The width of a list beside its page, and a stored one applied.
int ListWidth(const QSplitter* split)
{
    return split->sizes().value(0);
}

void SetListWidth(QSplitter* split, int width)
{
    if (width <= 0)
        return;
    const QList<int> sizes = split->sizes();
    split->setSizes({width, std::max(1, sizes.value(0) + sizes.value(1) - width)});
}

// A list box with its popup menu.
QMenu* ListMenu(QWidget* owner, TJustListBox* box, const QString& name)
{
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(owner);
    menu->setObjectName(name);
    QObject::connect(box, &QWidget::customContextMenuRequested, menu,
                     [box, menu](const QPoint& at) { menu->popup(box->viewport()->mapToGlobal(at)); });
    return menu;
}

// The bold title of the current object on its title panel.
QLabel* TitleLabel(QWidget* panel, const QString& name)
{
    auto* label = new QLabel(panel);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The page shown without a compartment; without any compartment it says how to make one.
void ZadnyUsek(QStackedWidget& editory, int pocetUseku)
{
    if (auto* none = editory.findChild<QLabel*>(u"lbZadnyUsek"_s))
        none->setText(pocetUseku > 0 ? u"Vyberte požární úsek."_s
                                     : u"Vyberte požární úsek.\nDokument zatím nemá žádný požární úsek: vytvořte "
                                       u"jej tlačítkem „Nový úsek“ nad seznamem úseků."_s);
}

// From this many compartments on, the opening's recalculation waits for the window to be shown;
// below it the recalculation at once costs less than a slice of the event loop.
constexpr qsizetype kPrepocetPoOtevreni = 20;

// Recalculates an object; a calculation error stays with it as its result.
void Prepocitej(tPol& object)
{
    try {
        object.Recalc();
    } catch (const ECalcError& e) {
        object.SetErrorStr(e.message());
    }
}

} // namespace

// The steps of reading the document that bind the window's lists and objects.
class T_MainVyp::tReader final : public IDocumentReader
{
public:
    explicit tReader(T_MainVyp& w) : fW(w) {}

    void ReadObjekt() override
    {
        tDataFile& data = fW.Data();
        CalcWindowHost().SetTemplatename(&fW, data.ReadString(Objekt(), klic::Template.Name(), QString()));
        if (fW.fStavba->Budovy().IsEmpty())
            fW.fStavba->Budovy().Read(data);
    }
    void ReadDesktop() override { fW.ReadDesktop(); }
    void ReadLists() override
    {
        fW.fMistnosti->Read();
        fW.fUseky->Read();
    }
    void SetFirstBuildingType(int type) override { fW.fStavba->InfoPage()->SetFirstBuildingType(fW.Data(), type); }
    void ReadInfoStavba() override { fW.fStavba->InfoPage()->ReadInfoStavba(fW.Data()); }
    void ReadCommonBuilding() override { fW.fStavba->InfoPage()->ReadCommonBuilding(fW.Data()); }
    void ConvertLists(int from, int to) override
    {
        fW.fMistnosti->PrevedVerzi(from, to, QString());
        fW.fUseky->PrevedVerzi(from, to, QString());
    }
    void Hint(const QString& text) override { fW.Hint(text); }

private:
    T_MainVyp& fW;
};

// Shows an object list in its list box: the items' texts and the selection; a selection made
// by the user goes to the list and to the window's click handler.
class T_MainVyp::tListBoxView final : public IListBoxView
{
public:
    tListBoxView(TJustListBox* box, std::function<void()> click) : fBox(box), fClick(std::move(click))
    {
        QObject::connect(box, &QListWidget::currentRowChanged, box, [this](int row) {
            if (fFilling || !List || row == List->rIndex())
                return;
            List->wIndex(row);
            fClick();
        });
    }

    QString NewItemName() const override { return fBox->NewItemName; }
    void ItemsChanged() override
    {
        if (!List)
            return;
        fFilling = true;
        auto done = qScopeGuard([this] { fFilling = false; });
        ShowItems(*fBox, List->Items(), List->rIndex());
    }
    void Click() override { fClick(); }
    void AfterDelete() override {}

    tSeznam* List = nullptr;

private:
    TJustListBox* fBox;
    std::function<void()> fClick;
    bool fFilling = false;
};

T_MainVyp::T_MainVyp(QWidget* parent) : CalcWindow(parent)
{
    setObjectName(u"MainVyp"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    fStavba = std::make_unique<tStavbaPages>(*this);
    tMainPageActions pages;
    pages.SkladOff = [this] {
        if (TSkladTextuPanel* sklad = fStavba->SkladTextu())
            sklad->SkladOff();
    };
    pages.FilterKonstrukce = [this](bool on) {
        if (on)
            fStavba->Tables().FilterPU(rAktUsek());
        else
            fStavba->Tables().ShowAll();
    };
    pages.ZmenaObjektu = [this] { return fStavba->InfoPage()->ZmenaObjektu(); };
    pages.ClearZmenaObjektu = [this] { fStavba->InfoPage()->ClearZmenaObjektu(); };
    pages.StopVypocet = [this] { fCalculation->StopVypocet(); };
    pages.WriteObjekt = [this] { WriteObjekt(); };
    pages.UpdateDataZBudovy = [this] { UpdateDataZBudovy(); };
    pages.RunVypocet = [this] { fCalculation->RunVypocet(); };
    pages.AutoVystup = [] { return _Ini().ReadBool(kProgram, u"AutoTisk"_s, true); };
    pages.VysledkyPage = [this] { return fPcVysledky->currentIndex(); };
    pages.ZmVypoctu = [this] { return fZmeny.zmVypoctu; };
    pages.ZmVypoctuAll = [this] { return fZmeny.zmVypoctuAll; };
    pages.ZmVypoctuRpt = [this] { return fZmeny.zmVypoctuRpt; };
    pages.JeZadanyReport = [this] { return fZprava->JeZadany(); };
    pages.ShowVypocet = [this] { AutoReport([this] { ShowVypocet(); }); };
    pages.ShowAllVypocty = [this] { AutoReport([this] { SHowAllVypocty(); }); };
    pages.GenerujReport = [this] { AutoReport([this] { GenerujReportProObjekt(QString(), true); }); };
    fMainPages = std::make_unique<tMainPages>(std::move(pages));
    CreatePages();
    fZmeny.SetDelay(_Ini().ReadInteger(kProgram, u"VypDelay"_s, 600));
    SetTabEditPosition(_Ini().ReadInteger(kProgram, u"PageTab"_s, 1));
    fZmeny.OnUpdateMenu = [this] { setWindowModified(fZmeny.Zmena()); };
    fZmeny.OnCaption = [this](const QString& caption) { fPnNastaveniVysledku->setText(caption); };
    // A timer that fires after the document went (the window closing) has nothing to calculate.
    fZmeny.OnTimerVypoctu = [this] {
        if (HasDocument())
            TimerVypoctuTimer();
    };
    fZmeny.OnTimerZmenyUseku = [this] {
        if (HasDocument())
            RunVypocet();
    };
    tVypocetHooks hooks;
    hooks.InEdit = [this] { return EditActive(); };
    hooks.AktUsek = [this]() -> tPol* { return fUseky ? fUseky->AktUsek() : nullptr; };
    hooks.Info = [this](const QString& text) {
        // The busy cursor goes with the status, one override at a time.
        if (!text.isEmpty() && !fBusyCursor)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        else if (text.isEmpty() && fBusyCursor)
            QGuiApplication::restoreOverrideCursor();
        fBusyCursor = !text.isEmpty();
        Hint(text);
    };
    hooks.ShowResult = [this](tPol* usek) { ShowVysledky(usek); };
    fCalculation = std::make_unique<tRunVypocet>(std::move(hooks));
}

T_MainVyp* T_MainVyp::CreateFromFile(const QString& fileName, const QString& startFrom, QWidget* parent)
{
    auto* w = new T_MainVyp(parent);
    w->Open(fileName, startFrom);
    return w;
}

T_MainVyp::~T_MainVyp()
{
    // Nothing calculates while the window's document and pages go (a start asked for meanwhile
    // would come after the window, and goes with its calculation).
    auto zapis = ZapisDokumentu();
    // A room panel borrowed by the floating window comes home before the pages go.
    for (T_Vypocet* editor : {fVypocet02, fVypocet04})
        if (editor && editor->ShowForm())
            editor->ShowForm()->hide();
    if (fVsechnyMistnosti)
        fVsechnyMistnosti->close();
    FreeDocument();
    // The editors' construction grids outlive the tables, which go with the members.
    for (T_Vypocet* editor : {fVypocet02, fVypocet04})
        if (editor)
            editor->KonstrukceEditor()->Odpoj();
    if (fBusyCursor)
        QGuiApplication::restoreOverrideCursor();
}

void T_MainVyp::SetCalculation(std::unique_ptr<IBackgroundCalculation> calculation)
{
    fCalculation = calculation ? std::move(calculation) : std::make_unique<tNoBackgroundCalculation>();
}

void T_MainVyp::FreeDocument()
{
    // A recalculation left from the opening goes with the document.
    fPrepocetOd = -1;
    if (fPrepocetTimer)
        fPrepocetTimer->stop();
    if (!fDoc && !fEmpty)
        return;
    auto zapis = ZapisDokumentu();
    for (T_Vypocet* editor : {fVypocet02, fVypocet04})
        if (editor)
            editor->DocumentGone();
    // Compartments refer to rooms and both to the editors: they go first.
    fUseky.reset();
    fMistnosti.reset();
    fStavba->Budovy().Clear();
    fViewUseky.reset();
    fViewMistnosti.reset();
    if (fDoc)
        fDoc->Close();
    fDoc.reset();
    fEmpty.reset();
}

tDataFile& T_MainVyp::Data() const
{
    return fDoc ? fDoc->Data() : *fEmpty;
}

QString T_MainVyp::ReadOnlyReason() const
{
    return fDoc ? fDoc->ReadOnlyReason() : fUnreadable;
}

// --- Opening ---

void T_MainVyp::Open(const QString& fileName, const QString& startFrom)
{
    fLoading = true;
    ICalcWindowHost& host = CalcWindowHost();
    SetFileName(fileName);
    Hint(u"Vytvářím základní modul..."_s);
    fMainIndex = 0;
    AssignFlat(this);
    CopyMistnosti_ = true;
    CreateNormyMenus();
    CreateListMenus();

    OpenOptions options;
    options.newFileSource = startFrom;
    options.historyDir = host.HistoryFolder();
    options.defaultFileName = host.DefaultContentFile();
    // A twin left by auto-save means the last changes were not saved.
    options.askRestore = [] {
        return MsgBox(u"Obnovení souboru"_s,
                      u"POZOR!!! Předchozí upravy nebyly úplně uloženy!\r\nChcete obnovit soubor do posledního "
                      u"známého stavu z automatickém ukládání?"_s,
                      mbYesNo, mbYes, mbxQuery) == mrYes;
    };
    fDoc = std::make_unique<DocumentFile>();
    try {
        const OpenResult opened = fDoc->Open(fileName, options);
        if (opened.readOnly)
            MsgBox(u"Pozor"_s, opened.readOnlyReason, DefMsgButton, mbOK, mbxWarrning);
    } catch (const Exception& e) {
        // What cannot be read is never overwritten: the window opens empty and saves nothing.
        fDoc.reset();
        fEmpty = std::make_unique<tDataFile>();
        fUnreadable = e.message();
        MsgBox(u"Chyba"_s, e.message(), DefMsgButton, mbOK, mbxError);
    }
    tDataFile& data = Data();
    ModelContext(data);
    setWindowTitle(GetCaption());

    fStavba->InfoPage()->ReadTypVypoctu(data);
    fViewMistnosti = std::make_unique<tListBoxView>(fLbMistnosti, [this] { MistnostClick(); });
    fViewUseky = std::make_unique<tListBoxView>(fLbUseky, [this] { UsekClick(); });
    fMistnosti = std::make_unique<tMistnosti>(
        this, this, Objekt(), u"Místnosti"_s, u"Místnost"_s, &data,
        [this](const QString& n) { return NewMistnost(n); }, fViewMistnosti.get());
    fUseky = std::make_unique<tUseky>(
        this, this, fMistnosti.get(), Objekt(), u"Úseky"_s, u"Úsek"_s, &data,
        [this](const QString& n) { return NewUsek(n); }, fViewUseky.get());
    fViewMistnosti->List = fMistnosti.get();
    fViewUseky->List = fUseky.get();

    EditOff();
    try {
        ReadData();
        fPcStavba->setCurrentIndex(std::clamp(LoadPC(Data(), u"pcStavba"_s), 0, fPcStavba->count() - 1));
        fPcVysledky->setCurrentIndex(std::clamp(LoadPC(Data(), u"pcVysledky"_s), 0, fPcVysledky->count() - 1));
        if (fPcMain->currentIndex() == pgVysledky)
            fPcMain->setCurrentIndex(pgUseky);
        fMainIndex = fPcMain->currentIndex();
    } catch (const Exception& e) {
        LogError(u"Dokument"_s, FFileName + u": "_s + e.message());
        Hint(e.message());
    } catch (const std::exception& e) {
        LogError(u"Dokument"_s, FFileName + u": "_s + QString::fromLocal8Bit(e.what()));
        Hint(QString::fromLocal8Bit(e.what()));
    }
    EditOn();
    // What reading found damaged is named; the document stays read-only (never saved over).
    if (fDoc && !fDoc->Damage().isEmpty())
        MsgBox(u"Pozor"_s, fDoc->Damage(), DefMsgButton, mbOK, mbxWarrning);
    // The chapter texts of the document's template.
    fStavba->InitTexty(TemplateName());
    if (fPcMain->currentIndex() == pgZprava)
        fPcMain->setCurrentIndex(pgStavba);

    Hint(Format(u"Soubor \"%s\" otevřen.", {FFileName}));
    fCalculation->RunVypocet();
    fLoading = false;
}

void T_MainVyp::ReadData()
{
    EditOff();
    auto finally = qScopeGuard([this] {
        EditOn();
        if (EditActive())
            fCalculation->RunVypocet();
        UpdateUseky();
        wZmena(false);
    });
    tReader reader(*this);
    if (fDoc) {
        fDoc->Read(reader);
    } else {
        reader.ReadObjekt();
        reader.ReadLists();
    }
    for (const QString& message : fStavba->Load(Data()))
        Hint(message);
    Hint(u"Přepočítávám výsledky..."_s);
    // A large document's window is shown before its compartments are recalculated: the shown one
    // by the background calculation, the rest in slices after it.
    if (fUseky->Count() < kPrepocetPoOtevreni)
        RunVypocty();
    else
        ZacniPrepocet();
    Hint(u"Aktualizuji zobrazení..."_s);
}

namespace {

// Calls its function before any input reaches a window: the input may change what a waiting
// calculation would read.
class tPredVstupem final : public QObject
{
public:
    explicit tPredVstupem(std::function<void()> before) : fBefore(std::move(before)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::Close: fBefore(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> fBefore;
};

} // namespace

void T_MainVyp::ZacniPrepocet()
{
    if (!fUseky || fUseky->Count() == 0)
        return;
    fPrepocetOd = 0;
    if (!fPrepocetTimer) {
        fPrepocetTimer = new QTimer(this);
        fPrepocetTimer->setInterval(0);
        connect(fPrepocetTimer, &QTimer::timeout, this, [this] { PrepocitejDalsi(20); });
    }
    if (!fPredVstupem) {
        fPredVstupem = std::make_unique<tPredVstupem>([this] { DokonciPrepocet(); });
        qApp->installEventFilter(fPredVstupem.get());
    }
    fPrepocetTimer->start();
}

void T_MainVyp::DokonciPrepocet()
{
    PrepocitejDalsi(-1);
}

void T_MainVyp::PrepocitejDalsi(qint64 budgetMs)
{
    if (fPrepocetOd < 0 || fVPrepoctu)
        return;
    fVPrepoctu = true;
    QElapsedTimer slice;
    slice.start();
    {
        // As at the opening: no change is marked and the editors read what they show.
        auto zapis = ZapisDokumentu(tZapisDokumentu::rzWait);
        const bool zmena = Modified();
        const bool loading = std::exchange(fLoading, true);
        tEditOff off(fZmeny);
        auto restore = qScopeGuard([this, zmena, loading] {
            fLoading = loading;
            if (Modified() != zmena)
                wZmena(zmena);
        });
        const int count = fUseky ? static_cast<int>(fUseky->Count()) : 0;
        while (fPrepocetOd >= 0 && fPrepocetOd < count) {
            if (tPol* usek = fUseky->rPol(fPrepocetOd))
                Prepocitej(*usek);
            ++fPrepocetOd;
            if (budgetMs >= 0 && slice.elapsed() >= budgetMs)
                break;
        }
        if (fPrepocetOd >= 0 && fPrepocetOd < count) {
            Hint(Format(u"Přepočítávám výsledky... (%d z %d)", {fPrepocetOd, count}));
        } else {
            fPrepocetOd = -1;
            fPrepocetTimer->stop();
            if (fPredVstupem)
                qApp->removeEventFilter(fPredVstupem.get());
            Hint(QString());
        }
    }
    fVPrepoctu = false;
    if (fPrepocetOd < 0 && fUseky) {
        // The compartment shown is calculated again after the rest, as a recalculation at once
        // leaves it, and the construction grid shows the compartments' new degrees.
        UpdateStavy();
        if (T_Vypocet* editor = AktivniEditor(); editor && editor->KonstrukceEditor()->isVisible())
            editor->KonstrukceEditor()->UpdateAll();
        fCalculation->RunVypocet();
    }
}

void T_MainVyp::RunVypocty()
{
    // The main thread calculates the objects: the worker may not be calculating them too.
    auto zapis = ZapisDokumentu();
    for (const tPolItem& item : fUseky->Items())
        if (item.object)
            Prepocitej(*item.object);
}

void T_MainVyp::PrepocitejUseky()
{
    auto zapis = ZapisDokumentu();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    auto restore = qScopeGuard([this] {
        setUpdatesEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    });
    // Each compartment is shown in its editor once, the selected one last again.
    const int selected = fLbUseky->currentRow();
    for (int i = 0; i < fLbUseky->count(); ++i) {
        fLbUseky->setCurrentRow(i);
        if (i != selected)
            UsekClick();
    }
    fLbUseky->setCurrentRow(selected);
    UsekClick();
    RunVypocty();
    UpdateStavy();
}

// --- The pages ---

void T_MainVyp::CreatePages()
{
    fPcMain = new QTabWidget(this);
    fPcMain->setObjectName(u"pcMain"_s);
    fPcMain->setTabPosition(QTabWidget::West);

    auto* pcStavba = fPcStavba = new QTabWidget;
    pcStavba->setObjectName(u"pcStavba"_s);
    pcStavba->addTab(fStavba->InfoPage(), u"Informace o stavbě"_s);
    pcStavba->addTab(fStavba->TextyPage(), u"Texty pro PBŘ"_s);
    pcStavba->addTab(fStavba->KonstrukcePage(), u"Konstrukce"_s);
    auto* tsStavba = new QWidget;
    tsStavba->setObjectName(u"tsStavba"_s);
    (new QVBoxLayout(tsStavba))->addWidget(pcStavba);

    auto* pcVysledky = fPcVysledky = new QTabWidget;
    pcVysledky->setObjectName(u"pcVysledky"_s);
    fVysledky = new TVysledkyPage(*this);
    VysledkyBar(fVysledky, true);
    pcVysledky->addTab(fVysledky, u"Výpočet"_s);
    const auto fileName = [this] { return FFileName; };
    const auto refuse = [this] { return fVysledky->Refuse(); };
    fVsechny = new TVystupovaStranka(u"tsVypocetAll"_s, u"rveAll"_s, tDruhVystupu::Vysledky, fileName, refuse);
    // Landscape A4, as the results editor.
    fVsechny->Editor().pageSetup().landscape = true;
    VysledkyBar(fVsechny, false);
    pcVysledky->addTab(fVsechny, u"Všechny výpočty"_s);
    auto* tsVysledky = new QWidget;
    tsVysledky->setObjectName(u"tsVysledky"_s);
    fPnNastaveniVysledku = new QLabel(tsVysledky);
    fPnNastaveniVysledku->setObjectName(u"pnNastaveniVysledku"_s);
    auto* vysledkyLayout = new QVBoxLayout(tsVysledky);
    vysledkyLayout->addWidget(fPnNastaveniVysledku);
    vysledkyLayout->addWidget(pcVysledky, 1);

    fPcMain->addTab(tsStavba, u"  Stavba a objekty"_s);
    fPcMain->addTab(CreateUsekyPage(), u"  Požární úseky  "_s);
    fPcMain->addTab(CreateMistnostiPage(), u"  Místnosti  "_s);
    fPcMain->addTab(tsVysledky, u"  Výsledky  "_s);
    T_PreviewForm::tHooks preview;
    preview.documentText = [this] { return Data().SaveToBytes(); };
    preview.refuse = refuse;
    preview.editorFocus = [](QTextEdit* editor) { CalcWindowHost().UpdateEditor(editor, editor == nullptr); };
    preview.hint = [this](const QString& text) { Hint(text); };
    fZprava = new T_PreviewForm(this, std::move(preview));
    fZprava->SetActiveFile(PreviewFile());
    auto* tsZprava = new QWidget;
    tsZprava->setObjectName(u"tsZprava"_s);
    fZprava->DockTo(tsZprava);
    fPcMain->addTab(tsZprava, u"Kompletní PBŘ"_s);
    fPcMain->setTabVisible(pgMistnosti, _Ini().ReadBool(kProgram, u"Místnosti"_s, false));
    connect(fPcMain, &QTabWidget::currentChanged, this, [this](int index) { MainPageChanged(index); });
    connect(pcVysledky, &QTabWidget::currentChanged, this, [this] { MainPageChanged(fPcMain->currentIndex()); });
    connect(pcStavba, &QTabWidget::currentChanged, this, [this](int index) { fStavba->StavbaPageChanged(index); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fPcMain);
    fPmUseky->addMenu(fVysledky->TiskUsekuMenu());
}

QWidget* T_MainVyp::CreateUsekyPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"tsUseky"_s);
    fLbUseky = new TJustListBox;
    fLbUseky->setObjectName(u"lbUseky"_s);
    fLbUseky->setProperty("tag", 2);
    fLbUseky->NewItemName = u"%d. úsek"_s;
    fPmUseky = ListMenu(this, fLbUseky, u"pmUseky"_s);

    // The compartment's title panel: its name and its standard.
    auto* title = fPnNUseku = new QWidget;
    title->setObjectName(u"pnUsekTitle"_s);
    title->installEventFilter(this);
    fPmBudovy = new QMenu(this);
    fPmBudovy->setObjectName(u"pmBudovy"_s);
    fLbUsek = TitleLabel(title, u"lbUsek"_s);
    fSbNorma = new QToolButton(title);
    fSbNorma->setObjectName(u"sbNorma"_s);
    fSbNorma->setProperty("tag", 2);
    fSbNorma->setToolTip(u"Norma požárního úseku"_s);
    // The title's popup is the standard button's too.
    fSbNorma->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fSbNorma, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (fMnMetoda2)
            fMnMetoda2->popup(fSbNorma->mapToGlobal(at));
    });
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(4, 2, 4, 2);
    titleLayout->addWidget(fLbUsek, 1);
    titleLayout->addWidget(fSbNorma);

    fEditory = new QStackedWidget;
    fEditory->setObjectName(u"pnEditory"_s);
    auto* none = new QLabel(u"Vyberte požární úsek."_s);
    none->setObjectName(u"lbZadnyUsek"_s);
    none->setAlignment(Qt::AlignCenter);
    none->setWordWrap(true);
    fEditory->addWidget(none);

    fLbUseky->setItemDelegate(new tUsekyDelegate(fLbUseky));
    auto* results = fVysledkyPR = new QListWidget;
    results->setObjectName(u"VysledkyPR"_s);
    results->setMaximumHeight(160);
    results->setMouseTracking(true);
    // Left, it keeps no selection.
    results->installEventFilter(this);
    // The hovered line as its hint: a long line is cut off by the panel's width.
    connect(results, &QListWidget::itemEntered, results,
            [results](QListWidgetItem* item) { results->setToolTip(item ? item->text() : QString()); });

    auto* right = fPnUsek = new QWidget;
    right->setObjectName(u"pnUsek"_s);
    right->installEventFilter(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(title);
    rightLayout->addWidget(fEditory, 1);
    rightLayout->addWidget(results);

    // "Nový úsek" above the list, under the standard shown on sbNorma.
    auto* column = new QWidget;
    column->setObjectName(u"pnSeznamUseku"_s);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(2);
    fSbNewUsek = new QToolButton(column);
    fSbNewUsek->setObjectName(u"sbNewUsek"_s);
    fSbNewUsek->setText(u"Nový úsek"_s);
    fSbNewUsek->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(fSbNewUsek, &QToolButton::clicked, this, [this] { mnNewUsekClick(); });
    columnLayout->addWidget(fSbNewUsek);
    columnLayout->addWidget(fLbUseky, 1);
    fSpUseky = ListPage(page, column, right);
    return page;
}

QWidget* T_MainVyp::CreateMistnostiPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"tsMistnosti"_s);
    fLbMistnosti = new TJustListBox;
    fLbMistnosti->setObjectName(u"lbMistnosti"_s);
    fLbMistnosti->setProperty("tag", 1);
    fLbMistnosti->NewItemName = u"%d. místnost"_s;
    fLbMistnosti->setItemDelegate(new tMistnostiDelegate(fLbMistnosti));
    fLbMistnosti->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fPmMistnosti = ListMenu(this, fLbMistnosti, u"pmMistnosti"_s);

    auto* right = new QWidget;
    auto* title = new QWidget;
    title->setObjectName(u"pnNMistnostiPanel"_s);
    fPnNMistnosti = TitleLabel(title, u"pnNMistnosti"_s);
    fLbNorma = new QLabel(title);
    fLbNorma->setObjectName(u"lbNorma"_s);
    fLbNorma->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(4, 2, 4, 2);
    titleLayout->addWidget(fPnNMistnosti, 1);
    titleLayout->addWidget(fLbNorma, 1);
    auto* kalkulacka = new QToolButton(title);
    kalkulacka->setObjectName(u"sbKalkulacka"_s);
    kalkulacka->setText(u"Kalkulačka"_s);
    kalkulacka->setToolTip(u"Kalkulačka"_s);
    // The field being typed in keeps the focus: the calculator works on it.
    kalkulacka->setFocusPolicy(Qt::NoFocus);
    connect(kalkulacka, &QToolButton::clicked, this, [] { CalcWindowHost().Kalkulacka(); });
    titleLayout->addWidget(kalkulacka);
    fParentM = new QStackedWidget;
    fParentM->setObjectName(u"pnMistnostHost"_s);
    fParentM->addWidget(NotePage(u"pnMistnostNone"_s, u"Vyberte místnost."_s));
    fPnMistnost = fParentM;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(title);
    rightLayout->addWidget(fParentM, 1);
    // The whole content, which the window of all rooms borrows.
    auto* content = new QWidget(page);
    content->setObjectName(u"pnMistnostXXX"_s);
    (new QVBoxLayout(page))->addWidget(content);
    page->layout()->setContentsMargins(0, 0, 0, 0);
    fSpMistnosti = ListPage(content, fLbMistnosti, right);
    return page;
}

void T_MainVyp::VysledkyBar(QWidget* page, bool first)
{
    auto* bar = new QWidget(page);
    bar->setObjectName(first ? u"pnZobrazitVysledek"_s : u"pnZobrazitVysledekAll"_s);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    const QString names[3] = {first ? u"SpeedButton8"_s : u"SpeedButton11"_s,
                              first ? u"SpeedButton9"_s : u"SpeedButton10"_s,
                              first ? u"SpeedButton1"_s : u"SpeedButton3"_s};
    const QString texts[3] = {u"Zobrazit výpočet"_s, u"Zobrazit všechny výpočty"_s, u"Zobrazit před tiskem"_s};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(bar);
        b->setObjectName(names[i]);
        b->setText(texts[i]);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] {
            if (i == 2) {
                if (fPcVysledky->currentWidget() == fVsechny)
                    fVsechny->Preview();
                else
                    fVysledky->Preview();
                return;
            }
            fMainPages->ZobrazitVypocet(i, [this](int sub) { fPcVysledky->setCurrentIndex(sub); });
        });
    }
    row->addStretch(1);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    new tDoubleClick(bar, [this] { MainPageChanged(fPcMain->currentIndex()); });
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->insertWidget(0, bar);
}

void T_MainVyp::PCChangeON()
{
    fMainPages->PCChangeON();
}

void T_MainVyp::PCChangeOFF()
{
    fMainPages->PCChangeOFF();
}

bool T_MainVyp::inPCChange() const
{
    return fMainPages->inPCChange();
}

void T_MainVyp::MainPageChanged(int index)
{
    // The results open on their calculation: choosing it here regenerates nothing by itself.
    if (index == pgVysledky && fMainIndex != pgVysledky) {
        PCChangeON();
        const auto off = qScopeGuard([this] { PCChangeOFF(); });
        fPcVysledky->setCurrentIndex(0);
    }
    fMainIndex = index;
    if (isVisible()) {
        // The first toolbar's show buttons are needed where the views do not regenerate themselves.
        const bool manual = !_Ini().ReadBool(kProgram, u"AutoTisk"_s, true);
        for (const QString& name : {u"SpeedButton8"_s, u"SpeedButton9"_s})
            if (auto* b = fPcVysledky->findChild<QToolButton*>(name))
                b->setVisible(manual);
    }
    setUpdatesEnabled(false);
    const auto paint = qScopeGuard([this] { setUpdatesEnabled(true); });
    fMainPages->Change(index, isVisible());
}

// --- Standards ---

void T_MainVyp::CreateNormyMenus()
{
    fMnNewUsek = fPmUseky->addMenu(u"&Nový úsek"_s);
    fMnNewUsek->setObjectName(u"mnNewUsek"_s);
    QMenu* copy = fPmUseky->addMenu(u"&Kopie úseku"_s);
    copy->setObjectName(u"mnCopyUsek"_s);
    QAction* bez = copy->addAction(u"&Bez místností"_s, this, [this] { DuplikUsek(false); });
    bez->setObjectName(u"mnCopyUsekBez"_s);
    bez->setProperty("tag", 2);
    QAction* s = copy->addAction(u"&Včetně místností"_s, this, [this] { DuplikUsek(true); });
    s->setObjectName(u"mnCopyUsekS"_s);
    s->setProperty("tag", 2);
    connect(fPmUseky, &QMenu::aboutToShow, this, [this, copy] { copy->setEnabled(fLbUseky->count() > 0); });
    QAction* rename = fPmUseky->addAction(u"Hromadně přejmenovat PU..."_s, this, [this] { HromadnePrejmenovatPU(); });
    rename->setObjectName(u"mnHromadnePrejmenovat"_s);
    rename->setVisible(false);
    fMnNorma = new QMenu(this);
    fMnNorma->setObjectName(u"mnNorma"_s);
    const int mask = CalcWindowHost().HiddenStandards();
    int i = 0;
    for (const tNormaInfo& n : Normy()) {
        QAction* a = fMnNewUsek->addAction(QString::fromUtf16(n.menuCaption));
        a->setObjectName(QString::fromUtf16(n.action));
        a->setProperty("tag", n.code);
        a->setEnabled(true);
        a->setVisible(!NormaSkryta(i++, mask));
        connect(a, &QAction::triggered, this, [this, a] { NovaNorma(a); });
    }
    for (QAction* source : fMnNewUsek->actions()) {
        QAction* item = fMnNorma->addAction(source->text());
        item->setProperty("tag", source->property("tag"));
        item->setEnabled(source->isEnabled());
        item->setVisible(source->isVisible());
        connect(item, &QAction::triggered, this, [this, item] { CSN7308XXClick(item); });
    }
    connect(fMnNorma, &QMenu::aboutToShow, this, [this] { fMnNorma->setDefaultAction(GetMenuItem(rNorma())); });
    connect(fSbNorma, &QToolButton::clicked, this,
            [this] { fMnNorma->popup(fSbNorma->mapToGlobal(QPoint(0, fSbNorma->height()))); });
    wNorma(LastNewNorma);
}

int T_MainVyp::rNorma() const
{
    return fSbNorma->property("tag").toInt();
}

void T_MainVyp::wNorma(int code)
{
    if (QAction* item = GetMenuItem(code))
        SetNorma(item);
}

void T_MainVyp::SetNorma(const QAction* item)
{
    fSbNorma->setProperty("tag", item->property("tag"));
    fSbNorma->setText(item->text());
}

QAction* T_MainVyp::GetMenuItem(int code) const
{
    for (QAction* a : fMnNorma->actions())
        if (a->property("tag").toInt() == code)
            return a;
    return nullptr;
}

T_Vypocet* T_MainVyp::AktVypocet(int code)
{
    int family = RodinaNormy(code);
    if (family == 0) {
        MsgBox(u"Pozor"_s, Format(u"Neznámá norma (%d)?" u"?!\rBude použito ČSN 73 0802!", {code}), DefMsgButton, mbOK,
               mbxError);
        family = 2;
    }
    T_Vypocet*& editor = family == 4 ? fVypocet04 : fVypocet02;
    if (!editor) {
        // A new editor reads its stored pages from the document.
        auto zapis = ZapisDokumentu();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        EditOff();
        auto restore = qScopeGuard([this] {
            EditOn();
            QApplication::restoreOverrideCursor();
        });
        Hint(HintVytvarimModul(code));
        T_Vypocet* made = family == 4 ? static_cast<T_Vypocet*>(new T_Vypocet04(this)) : new T_Vypocet02(this);
        editor = made;
        made->Create();
        made->NastavPC(fTabEditPosition);
    }
    editor->wNorma(code);
    return editor;
}

int T_MainVyp::ReadNormu(const QString& kind, const QString& name)
{
    return kx::ReadNormu(Data(), kind, name, rNorma(),
                         [](const QString& text) { MsgBox(u"Pozor"_s, text, DefMsgButton, mbOK, mbxError); });
}

namespace {

// Reading a large document keeps the window alive: its events are taken every 100 ms, not for
// every object made.
void ProcessEventsSometimes()
{
    static QElapsedTimer last;
    if (last.isValid() && last.elapsed() < 100)
        return;
    QApplication::processEvents();
    last.start();
}

} // namespace

std::unique_ptr<tPol> T_MainVyp::NewUsek(const QString& name)
{
    ProcessEventsSometimes();
    return AktVypocet(ReadNormu(QString::fromUtf16(idUsek), name))->NewUsek(name);
}

std::unique_ptr<tPol> T_MainVyp::NewMistnost(const QString& name)
{
    ProcessEventsSometimes();
    return AktVypocet(ReadNormu(QString::fromUtf16(idMistnost), name))->NewMistnost(name);
}

void T_MainVyp::NovaNorma(QAction* action)
{
    LastNewNorma = action->property("tag").toInt();
    SetNorma(action);
    mnNewUsekClick();
}

void T_MainVyp::CSN7308XXClick(QAction* item)
{
    EditOff();
    auto finally = qScopeGuard([this] {
        EditOn();
        // The editor pages come later; none shows the fire-risk page, so the results refresh.
        fCalculation->RunVypocet();
        fCalculation->WaitVypocet();
        wZmena(true);
    });
    const int old = rNorma();
    SetNorma(item);
    const int code = rNorma();
    const QString guid = rAktUsek();
    if (code == old || guid.isEmpty())
        return;
    // The calculation may be reading the compartment and its rooms.
    auto zapis = ZapisDokumentu();
    fUseky->WritePol();
    fUseky->AktUsek()->WriteInteger(klic::Norma, code);
    fUseky->Old = -1;
    // The old object lets its rooms go before the new one takes them, or they would seem to
    // belong to two compartments.
    if (auto* before = dynamic_cast<tUsek*>(fUseky->AktUsek()))
        for (const tPolItem& item : before->MojeMistnosti())
            if (auto* room = dynamic_cast<tMistnost*>(item.object); room && room->Usek() == before)
                room->SetUsek(nullptr);
    wUsek(guid, Vypocet()->NewUsek(guid));
    if (auto* usek = dynamic_cast<tUsek*>(rUsek(guid))) {
        ZmenaNormyMistnosti(code, usek->MojeMistnosti());
        usek->AssignMistnosti();
    }
    UpdateUseky();
    fUseky->ChangePol();
    ShowEditor(Vypocet());
}

void T_MainVyp::ZmenaNormyMistnosti(int code, const QList<tPolItem>& rooms)
{
    auto zapis = ZapisDokumentu();
    if (fMistnosti->AktPol())
        fMistnosti->WritePol();
    fMistnosti->Old = -1;
    T_Vypocet* editor = AktVypocet(code);
    // All new rooms are made before any old one is freed, so that no compartment can take a new
    // room for a freed one at the same address.
    std::vector<std::pair<QString, std::unique_ptr<tPol>>> made;
    for (const tPolItem& item : QList<tPolItem>(rooms)) {
        const QString guid = item.object ? item.object->ReadGUID() : item.text;
        if (fMistnosti->IndexOfGUID(guid) < 0)
            continue;
        auto room = editor->NewMistnost(guid);
        // Every room keeps its new standard, not only the one a save writes.
        room->WriteInteger(klic::Norma, code);
        made.emplace_back(guid, std::move(room));
    }
    for (auto& [guid, room] : made)
        wMistnost(guid, std::move(room));
    // A room listed by another compartment too is bound again to its new object.
    for (const tPolItem& item : fUseky->Items())
        if (auto* usek = dynamic_cast<tUsek*>(item.object))
            usek->AssignMistnosti();
    if (fMistnosti->AktPol())
        fMistnosti->ChangePol();
}

void T_MainVyp::ShowEditor(T_Vypocet* editor)
{
    if (IEditorPage* page = editor ? editor->Page(u"pnZadani"_s) : nullptr)
        page->Dock();
}

// --- Lists ---

void T_MainVyp::UsekClick()
{
    tPol* usek = fUseky->AktUsek();
    if (!usek) {
        fLbUsek->clear();
        ZadnyUsek(*fEditory, fUseky->Count());
        fEditory->setCurrentIndex(0);
        fVysledkyPR->clear();
        return;
    }
    auto zapis = ZapisDokumentu();
    EditOff();
    auto finally = qScopeGuard([this] {
        EditOn();
        // The window shows one compartment at a time: its results follow shortly.
        fVysledkyPR->clear();
        if (fUseky->AktUsek()) {
            fStavba->Tables().FilterPU(rAktUsek());
            fZmeny.StartZmenyUseku();
            fZmeny.zmVypoctu = true;
        }
    });
    fUseky->ChangePol();
    if (usek->Norma == 0) {
        usek->Norma = LastNewNorma;
        usek->WriteInteger(klic::Norma, LastNewNorma);
    }
    wNorma(usek->Norma);
    UpdateNadpisUseku();
    ShowEditor(AktVypocet(usek->Norma));
}

void T_MainVyp::MistnostClick()
{
    if (!fMistnosti->AktPol())
        return;
    auto zapis = ZapisDokumentu();
    tEditOff off(fZmeny);
    fMistnosti->ChangePol();
    UpdateNormuM();
    // Copy, cut and paste of the main window follow the room the user chose.
    CalcWindowHost().ACChange(fLbMistnosti);
}

void T_MainVyp::UpdateUseky()
{
    if (fUseky)
        ZadnyUsek(*fEditory, fUseky->Count());
    if (fViewUseky)
        fViewUseky->ItemsChanged();
    if (fViewMistnosti)
        fViewMistnosti->ItemsChanged();
    UpdateStavy();
    UpdateNadpisUseku();
    // The room's title names its compartment, which may have changed.
    if (fMistnosti && fMistnosti->Count() > 0)
        UpdateNormuM();
}

void T_MainVyp::UpdateStavy()
{
    auto cteni = CteniDokumentu();
    if (fUseky)
        UpdateSeznamUseku(*fLbUseky, *fUseky);
    if (fMistnosti)
        UpdateSeznamMistnosti(*fLbMistnosti, *fMistnosti);
}

void T_MainVyp::UpdateNazvyUseku(bool plain)
{
    if (!fUseky)
        return;
    {
        // The visible name reads the compartment's building.
        auto cteni = CteniDokumentu();
        fUseky->ShowNames(plain);
    }
    // The store asks for plain names only for its own while: the box keeps showing its texts.
    if (!plain && fViewUseky)
        fViewUseky->ItemsChanged();
}

bool T_MainVyp::ApendMistnost(tPol& room)
{
    auto* usek = dynamic_cast<tUsek*>(fUseky ? fUseky->AktUsek() : nullptr);
    if (!usek)
        return false;
    auto zapis = ZapisDokumentu();
    usek->ApendMistnost(room);
    return true;
}

QList<tPol*> T_MainVyp::Budovy() const
{
    return fStavba->Budovy().List();
}

tReportData T_MainVyp::ReportData()
{
    DokonciPrepocet();
    tReportData d;
    d.data = &Data();
    d.useky = fUseky.get();
    d.mistnosti = fMistnosti.get();
    d.budovy = [this] { return Budovy(); };
    d.tabulky = &fStavba->Tables();
    d.fileName = FFileName;
    d.updateBudovy = [this] {
        if (fUseky)
            fStavba->Budovy().UpdateBudovy(*fUseky, Data().ReadInteger(Objekt(), klic::TypVypoctu.Name(), 0) == 1);
    };
    return d;
}

tPol* T_MainVyp::rUsek(const QString& guid) const
{
    if (tPol* p = fUseky->rPol(fUseky->IndexOfGUID(guid)))
        return p;
    KX_THROW(Exception, Format(u"Úsek \"%s\" nenalezen!", {guid}));
}

tPol* T_MainVyp::rMistnost(const QString& guid) const
{
    if (tPol* p = fMistnosti->rPol(fMistnosti->IndexOfGUID(guid)))
        return p;
    KX_THROW(Exception, Format(u"Místnost \"%s\" nenalezena!", {guid}));
}

void T_MainVyp::wUsek(const QString& guid, std::unique_ptr<tPol> object)
{
    const int at = fUseky->IndexOfGUID(guid);
    if (at < 0)
        KX_THROW(Exception, Format(u"Úsek \"%s\" nenalezen!", {guid}));
    auto zapis = ZapisDokumentu();
    fUseky->ReplacePol(at, std::move(object));
}

void T_MainVyp::wMistnost(const QString& guid, std::unique_ptr<tPol> object)
{
    const int at = fMistnosti->IndexOfGUID(guid);
    if (at < 0)
        KX_THROW(Exception, Format(u"Místnost \"%s\" nenalezena!", {guid}));
    auto zapis = ZapisDokumentu();
    fMistnosti->ReplacePol(at, std::move(object));
}

int T_MainVyp::IndexOfGuid(const tSeznam& list, const QString& text)
{
    const QList<tPolItem>& items = list.Items();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].object && items[i].object->ReadGUID() == text)
            return i;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].text.compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString T_MainVyp::rAktUsek() const
{
    tPol* p = fUseky ? fUseky->AktUsek() : nullptr;
    return p ? p->ReadGUID() : QString();
}

QString T_MainVyp::rAktMistnost() const
{
    tPol* p = fMistnosti ? fMistnosti->AktMistnost() : nullptr;
    return p ? p->ReadGUID() : QString();
}

// --- Calculations and their results ---

bool T_MainVyp::InConvert() const
{
    return fDoc && fDoc->InConvert();
}

T_Vypocet* T_MainVyp::AktivniEditor() const
{
    // Never made here: a result or a timer needs no editor that is not there yet.
    return RodinaNormy(rNorma()) == 4 ? fVypocet04 : fVypocet02;
}

bool T_MainVyp::JdouZobrazitMistnosti() const
{
    // Not while the room panel is borrowed by a dialog.
    const QWidget* tab = fPcMain ? fPcMain->widget(pgMistnosti) : nullptr;
    return fPnMistnost && tab && tab->isAncestorOf(fPnMistnost);
}

void T_MainVyp::TimerVypoctuTimer()
{
    T_Vypocet* editor = AktivniEditor();
    const int stranka = editor && editor->pcUseky ? editor->pcUseky->currentIndex() : 0;
    const auto* skupina = editor ? editor->findChild<QComboBox*>(u"Skupina34"_s) : nullptr;
    // A room edited in its dialog counts as the rooms page.
    const int hlavni = fAktivniStranka >= 0 ? fAktivniStranka : fPcMain->currentIndex();
    const unsigned co = CoPocitat(hlavni, stranka, JdouZobrazitMistnosti(), rNorma(),
                                  skupina ? skupina->currentIndex() : -1);
    if (co & kpMistnost)
        editor ? editor->VypocetMistnosti() : VypocetMistnosti();
    if (co & kpUsek)
        editor ? editor->VypocetUseku() : VypocetUseku();
    if (editor && (co & kpCesta))
        editor->VypocetCesty();
    if (co & kpRun)
        RunVypocet();
    if (editor && (co & kpOdstup))
        editor->VypocetOdstupu();
    if (editor && (co & kpVetrani))
        editor->VypocetVetrani();
}

void T_MainVyp::VypocetMistnosti()
{
    ZapisAPocitej(fMistnosti.get());
}

void T_MainVyp::VypocetUseku()
{
    ZapisAPocitej(fUseky.get());
}

void T_MainVyp::ZapisAPocitej(tSeznam* list)
{
    if (InConvert())
        return;
    {
        auto zapis = ZapisDokumentu();
        if (list && list->AktPol())
            list->WritePol();
    }
    RunVypocet();
}

void T_MainVyp::ShowResult(QLabel* panel, tPol* object)
{
    if (InConvert() || !panel)
        return;
    bool ok = true;
    QString caption;
    if (object) {
        auto zapis = ZapisDokumentu();
        object->Write();
        Prepocitej(*object);
        ok = object->OkVypocet();
        caption = u"  "_s + object->GetResult();
    }
    SetResultPanel(*panel, ok, caption);
}

void T_MainVyp::FitVysledky()
{
    // The whole result, its level of fire safety too, shows without scrolling; a long error
    // text keeps the editor at least two thirds of the page.
    const int rows = std::max(1, fVysledkyPR->count());
    const int row = std::max(fVysledkyPR->sizeHintForRow(0), fVysledkyPR->fontMetrics().height());
    // Of the compartment's whole area, which the pane's own height does not change.
    const int area = fPnUsek ? fPnUsek->height() : fEditory->height() + fVysledkyPR->height();
    const int cap = std::max(160, area / 3);
    const int fit = rows * row + 2 * fVysledkyPR->frameWidth() + 4;
    fVysledkyPR->setFixedHeight(std::min(fit, cap));
}

void T_MainVyp::ShowVysledky(tPol* usek)
{
    {
        // The worker has ended its calculation; the lock only keeps this read in order with the
        // next. It is let go before the editor's page, which may write and so hold the document.
        auto cteni = CteniDokumentu();
        for (TJustListBox* list : {fLbUseky, fLbMistnosti})
            if (!list->hasFocus())
                list->viewport()->update();
        if (fUseky)
            UpdateSeznamUseku(*fLbUseky, *fUseky);
        if (fMistnosti)
            UpdateSeznamMistnosti(*fLbMistnosti, *fMistnosti);
        fVysledkyPR->setUpdatesEnabled(false);
        fVysledkyPR->clear();
        if (usek) {
            const tVysledkyUseku v = VysledkyUseku(*usek);
            fVysledkyPR->addItems(v.lines);
            SetResultColours(*fVysledkyPR, v.ok);
        }
        FitVysledky();
        fVysledkyPR->setUpdatesEnabled(true);
    }
    if (T_Vypocet* editor = AktivniEditor()) {
        // The compartment's rooms drawn by their new results: which are candidates.
        editor->KresliMistnosti();
        tEditOff off(fZmeny);
        editor->UpdatePage(-1);
    }
}

// --- Commands ---

void T_MainVyp::RunCommand(int command)
{
    if (fVysledky->Refuse())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return;
    // The tag of a list box names its kind; other controls' tags mean other things (the
    // standard's button holds its code).
    const int tag = dynamic_cast<TJustListBox*>(focus) ? ControlTag(focus) : 0;
    tSeznam* list = tag == 2 ? static_cast<tSeznam*>(fUseky.get()) : tag == 1 ? fMistnosti.get() : nullptr;
    if (!list && (command < 17 || command > 19 || tag <= 0))
        return;
    switch (command) {
    case 16: fVysledky->PrintObjekt(true); break;
    case 17:
    case 18:
    case 19:
        try {
            command == 17 ? CopyPol(tag) : command == 18 ? PastePol(tag) : CutPol(tag);
        } catch (const Exception& e) {
            MsgBox(u"Chyba"_s, e.message(), DefMsgButton, mbOK, mbxError);
        } catch (const EAbort&) {
        }
        break;
    case 20: RecalcObject(dynamic_cast<TJustListBox*>(focus)); break;
    default: break;
    }
}

void T_MainVyp::PrintAndOpenObjekt()
{
    if (fVysledky->Refuse())
        return;
    fVysledky->PrintObjekt(false);
    fVysledky->SaveAndOpenRtf();
}

bool T_MainVyp::SendMail()
{
    if (fVysledky->Refuse() || !fDoc)
        return false;
    if (Modified()) {
        try {
            Save(false);
        } catch (const Exception& e) {
            MsgBox(u"Chyba"_s, e.message(), DefMsgButton, mbOK, mbxError);
            return false;
        }
        // A document without a name stays unsaved when the name is not given.
        if (Modified())
            return false;
    }
    // The file is locked with an advisory lock only, so the mail client reads it as it is.
    const bool sent = kx::SendMail({u"Výpočtový soubor programu Kalorix Office."_s, QString(), FFileName});
    if (!sent)
        MsgBox(u"Chyba"_s, u"Poštovního klienta nelze spustit."_s, DefMsgButton, mbOK, mbxError);
    return sent;
}

bool T_MainVyp::GetCheckBoxSekce() const
{
    const QWidget* tools = fStavba->TextyPage()->findChild<QWidget*>(u"pnTools"_s);
    return tools && !tools->isHidden();
}

void T_MainVyp::SetCheckBoxSekce(bool visible)
{
    if (QWidget* tools = fStavba->TextyPage()->findChild<QWidget*>(u"pnTools"_s))
        tools->setVisible(visible);
}

void T_MainVyp::Metoda31Click()
{
    auto* usek = dynamic_cast<tUsek*>(fUseky ? fUseky->AktUsek() : nullptr);
    if (!usek || fVysledky->Refuse())
        return;
    auto zapis = ZapisDokumentu();
    usek->SetMetoda3(!usek->Metoda3());
    wZmena(true);
    UpdateUseky();
}

// --- Copying objects ---

tSeznam* T_MainVyp::Seznam(int number)
{
    if (number < 1 || number > 10)
        KX_THROW(Exception, Format(u"Neznámý seznam (%d)!", {number}));
    if (number == 1)
        return fMistnosti.get();
    if (number == 2)
        return fUseky.get();
    // The variant lists are the current compartment's, as the editor shows them; without the
    // editor they do not exist yet.
    T_Vypocet* editor = AktivniEditor();
    return editor ? editor->SeznamNebo(number) : nullptr;
}

void T_MainVyp::CopyPol(int number)
{
    if (fDoc || fEmpty)
        ModelContext(Data()).ForAll = false;
    tSeznam* list = Seznam(number);
    if (!list || !list->AktPol())
        return;
    // What the editor shows goes into the section the copy is made of.
    auto zapis = ZapisDokumentu();
    list->WritePol();
    QStringList lines{ClipID(number)};
    list->WorkPol().CopyTo(lines);
    const QString text = lines.join(u"\r\n"_s);
    QGuiApplication::clipboard()->setText(text);
    // Paste follows what the clipboard now holds.
    CalcWindowHost().ACChange(nullptr);
}

void T_MainVyp::CutPol(int number)
{
    // Cut copies and leaves the object in its list; a paste makes a second object.
    CopyPol(number);
}

void T_MainVyp::PastePol(int number)
{
    ModelContext(Data()).ForAll = false;
    tSeznam* list = Seznam(number);
    if (!list)
        return;
    const QString text = QGuiApplication::clipboard()->text();
    QStringList lines = text.split(QRegularExpression(u"\r\n|\r|\n"_s));
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    // A head line names the list the objects were copied from: they go into a list of that kind only.
    if (!lines.isEmpty() && lines.first().startsWith(ClipID(0).left(ClipID(0).indexOf(u'=') + 1)) &&
        lines.first() != ClipID(number)) {
        MsgBox(u"Chyba"_s, u"Ve schránce jsou objekty jiného seznamu, sem je vložit nelze."_s, DefMsgButton, mbOK,
               mbxError);
        return;
    }
    if (!RunPaste([&] { list->PastePol(lines); }))
        return;
    UpdateUseky();
    wZmena(true);
}

void T_MainVyp::DuplikUsek(bool withRooms)
{
    ModelContext(Data()).ForAll = false;
    if (!fUseky->AktPol())
        return;
    CopyMistnosti_ = withRooms;
    const auto restore = qScopeGuard([this] { CopyMistnosti_ = true; });
    if (!RunPaste([this] {
            fUseky->WritePol();
            fUseky->DuplikPol();
        }))
        return;
    UpdateUseky();
    wZmena(true);
}

bool T_MainVyp::HromadnePrejmenovatPU()
{
    if (!fUseky)
        return false;
    // The names and the order of the compartments change under the calculation.
    auto zapis = ZapisDokumentu();
    if (!RunRenamePU(*fUseky, this))
        return false;
    UsekClick();
    UpdateUseky();
    wZmena(true);
    return true;
}

QMenu* T_MainVyp::PopupBudovy(const QPoint& at)
{
    fPmBudovy->clear();
    auto* usek = dynamic_cast<tUsek*>(fUseky ? fUseky->AktUsek() : nullptr);
    if (!usek)
        return fPmBudovy;
    tPol* own = usek->Budova();
    const QList<tPol*> budovy = Budovy();
    for (int i = 0; i < budovy.size(); ++i) {
        QAction* a = fPmBudovy->addAction(budovy[i]->Name);
        a->setCheckable(true);
        a->setChecked(own && budovy[i]->ReadGUID().compare(own->ReadGUID(), Qt::CaseInsensitive) == 0);
        a->setProperty("tag", i);
        connect(a, &QAction::triggered, this, [this, i] { mnBudovyClick(i); });
    }
    fPmBudovy->popup(at);
    return fPmBudovy;
}

void T_MainVyp::mnBudovyClick(int index)
{
    auto* usek = dynamic_cast<tUsek*>(fUseky ? fUseky->AktUsek() : nullptr);
    tPol* budova = Budovy().value(index);
    if (!usek || !budova)
        return;
    // The compartment and the construction rows change under the calculation.
    auto zapis = ZapisDokumentu();
    usek->SetBudova(budova->ReadGUID());
    UpdateDataZBudovy();
    fStavba->Tables().SetObjekt(usek->ReadGUID(), budova->ReadGUID());
    fStavba->InfoPage()->UpdateBudovy();
    // The item shows the compartment's visible name, which names its building.
    fUseky->RenameItem(fUseky->rIndex(), usek->Name);
    UpdateUseky();
    wZmena(true);
}

void T_MainVyp::UpdateDataZBudovy()
{
    T_Vypocet* editor = AktivniEditor();
    if (!editor || !editor->Usek())
        return;
    auto zapis = ZapisDokumentu();
    tEditOff off(fZmeny);
    editor->UpdateDataZBudovy();
}

bool T_MainVyp::RunPaste(const std::function<void()>& paste)
{
    // Pasting makes objects and writes into the document.
    auto zapis = ZapisDokumentu();
    try {
        paste();
    } catch (const EAbort&) {
        return false;
    } catch (const Exception& e) {
        MsgBox(u"Chyba"_s, e.message(), DefMsgButton, mbOK, mbxError);
        return false;
    }
    return true;
}

void T_MainVyp::CopyMaterial(const QString& oldGUID, const QString& newGUID)
{
    fStavba->Tables().CopyMaterial(oldGUID, newGUID);
}

void T_MainVyp::CopyUzavery(const QString& oldGUID, const QString& newGUID)
{
    fStavba->Tables().CopyUzavery(oldGUID, newGUID);
}

void T_MainVyp::RepairData()
{
    auto zapis = ZapisDokumentu();
    kx::RepairData(
        *fUseky, *fMistnosti, [this](const QString& text) { Hint(text); },
        [this](tPol& room, tPol& usek) {
            auto* u = dynamic_cast<tUsek*>(&usek);
            if (!u)
                return;
            // A room of the other family is made anew in its compartment's.
            const int own = RodinaNormy(room.ReadInteger(klic::Norma));
            if (own != 0 && own != RodinaNormy(u->Norma)) {
                MoveMistnost(&room, nullptr, u);
                return;
            }
            u->ApendMistnost(room);
            Prepocitej(*u);
        });
    wZmena(true);
}

// --- The document's name, changes, saving ---

void T_MainVyp::SetFileName(const QString& fileName)
{
    FFileName = fileName;
    setWindowTitle(GetCaption());
    if (fZprava)
        fZprava->SetActiveFile(PreviewFile());
}

QString T_MainVyp::PreviewFile() const
{
    return CalcWindowHost().ReportFolder() + QFileInfo(FFileName).fileName();
}

QString T_MainVyp::GetCaption() const
{
    return QFileInfo(FFileName).completeBaseName();
}

void T_MainVyp::WriteData()
{
    DokonciPrepocet();
    // A save wants the results of the running calculation, and nothing may calculate while the
    // lists write.
    auto zapis = ZapisDokumentu(tZapisDokumentu::rzWait);
    WriteDesktop();
    fMistnosti->Write();
    fUseky->Write();
    fStavba->Save(Data());
    WriteSections();
}

void T_MainVyp::ReadDesktop()
{
    tDesktop d;
    d.pcMain = fPcMain->currentIndex();
    WorkDesktop(Data(), dwRead, d);
    // The output pages calculate and write the document when shown, and the lists are not read
    // yet: a document saved on them opens where the end of opening would move it anyway.
    if (d.pcMain == pgZprava)
        d.pcMain = pgStavba;
    else if (d.pcMain == pgVysledky)
        d.pcMain = pgUseky;
    if (d.pcMain >= 0 && d.pcMain < fPcMain->count() && fPcMain->isTabVisible(d.pcMain))
        fPcMain->setCurrentIndex(d.pcMain);
    SetListWidth(fSpUseky, d.pnUseky);
    SetListWidth(fSpMistnosti, d.pnMistnosti);
    if (fZprava)
        fZprava->SetStartPage(d.StartPage);
}

void T_MainVyp::WriteDesktop()
{
    // The keys of panels this window does not have yet keep what the document holds.
    tDesktop d;
    WorkDesktop(Data(), dwRead, d);
    d.Program = AppVersion(u"FileVersion"_s);
    d.pcMain = fPcMain->currentIndex();
    d.pnUseky = ListWidth(fSpUseky);
    d.pnMistnosti = ListWidth(fSpMistnosti);
    // The editor's page as shown; without an editor the page the document was opened on.
    if (T_Vypocet* editor = AktivniEditor(); editor && editor->pcUseky)
        d.pcUseky = editor->pcUseky->currentIndex();
    else
        d.pcUseky = LoadPC(Data(), klic::pcUseky.Name());
    if (fZprava)
        d.StartPage = fZprava->StartPage()->value();
    WorkDesktop(Data(), dwWrite, d);
    SavePC(Data(), {{u"pcStavba"_s, fPcStavba->currentIndex()}, {u"pcVysledky"_s, fPcVysledky->currentIndex()}});
}

void T_MainVyp::Save(bool autoSave)
{
    if (!fDoc) {
        if (!autoSave)
            KX_THROW(EFileError, fUnreadable);
        return;
    }
    if (autoSave && !Modified())
        return;
    const DocumentFile::SaveAction action = fDoc->Decide(autoSave);
    if (action == DocumentFile::SaveAction::SaveAs) {
        const QString name = CalcWindowHost().PickSaveFileName(SaveAsName());
        if (!name.isEmpty())
            SaveAs(name);
        return;
    }
    WriteData();
    fDoc->SaveToFile(FFileName, autoSave);
    if (!autoSave)
        wZmena(false);
}

QString T_MainVyp::SaveAsName() const
{
    // What the page shows: the document takes it only as the save writes it.
    const auto* shown = fStavba->InfoPage()->findChild<QLineEdit*>(klic::Nazev.Name());
    QString nazev = shown            ? shown->text()
                    : fDoc || fEmpty ? Data().ReadString(Objekt(), klic::Nazev.Name(), QString())
                                     : QString();
    // Only a name is offered: what would make it a path or a name the system refuses goes.
    static const QRegularExpression forbidden(u"[\\\\/:*?\"<>|\\x00-\\x1f]"_s);
    nazev = nazev.replace(forbidden, u"_"_s).trimmed();
    while (nazev.startsWith(u'.'))
        nazev.remove(0, 1);
    if (nazev.isEmpty())
        return FFileName;
    return QFileInfo(FFileName).absoluteDir().filePath(nazev + u".kxc"_s);
}

void T_MainVyp::SaveAs(const QString& fileName)
{
    if (!fDoc)
        KX_THROW(EFileError, fUnreadable);
    WriteData();
    fDoc->SaveToFile(fileName, false, true);
    SetFileName(fDoc->FileName());
    wZmena(false);
}

bool T_MainVyp::NovaPolozka(const QString& caption, const QString& prompt, QString& name, bool inPaste,
                             bool& insertWithoutAsking)
{
    bool series = inPaste;
    QString entered = name;
    if (!Nova_Polozka(caption, prompt, entered, series, &fCopyFlag, this) || entered.trimmed().isEmpty())
        return false;
    insertWithoutAsking = inPaste && series;
    name = entered.trimmed();
    return true;
}

QString T_MainVyp::OpravName(const QString& name)
{
    return fCopyFlag.Active ? fCopyFlag.Oprav(name) : name;
}

bool T_MainVyp::Confirm(const QString& text, const QString& caption)
{
    return MsgBox(caption, text, mbYesNo, mbNo, mbxQuery) == mrYes;
}

void T_MainVyp::Hint(const QString& text) const
{
    CalcWindowHost().ShowHint(text);
}

// --- Activation and closing ---

void T_MainVyp::FormActivate()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !fMistnosti)
        return;
    const bool inEditor = (fVypocet02 && fVypocet02->Owns(focus)) || (fVypocet04 && fVypocet04->Owns(focus));
    if (!inEditor)
        return;
    EditOff();
    auto on = qScopeGuard([this] { EditOn(); });
    auto cteni = CteniDokumentu();
    CalcWindowHost().SetTemplatename(this, Data().ReadString(Objekt(), klic::Template.Name(), QString()));
    ApplyChangeStyle();
}

void T_MainVyp::keyPressEvent(QKeyEvent* e)
{
    // Enter moves to the next field, as Tab does; it closes or confirms nothing.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        focusNextChild();
        e->accept();
        return;
    }
    CalcWindow::keyPressEvent(e);
}

void T_MainVyp::closeEvent(QCloseEvent* e)
{
    // A protocol being written keeps the window and its document.
    if (fVysledky->Refuse()) {
        e->ignore();
        return;
    }
    if (!fMistnosti) {
        e->accept();
        return;
    }
    // The editors keep their layout in the document that may be saved now.
    for (T_Vypocet* editor : {fVypocet02, fVypocet04})
        if (editor)
            editor->FormClose();
    if (Modified()) {
        const int answer = MsgBox(u"Pozor"_s, Format(u"Soubor \"%s\" není uložen, chcete jej uložit ?", {FFileName}),
                                  mbYesNoCancel, mbYes, mbxQuery);
        if (answer == mrCancel || answer == mrNone) {
            e->ignore();
            return;
        }
        if (answer == mrYes) {
            try {
                Save(false);
            } catch (const Exception& ex) {
                // A save that failed closes nothing: the changes would be lost.
                MsgBox(u"Chyba"_s, ex.message(), DefMsgButton, mbOK, mbxError);
                e->ignore();
                return;
            }
            // A new document whose name the user did not give is not saved: it stays open.
            if (Modified()) {
                e->ignore();
                return;
            }
        }
    }
    ICalcWindowHost& host = CalcWindowHost();
    if (QFileInfo::exists(FFileName))
        host.AddRecentFiles(FFileName);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        host.SetChildState(sub->isMaximized() ? 2 : sub->isMinimized() ? 1 : 0);
    // Closing the document file removes its twin and lets the lock go.
    FreeDocument();
    e->accept();
}

} // namespace kx
