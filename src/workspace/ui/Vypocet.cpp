#include "workspace/ui/Vypocet.h"

#include "core/app/Exceptions.h"
#include "core/app/MsgBoxAnswers.h"
#include "core/datafile/DataFile.h"
#include "core/text/EditNValue.h"
#include "core/text/NumberFormat.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/JustListBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/WindowUpdateLock.h"
#include "model/base/ModelContext.h"
#include "model/base/Objekty.h"
#include "model/base/PrintObj.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/common/Varianta.h"
#include "workspace/document/Desktop.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/FocusColours.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/editor/CestyPage.h"
#include "workspace/ui/editor/EditorDialogs.h"
#include "workspace/ui/editor/EditorLists.h"
#include "workspace/ui/editor/EditorPieces.h"
#include "workspace/ui/editor/HasiciPristrojePage.h"
#include "workspace/ui/editor/KonstrukceEditor.h"
#include "workspace/ui/editor/MistnostPanel.h"
#include "workspace/ui/editor/OdstupyPage.h"
#include "workspace/ui/editor/UsekPage.h"
#include "workspace/ui/editor/VetraniPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QWidget* AddPage(QTabWidget* pages, const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    new QVBoxLayout(page);
    pages->addTab(page, caption);
    return page;
}

// The pages of pcUseky in their fixed order.
const char16_t* const kStranky[] = {u"tsUsek", u"tsKonstrukce", u"tsCesty", u"tsOdstupy", u"tsHasicaky", u"tsOdvetrani"};

// The stored sizes of the editor: the panel and whether its height (else its width) is kept.
struct tRozmer
{
    const char16_t* name;
    bool height;
};
const tRozmer kRozmery[] = {
    {u"pnCesty", true},           {u"pnOdstupy", true},         {u"pnUsekyCesty", false},
    {u"pnVariantyCesty", false},  {u"pnVariantyOdstupu", false}, {u"pnVarOdvetrani", false},
    {u"pnOdvetrani", true},
};

int Extent(const QWidget* w, bool height)
{
    if (auto* split = qobject_cast<const QSplitter*>(w->parentWidget())) {
        const int at = split->indexOf(const_cast<QWidget*>(w));
        const int size = split->sizes().value(at);
        if (size > 0)
            return size;
    }
    return height ? w->height() : w->width();
}

void SetExtent(QWidget* w, bool height, int value)
{
    if (value <= 0)
        return;
    if (auto* split = qobject_cast<QSplitter*>(w->parentWidget())) {
        QList<int> sizes = split->sizes();
        const int at = split->indexOf(w);
        if (at >= 0 && at < sizes.size() && sizes.size() > 1) {
            // The neighbour takes the difference, so the splitter keeps its size.
            const int other = at + 1 < sizes.size() ? at + 1 : at - 1;
            sizes[other] = std::max(1, sizes[other] + sizes[at] - value);
            sizes[at] = value;
            split->setSizes(sizes);
        }
        return;
    }
    if (height)
        w->resize(w->width(), value);
    else
        w->resize(value, w->height());
}

// A rich-text editor that sits at the top of its panel (dynamic property "alignTop").
QList<QTextEdit*> TopEditors(const QWidget* root)
{
    QList<QTextEdit*> list;
    for (QTextEdit* e : root->findChildren<QTextEdit*>())
        if (e->acceptRichText() && e->property("alignTop").toBool() && !e->objectName().isEmpty())
            list.append(e);
    return list;
}

void Prepocitej(tPol& object)
{
    try {
        object.Vypocet();
    } catch (const ECalcError& e) {
        object.SetErrorStr(e.message());
    }
}

} // namespace

T_Vypocet::T_Vypocet(T_MainVyp* owner, int family)
    : QWidget(owner), fOwner(owner), fOkno(owner), fRodina(family), fNorma(family)
{
    setObjectName(family == 4 ? u"Vypocet04"_s : u"Vypocet02"_s);
    setWindowTitle(family == 4 ? u"Výpočet 04"_s : u"Výpočet 02"_s);
    // The form is never shown: its containers are docked into the window.
    setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    MainPc = new QTabWidget(this);
    MainPc->setObjectName(u"MainPc"_s);
    MainPc->tabBar()->hide();
    layout->addWidget(MainPc);

    tsUseky = AddPage(MainPc, u"tsUseky"_s, u"Požární úseky"_s);
    pnZadani = new QWidget(tsUseky);
    pnZadani->setObjectName(u"pnZadani"_s);
    tsUseky->layout()->addWidget(pnZadani);
    auto* zadani = new QVBoxLayout(pnZadani);
    zadani->setContentsMargins(0, 0, 0, 0);
    pcUseky = new QTabWidget(pnZadani);
    pcUseky->setObjectName(u"pcUseky"_s);
    zadani->addWidget(pcUseky);
    tsUsek = AddPage(pcUseky, u"tsUsek"_s, u"Požární riziko"_s);
    tsKonstrukce = AddPage(pcUseky, u"tsKonstrukce"_s, u"Konstrukce"_s);
    tsCesty = AddPage(pcUseky, u"tsCesty"_s, u"Únikové cesty"_s);
    tsOdstupy = AddPage(pcUseky, u"tsOdstupy"_s, u"Odstupy"_s);
    tsHasicaky = AddPage(pcUseky, u"tsHasicaky"_s, u"Protipožární zásah"_s);
    tsOdvetrani = AddPage(pcUseky, u"tsOdvetrani"_s, u"Odvětrání"_s);

    tsMistnosti = AddPage(MainPc, u"tsMistnosti"_s, u"Místnosti"_s);
    pnMistnost = new QWidget(tsMistnosti);
    pnMistnost->setObjectName(u"pnMistnost"_s);
    tsMistnosti->layout()->addWidget(pnMistnost);
    auto* mistnost = new QVBoxLayout(pnMistnost);
    mistnost->setContentsMargins(0, 0, 0, 0);
    sxMistnost = new QScrollArea(pnMistnost);
    sxMistnost->setObjectName(u"sxMistnost"_s);
    // The room's controls belong to the room, never to the compartment around them.
    sxMistnost->setProperty("tag", -1);
    sxMistnost->setWidgetResizable(true);
    mistnost->addWidget(sxMistnost);
    sxMistnostBody = new QWidget;
    sxMistnostBody->setObjectName(u"sxMistnostBody"_s);
    new QVBoxLayout(sxMistnostBody);
    sxMistnost->setWidget(sxMistnostBody);

    // The fire-risk page: the family's inputs beside the compartment's rooms.
    auto* risk = new QWidget(tsUsek);
    auto* riskLayout = new QHBoxLayout(risk);
    riskLayout->setContentsMargins(0, 0, 0, 0);
    tsUsek->layout()->addWidget(risk);
    fUsekPage = new tUsekPage(this, risk);
    riskLayout->addWidget(fUsekPage, 1);
    riskLayout->addWidget(MistnostiUsekuPanel(*this, risk));
    fMistnostPanel = new tMistnostPanel(this, sxMistnostBody);
    sxMistnostBody->layout()->addWidget(fMistnostPanel);
    fKonstrukceEditor = new tKonstrukceEditor(*this, tsKonstrukce);
    tsKonstrukce->layout()->addWidget(fKonstrukceEditor);

    // The containers docked into the window go with its hosts, which may be freed before the
    // editor is.
    fHlidani[0] = connect(pnZadani, &QObject::destroyed, this, [this] { pnZadani = nullptr; });
    fHlidani[1] = connect(sxMistnost, &QObject::destroyed, this, [this] { sxMistnost = nullptr; });

    // Design values of the pages keep their decimals ("g" would show 18,5 as 19 in a field of
    // two digits, and record that as the default).
    SetGlobalFloatFormat(u"n"_s);
    CreatePages();
    CreateLists();
    connect(pcUseky, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A window that let its document go (closing) has no layout left to keep.
        if (!pnZadani || fBezDokumentu)
            return;
        // The editor is active while the focus is in it or, having been there, still in the
        // window: it comes in from elsewhere (the window activated) or leaves the window.
        auto inWindow = [this](const QWidget* w) { return w && (w == fOkno || fOkno->isAncestorOf(w)); };
        if (Owns(now) && !fActive) {
            if (inWindow(old))
                fActive = true;
            else
                FormActivate();
        } else if (fActive && !inWindow(now)) {
            // Stored once the focus has settled: a window being freed takes its editor along
            // before then, and nothing is written into a document going away.
            fActive = false;
            fDeactivatePending = true;
            QTimer::singleShot(0, this, [this] {
                // Closing the window cancels it: the document it would write is gone by then.
                if (std::exchange(fDeactivatePending, false) && !fBezDokumentu)
                    FormDeactivate();
            });
        }
    });
}

T_Vypocet::~T_Vypocet()
{
    // The form's own end frees what it still holds: nothing of it may be asked meanwhile.
    disconnect(qApp, nullptr, this, nullptr);
    for (const QMetaObject::Connection& c : fHlidani)
        disconnect(c);
}

void T_Vypocet::CreatePages()
{
    VytvorStrankuCest(*this, tsCesty);
    fCestyPage = new tCestyPage(this, tsCesty);
    // The route page's lists and choices: white while the user is in one, pale yellow otherwise.
    auto* colours = new tFocusColours(tsCesty);
    for (QWidget* w : tsCesty->findChildren<QWidget*>())
        if (qobject_cast<QListWidget*>(w) || qobject_cast<QComboBox*>(w)) {
            w->installEventFilter(colours);
            tFocusColours::Set(*w, false);
        }
    fHasiciPristrojePage = new tHasiciPristrojePage(this, tsHasicaky);
    tsHasicaky->layout()->addWidget(fHasiciPristrojePage);
    VytvorStrankuOdstupu(*this, tsOdstupy);
    VytvorStrankuVetrani(*this, tsOdvetrani);
    fOdstupyPage = new tOdstupyPage(*this);
    fVetraniPage = new tVetraniPage(*this);
}

void T_Vypocet::CreateLists()
{
    for (int n = 1; n <= 10; ++n) {
        TJustListBox* box = ListBoxOf(n);
        if (!box)
            continue;
        fLists[n] = std::make_unique<tEditorListBox>(*this, box, n);
        box->installEventFilter(this);
        box->viewport()->installEventFilter(this);
        box->OnAfterChange = [this, n](QObject*) { RenameDone(n); };
        // Drags carry the objects' GUIDs; the lists take them back by them.
        box->DragKeys = GUIDyRadku(*box);
        box->setDragEnabled(true);
        box->setAcceptDrops(true);
        box->viewport()->setAcceptDrops(true);
        // Several rooms move together.
        if (n == 1) {
            box->setSelectionMode(QAbstractItemView::ExtendedSelection);
            box->OnDblClick = [this](QObject*) { UpravitMistnost(); };
        }
        fMenus[n] = findChild<QMenu*>(QString::fromUtf16(SeznamDef(n).menu));
        if (fMenus[n])
            connect(fMenus[n], &QMenu::aboutToShow, this, [this, n] { PopupSeznam(n); });
    }
}

void T_Vypocet::Create()
{
    if (fCreated)
        return;
    fCreated = true;
    CreateFamily();
    JoinEditorDialogs(*this);
    // The change group shows for ČSN 73 0834 only; a family that has not built it yet gets an
    // empty one, so that the rule has its panel.
    if (!Control(u"pn34"_s)) {
        auto* pn34 = new QWidget(fUsekPage);
        pn34->setObjectName(u"pn34"_s);
        fUsekPage->layout()->addWidget(pn34);
    }
    FormCreate();
    AssignImplic(Data(), this);
    SetNorma(fNorma);
}

void T_Vypocet::FormCreate()
{
    const int odvetrani = pcUseky->indexOf(tsOdvetrani);
    if (pcUseky->currentIndex() == odvetrani)
        pcUseky->setCurrentIndex(0);
    // Venting objects of older documents still bind and print; new input has no place.
    pcUseky->setTabVisible(odvetrani, false);
    for (int i = 0; i < int(std::size(kStranky)); ++i)
        if (pcUseky->widget(i) == nullptr || pcUseky->widget(i)->objectName() != QString::fromUtf16(kStranky[i]))
            KX_THROW(Exception, Format(u"Assertion failed: pořadí stránek editoru (%d) (Vypocet)", {i}));
    if (auto* ext = ControlAs<QTabWidget>(u"pcCestyExt"_s))
        for (int i = 0; i < ext->count(); ++i)
            if (ext->tabText(i) == u"Pavlače"_s)
                ext->setCurrentIndex(i);
    SetGlobalFloatFormat(u"n"_s);
    if (QWidget* pn34 = Control(u"pn34"_s)) {
        const int nevim = Control(u"pnNevim"_s) ? Control(u"pnNevim"_s)->height() : 0;
        const int osob = Control(u"pnOsob"_s) ? Control(u"pnOsob"_s)->height() : 0;
        OsobyOn = pn34->height() - nevim;
        PuvodOn = pn34->height() - osob;
        AllOff = pn34->height() - nevim - osob;
    }
    RizikoHeight = fUsekPage->Panel3()->height();
    for (const QString& name : {u"pnVysledekOdstupu"_s, u"pnVysledkuCesty"_s})
        if (QWidget* panel = Control(name)) {
            QFont f = panel->font();
            f.setBold(true);
            panel->setFont(f);
            ShowResult(qobject_cast<QLabel*>(panel), nullptr);
        }
    AssignFlat(this);
    CreatePrintLists();
    LoadPages();
    fKonstrukceEditor->LoadGridView();
    UseWindowFace();
    // A moved splitter is stored and shared with the other family's editor.
    for (const QWidget* root : Roots())
        for (QSplitter* split : root->findChildren<QSplitter*>())
            connect(split, &QSplitter::splitterMoved, this, [this, split](int, int handle) {
                if (inEdit())
                    ChangeDesktop(split, handle);
            });
}

void T_Vypocet::UseWindowFace()
{
    // The window's face for every control; each keeps its own size and style, and none follows a
    // later face of the window (the window takes its frame's when it is placed in one). Set on the
    // editor and on the two containers that are docked out of it, the face reaches their controls
    // by inheritance; only a control that still shows another one (its own, or a window's of its
    // own) is set itself. A font set on every control would resolve each one's subtree again.
    const QStringList families = fOwner->font().families();
    const auto face = [&families](QWidget* w) {
        QFont f = w->font();
        f.setFamilies(families);
        w->setFont(f);
    };
    for (QWidget* root : {static_cast<QWidget*>(this), pnZadani, static_cast<QWidget*>(sxMistnost)})
        if (root)
            face(root);
    for (const QWidget* root : Roots())
        // Parents come before their children here, so a control set passes its face on first.
        for (QWidget* w : root->findChildren<QWidget*>())
            if (w->font().families() != families)
                face(w);
}

// --- Pages and sizes ---

QList<QTabWidget*> T_Vypocet::PageControls() const
{
    QList<QTabWidget*> list;
    for (const QWidget* root : Roots())
        for (QTabWidget* pc : root->findChildren<QTabWidget*>())
            if (pc != MainPc && !pc->objectName().isEmpty() && !list.contains(pc))
                list.append(pc);
    return list;
}

void T_Vypocet::LoadPages()
{
    EditOff();
    auto on = qScopeGuard([this] { EditOn(); });
    for (QTabWidget* pc : PageControls()) {
        // The distance variant's page follows its type, never a stored index.
        if (pc->objectName() == u"pcOdstupy"_s)
            continue;
        const int index = LoadPC(Data(), pc->objectName());
        if (index >= 0 && index < pc->count() && pc->isTabVisible(index))
            pc->setCurrentIndex(index);
    }
}

QList<QPair<QString, int>> T_Vypocet::StoredPages() const
{
    QList<QPair<QString, int>> pages;
    for (QTabWidget* pc : PageControls())
        pages.append({pc->objectName(), pc->currentIndex()});
    return pages;
}

QString T_Vypocet::DesktopKey(const QString& control) const
{
    QString cls = QString::fromLatin1(metaObject()->className());
    cls = cls.mid(cls.lastIndexOf(u':') + 1);
    return cls + u'.' + control;
}

QList<QPair<QString, int>> T_Vypocet::DesktopSizes() const
{
    QList<QPair<QString, int>> sizes;
    for (const tRozmer& r : kRozmery)
        if (QWidget* w = Control(QString::fromUtf16(r.name)))
            sizes.append({DesktopKey(w->objectName()), Extent(w, r.height)});
    for (const QWidget* root : Roots())
        for (QTextEdit* e : TopEditors(root))
            sizes.append({DesktopKey(e->objectName()), e->height()});
    return sizes;
}

void T_Vypocet::LoadWriteDesktop(bool load)
{
    const QString desktop = QString::fromUtf16(cDesktopSection);
    tDataFile& data = Data();
    if (!load) {
        for (const auto& [key, size] : DesktopSizes())
            data.WriteInteger(desktop, key, size);
        return;
    }
    for (const tRozmer& r : kRozmery)
        if (QWidget* w = Control(QString::fromUtf16(r.name)))
            SetExtent(w, r.height, data.ReadInteger(desktop, DesktopKey(w->objectName()), Extent(w, r.height)));
    for (const QWidget* root : Roots())
        for (QTextEdit* e : TopEditors(root)) {
            const int h = data.ReadInteger(desktop, DesktopKey(e->objectName()), e->height());
            if (h > 0)
                e->setFixedHeight(h);
        }
}

bool T_Vypocet::StoredDiffers() const
{
    tDataFile& data = Data();
    const QString desktop = QString::fromUtf16(cDesktopSection);
    for (const auto& [key, size] : DesktopSizes())
        if (data.ReadInteger(desktop, key, -1) != size)
            return true;
    for (const auto& [name, index] : StoredPages())
        if (data.ReadInteger(desktop, name, -1) != index)
            return true;
    return false;
}

void T_Vypocet::FormActivate()
{
    fActive = true;
    LoadPages();
    LoadWriteDesktop(true);
    fKonstrukceEditor->LoadGridView();
}

void T_Vypocet::FormDeactivate()
{
    fActive = false;
    StoreDesktop();
    fKonstrukceEditor->SaveGridView();
}

void T_Vypocet::FormClose()
{
    fDeactivatePending = false;
    StoreDesktop();
    fKonstrukceEditor->SaveGridView();
}

void T_Vypocet::StoreDesktop()
{
    // Nothing is written when nothing moved: a write stops the background calculation first.
    if (!StoredDiffers())
        return;
    auto zapis = Owner().ZapisDokumentu();
    SavePC(Data(), StoredPages());
    LoadWriteDesktop(false);
    if (inEdit())
        Owner().Calculation().RunVypocet();
}

void T_Vypocet::PageChanged(int index)
{
    MyLockWindowUpdate(&Owner());
    auto unlock = qScopeGuard([] { MyLockWindowUpdate(nullptr); });
    SkladOff();
    if (!inEdit()) {
        UpdatePage(index);
        return;
    }
    VypocetStranky(index);
    EditOff();
    const tZmenyVypoctu::tStav stav = Owner().Zmeny().Stav();
    auto restore = qScopeGuard([this, stav] {
        // A page change never marks the document changed, nor clears a mark or a pending
        // calculation; the writer would do nothing here, tracking being off.
        Owner().Zmeny().Obnov(stav);
        EditOn();
    });
    // The other family's editor shows the same page when it is next shown.
    ChangeDesktop(pcUseky);
    UpdatePage(index);
    if (pcUseky->widget(index) == tsKonstrukce)
        fKonstrukceEditor->UpdateAll();
}

int T_Vypocet::EditMistnost(tPol* room, int mode)
{
    return fOwner->EditMistnost(room, mode);
}

void T_Vypocet::ChangeDesktop(QWidget* control, int handle)
{
    fOwner->ChangeDesktop(control, handle);
}

void T_Vypocet::SkladOff()
{
    fOwner->SkladOff();
}

void T_Vypocet::ResizeEditors(double ratio)
{
    if (ratio == 0 || ratio == 1)
        return;
    MyLockWindowUpdate(this);
    auto unlock = qScopeGuard([] { MyLockWindowUpdate(nullptr); });
    for (const QWidget* root : Roots())
        for (QTextEdit* e : TopEditors(root))
            e->setFixedHeight(static_cast<int>(std::lround(e->height() / ratio)));
}

bool T_Vypocet::RunForm(QDialog& form, tPol& object)
{
    return RunForm(form, object.Section());
}

bool T_Vypocet::RunForm(QDialog& form, const QString& section)
{
    // Reading the form's values touches the document too; no calculation runs while it is open.
    auto zapis = Owner().ZapisDokumentu();
    WorkControls(Data(), false, &form, section);
    if (form.exec() != QDialog::Accepted)
        return false;
    WorkControls(Data(), true, &form, section);
    return true;
}

// --- Standards and new objects ---

void T_Vypocet::wNorma(int code)
{
    fNorma = code;
    SetNorma(code);
}

void T_Vypocet::SetNorma(int code)
{
    fNorma = code;
    if (inPrint())
        return;
    if (QWidget* pn34 = Control(u"pn34"_s))
        pn34->setVisible(code == nCSN730834_02 || code == nCSN730834_04);
}

void T_Vypocet::UpdateDataZBudovy()
{
    fUsekPage->UpdateDataZBudovy();
}

void T_Vypocet::NastavVyskuHs()
{
    fUsekPage->NastavVyskuHs();
}

std::unique_ptr<tPol> T_Vypocet::CreateUsek(const QString& name)
{
    return NovyObjekt(this, fNorma, true, name, &fOwner->Data());
}

std::unique_ptr<tPol> T_Vypocet::CreateMistnost(const QString& name)
{
    return NovyObjekt(this, fNorma, false, name, &fOwner->Data());
}

void T_Vypocet::UpdatePage(int index)
{
    const int page = index < 0 ? pcUseky->currentIndex() : index;
    auto* usek = dynamic_cast<tUsek*>(Usek());
    if (page == pcUseky->indexOf(tsCesty) && usek && usek->VCesty().Count() > 0 && !Owner().Loading()) {
        // The routes read the compartment's inputs (a, hs, te) from the document: what the
        // fire-risk page shows goes there first, so the verdict is never the old one.
        if (fActualPage == 0)
            if (tUseky* useky = Useky(); useky && useky->AktPol() == usek) {
                auto zapis = Owner().ZapisDokumentu();
                useky->WritePol();
            }
        VypocetCesty();
    }
    fActualPage = page;
}

namespace {

// Whether the document holds the object of that name already (the lists make objects for every
// stored member through the same factories): it keeps its own values then. Asked before the
// object is made, as making it writes into its section.
bool JeUlozen(tDataFile& data, const char16_t* kind, const QString& name)
{
    const QString section = QString::fromUtf16(kind) + u'\\' + name + u'\\';
    return data.SectionExists(section) && !data.FindSection(section).IsEmpty();
}

} // namespace

std::unique_ptr<tPol> T_Vypocet::NewUsek(const QString& name)
{
    const bool stored = JeUlozen(Data(), idUsek, name);
    std::unique_ptr<tPol> p = CreateUsek(name);
    p->Norma = fNorma;
    // A new object takes the values the editor shows.
    if (!stored)
        p->Work(true);
    return p;
}

std::unique_ptr<tPol> T_Vypocet::NewMistnost(const QString& name)
{
    const bool stored = JeUlozen(Data(), idMistnost, name);
    std::unique_ptr<tPol> p = CreateMistnost(name);
    p->Norma = fNorma;
    if (!stored)
        p->Work(true);
    return p;
}

// --- Calculations of the pages ---


void T_Vypocet::MimoVypocet(const std::function<void()>& work)
{
    // Nothing is calculated while an older document is converted.
    if (ModelContext(Data()).PrevodVerze)
        return;
    // The document is written here: the background calculation may not be reading it.
    auto zapis = Owner().ZapisDokumentu();
    work();
    if (inEdit())
        Owner().Calculation().RunVypocet();
}

void T_Vypocet::VypocetMistnosti()
{
    MimoVypocet([this] {
        if (tPol* room = Mistnost())
            room->Write();
    });
}

void T_Vypocet::VypocetUseku()
{
    MimoVypocet([this] {
        if (tPol* usek = Usek())
            usek->Write();
    });
}

void T_Vypocet::VypocetCesty()
{
    MimoVypocet([this] {
        tSeznam* cesty = SeznamNebo(4);
        tPol* cesta = cesty ? cesty->AktPol() : nullptr;
        if (cesta)
            if (tSeznam* varianty = SeznamNebo(3); varianty && varianty->AktPol())
                varianty->AktPol()->Write();
        ShowResult(ControlAs<QLabel>(u"pnVysledkuCesty"_s), cesta);
    });
}

void T_Vypocet::VypocetOdstupu()
{
    MimoVypocet([this] {
        tSeznam* odstupy = SeznamNebo(7);
        ShowResult(ControlAs<QLabel>(u"pnVysledekOdstupu"_s), odstupy ? odstupy->AktPol() : nullptr);
    });
}

void T_Vypocet::VypocetVetrani()
{
    if (tSeznam* vetrani = SeznamNebo(9))
        MimoVypocet([this, vetrani] { ShowResult(ControlAs<QLabel>(u"pnVysledekVetrani"_s), vetrani->AktPol()); });
}

void T_Vypocet::ShowResult(QLabel* panel, tPol* object)
{
    if (!panel)
        return;
    bool ok = true;
    QString text;
    if (object) {
        object->Write();
        try {
            Prepocitej(*object);
        } catch (const Exception& e) {
            object->SetErrorStr(e.message());
        }
        ok = object->OkVypocet();
        text = u"  "_s + object->GetResult();
    }
    panel->setProperty("ok", ok);
    panel->setStyleSheet(ok ? u"background-color: teal; color: white;"_s : u"background-color: red; color: white;"_s);
    panel->setText(text);
}

// --- Services of the window ---

tDataFile& T_Vypocet::Data() const
{
    return fOwner->Data();
}

tPol* T_Vypocet::Usek() const
{
    return fOwner->Useky() ? fOwner->Useky()->AktUsek() : nullptr;
}

tPol* T_Vypocet::Mistnost() const
{
    return fOwner->Mistnosti() ? fOwner->Mistnosti()->AktPol() : nullptr;
}

bool T_Vypocet::inEdit() const
{
    return fOwner->EditActive();
}

bool T_Vypocet::inPrint() const
{
    return fOwner->inPrint;
}

void T_Vypocet::EditOn()
{
    fOwner->EditOn();
}

void T_Vypocet::EditOff()
{
    fOwner->EditOff();
}

void T_Vypocet::wZmena(bool changed)
{
    // Loading fires the click handlers too; only user changes count.
    if (inEdit())
        fOwner->wZmena(changed);
}

QStackedWidget* T_Vypocet::ParentU() const
{
    return fOwner->ParentU();
}

QStackedWidget* T_Vypocet::ParentM() const
{
    return fOwner->ParentM();
}

QList<const QWidget*> T_Vypocet::Roots() const
{
    // The form and the two containers, wherever they are docked now.
    QList<const QWidget*> roots{this};
    for (const QWidget* w : {static_cast<const QWidget*>(pnZadani), static_cast<const QWidget*>(sxMistnost)})
        if (w && !isAncestorOf(w))
            roots.append(w);
    return roots;
}

QWidget* T_Vypocet::Control(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    // The objects ask for the same few controls again and again: a control found once is kept
    // while it lives, keeps its name and stays in the editor.
    if (auto it = fControls.constFind(name); it != fControls.constEnd()) {
        QWidget* w = it->data();
        if (w && w->objectName() == name && Owns(w))
            return w;
    }
    for (const QWidget* root : Roots()) {
        QWidget* w = root->objectName() == name ? const_cast<QWidget*>(root) : root->findChild<QWidget*>(name);
        if (w) {
            fControls.insert(name, w);
            return w;
        }
    }
    return nullptr;
}

bool T_Vypocet::Owns(const QWidget* widget) const
{
    if (!widget)
        return false;
    for (const QWidget* root : Roots())
        if (root == widget || root->isAncestorOf(widget))
            return true;
    return false;
}

// --- IVypocet ---

IEditorPage* T_Vypocet::Page(const QString& name)
{
    if (auto it = fPages.find(name); it != fPages.end())
        return it->second.get();
    QWidget* part = Control(name);
    if (!part)
        return nullptr;
    tEditorPage::tHost host;
    if (part == pnZadani)
        host = [this] { return ParentU(); };
    else if (part == sxMistnost)
        host = [this] { return ParentM(); };
    auto& page = fPages[name];
    page = std::make_unique<tEditorPage>(part, std::move(host));
    return page.get();
}

IEditorPanel* T_Vypocet::Panel(const QString& name)
{
    if (auto it = fPanels.find(name); it != fPanels.end())
        return it->second.get();
    QWidget* container = Control(name);
    if (!container)
        return nullptr;
    // The room panel binds its controls and its opening list itself.
    if (container == sxMistnost && fMistnostPanel)
        return fMistnostPanel;
    auto& panel = fPanels[name];
    panel = std::make_unique<tEditorPanel>(container);
    // The compartment's variant lists are read again after its inputs: their boxes start empty.
    if (container == pnZadani)
        panel->BeforeRead = [this] {
            PredctenimUseku();
            ClearCesty();
            ClearOdstupy();
            ClearVetrani();
        };
    return panel.get();
}

IListBoxView* T_Vypocet::ListBox(const QString& name)
{
    for (const auto& view : fLists)
        if (view && view->Box() && view->Box()->objectName() == name)
            return view.get();
    return nullptr;
}

const tPrintObjects* T_Vypocet::PrintList(const QString& name)
{
    auto it = fPrintLists.find(name);
    return it == fPrintLists.end() ? nullptr : it->second.get();
}

IVypocet* T_Vypocet::Soused()
{
    return fRodina == 4 ? fOwner->AktVypocet(2) : fOwner->AktVypocet(4);
}

IListOwner* T_Vypocet::ListOwner()
{
    return fOwner;
}

tMistnosti* T_Vypocet::Mistnosti()
{
    return fOwner->Mistnosti();
}

tUseky* T_Vypocet::Useky()
{
    return fOwner->Useky();
}

QList<tPol*> T_Vypocet::Budovy()
{
    return fOwner->Budovy();
}

bool T_Vypocet::CopyMistnosti()
{
    return fOwner->CopyMistnosti();
}

void T_Vypocet::Modified()
{
    fOwner->wZmena(true);
}

void T_Vypocet::ShowError(const QString& text, const QString& caption)
{
    MsgBox(caption, text, DefMsgButton, mbOK, mbxError);
}

bool T_Vypocet::VicObjektu()
{
    return fOwner->Stavba().InfoPage()->VicObjektu();
}

void T_Vypocet::ProcessMessages()
{
    QApplication::processEvents();
}

} // namespace kx
