/*
 * Builds the building's pages on first use (info, constructions, chapter texts) and carries data
 * between the pages, the document and the main window. Load() and Save() go through the info page
 * and then the construction tables, while chapter texts are read and written through the callbacks
 * given to the chapter editor. The remaining queries are answered from the window's lists of
 * compartments and buildings. Calls for the texts do nothing until TextyPage() has run, and once
 * closing has begun the signal handlers must not touch the pages.
 */
#include "workspace/ui/StavbaPages.h"

#include "core/app/MsgBoxAnswers.h"
#include "core/datafile/DataFile.h"
#include "core/ui/MsgBox.h"
#include "database/dmKalorix.h"
#include "model/base/Klice.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "report/ui/ReportEdit.h"
#include "workspace/TextStore.h"
#include "workspace/ui/FocusColours.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/KonstrukcePage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/SkladTextuPanel.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/KonstrukceEditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx {

tStavbaPages::tStavbaPages(T_MainVyp& window)
    : fW(window), fTables(*this), fBudovy([this](const QString& entry) {
          return tPol::Make<tBudova>(entry, &fW.Data(), nullptr, std::initializer_list<IEditorPanel*>{InfoPage()});
      })
{
}

tStavbaPages::~tStavbaPages()
{
    // Set first, since deleting widgets can still emit signals and UpdateEditorList() would
    // otherwise have InfoPage() build a fresh page. The texts page must go here in the body: its
    // store panel refers to fStore, a member destroyed only afterwards.
    fClosing = true;
    delete fKonstrukce.data();
    delete fInfo.data();
    delete fTexty.data();
}

TInfoStavbaPage* tStavbaPages::InfoPage()
{
    if (!fInfo) {
        fInfo = new TInfoStavbaPage(
            fBudovy,
            [this] {
                // Filling the page from the document can also fire this callback; the Loading()
                // test keeps that from marking the document as changed.
                if (fW.EditActive() && !fW.Loading())
                    fW.wZmena(true);
            },
            [this] { return fW.Useky(); });
        fInfo->SetPrepocitejUseky([this] { fW.PrepocitejUseky(); });
        fInfo->NazvyUseku = [this] {
            fW.UpdateNazvyUseku(false);
            fW.UpdateNadpisUseku();
        };
        fInfo->NovyRodinnyDomek = [this] { fW.NovyRodinnyDomek(); };
        fInfo->DataZBudovy = [this] { fW.UpdateDataZBudovy(); };
        auto* fill = new QAction(u"Naplnit editační okna náhodnými daty"_s, fInfo);
        fill->setObjectName(u"acFillEdits"_s);
        QObject::connect(fill, &QAction::triggered, fInfo, [this] { FillEdits(); });
        fInfo->addAction(fill);
        fInfo->setContextMenuPolicy(Qt::ActionsContextMenu);
        fInfo->ZmenaTxt = [this] {
            if (fW.EditActive() && !fW.Loading())
                fW.SetZmenaTxt();
        };
    }
    // Outside the creation branch, so an existing page without a calculation source gets one as
    // well. The lambda asks the window on each call and so follows its current calculation.
    if (!fInfo->Calculation)
        fInfo->Calculation = [this] { return &fW.Calculation(); };
    return fInfo;
}

TKonstrukcePage* tStavbaPages::KonstrukcePage()
{
    if (!fKonstrukce) {
        // The GUID is looked up at the time of the call, so a switch of building needs no new
        // page; without a building it is empty.
        fKonstrukce = new TKonstrukcePage(
            fTables, DatabaseKonstrukcePicker(), [this] { return fBudovy.IsEmpty() ? QString() : fBudovy.aBudova().GUID(); },
            Tdm::Instance());
    }
    return fKonstrukce;
}

namespace {

// The chapter editor's handlers: the shared toolbars and the text store follow its focus, and it
// takes the stored texts of its own chapter dragged out of the store.
class tChapterEditorFilter final : public QObject
{
public:
    // The panel owns the filter, so fPanel stays valid for the filter's life. The store panel
    // comes through a function because it is created after this filter, and without a database not
    // at all.
    tChapterEditorFilter(TReportEdit& panel, std::function<TSkladTextuPanel*()> sklad)
        : QObject(&panel), fPanel(panel), fSklad(std::move(sklad))
    {
        QTextEdit* editor = panel.RVEditor();
        // Focus events reach the editor, drag and drop events its viewport, so both are watched
        // and the handlers check which one is meant.
        editor->installEventFilter(this);
        editor->viewport()->installEventFilter(this);
        editor->setAcceptDrops(true);
        tFocusColours::Set(*editor, false);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        QTextEdit* editor = fPanel.RVEditor();
        if (!editor)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            if (watched == editor) {
                tFocusColours::Set(*editor, true);
                CalcWindowHost().UpdateEditor(editor, true);
                if (TSkladTextuPanel* sklad = fSklad())
                    sklad->ShowEditor(fPanel.EditorName());
            }
            break;
        case QEvent::FocusOut:
            if (watched == editor) {
                tFocusColours::Set(*editor, false);
                CalcWindowHost().UpdateEditor(nullptr, true);
                // The store keeps the chapter's texts while the focus goes into it.
                TSkladTextuPanel* sklad = fSklad();
                // Qt has already switched the focus widget when FocusOut arrives, so this is the
                // widget gaining focus. Null counts as leaving too.
                QWidget* now = QApplication::focusWidget();
                if (sklad && !(now && sklad->isAncestorOf(now)))
                    sklad->SkladOff();
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (watched == editor->viewport()) {
                auto* d = static_cast<QDropEvent*>(e);
                if (!d->mimeData()->hasFormat(TSkladTextuPanel::MimeType))
                    break;
                if (TSkladTextuPanel::AcceptsStoredText(*d->mimeData(), fPanel.EditorName()) && !editor->isReadOnly())
                    d->acceptProposedAction();
                else
                    d->ignore();
                return true;
            }
            break;
        case QEvent::Drop:
            if (watched == editor->viewport()) {
                auto* d = static_cast<QDropEvent*>(e);
                if (!d->mimeData()->hasFormat(TSkladTextuPanel::MimeType))
                    break;
                if (!TSkladTextuPanel::AcceptsStoredText(*d->mimeData(), fPanel.EditorName()) || editor->isReadOnly()) {
                    d->ignore();
                    return true;
                }
                // The text goes in under the mouse, not at the caret; cursorForPosition() takes
                // viewport coordinates, which this event carries.
                QTextCursor at = editor->cursorForPosition(d->position().toPoint());
                const Qt::KeyboardModifiers keys = d->modifiers();
                InsertDroppedText(fPanel.Document(), at, TSkladTextuPanel::StoredText(*d->mimeData()),
                                  keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::ShiftModifier));
                editor->setTextCursor(at);
                d->setDropAction(Qt::CopyAction);
                d->accept();
                return true;
            }
            break;
        default: break;
        }
        return false;
    }

private:
    TReportEdit& fPanel;
    std::function<TSkladTextuPanel*()> fSklad;
};

} // namespace

void tStavbaPages::FillEdits()
{
    if (MsgBox(u"Potvrzení"_s, u"Opravdu chcete naplnit všechna editační okna náhodnými texty?"_s, mbYesNo, mbYes,
               mbxQuery)
        != mrYes)
        return;
    // The window's chapter texts are one editor, its chapter switched.
    QTextEdit* editor = fReportEdit ? fReportEdit->RVEditor() : nullptr;
    if (!editor || editor->isReadOnly())
        return;
    const QString name = editor->objectName().isEmpty() ? fReportEdit->EditorName() : editor->objectName();
    // The name appears 1 + 49 = 50 times with four spaces between: for "abc" that is 150 + 196 =
    // 346 characters and a line end.
    QString text = name;
    for (int i = 0; i < 49; ++i)
        text += u"    "_s + name;
    // Put in at the caret as a paste would put it, the user's clipboard left alone.
    editor->textCursor().insertText(text + u'\n');
}

QWidget* tStavbaPages::TextyPage()
{
    if (fTexty)
        return fTexty;
    fTexty = new QWidget;
    fTexty->setObjectName(u"tsTEXTY"_s);
    auto* layout = new QHBoxLayout(fTexty);
    auto* splitter = new QSplitter(Qt::Horizontal, fTexty);
    splitter->setObjectName(u"Splitter6"_s);
    layout->addWidget(splitter);
    auto* texts = new QWidget(splitter);
    texts->setObjectName(u"pnReportEdit"_s);
    // The template's chapters come when the document is read (InitTexty).
    fReportEdit = TReportEdit::CreateAsSubform(
        texts, QString(),
        [this](const QString& name, bool perBuilding) {
            // The guard lives to the end of the lambda and so covers the read; as an unnamed
            // temporary it would end before it. The section is worked out on each call, so the
            // text follows the building current at that moment.
            auto cteni = fW.CteniDokumentu();
            return fW.Data().ReadString(SekceTextu(perBuilding), name, QString());
        },
        [this](const QString& name, bool perBuilding, const QString& text) {
            auto zapis = fW.ZapisDokumentu(tZapisDokumentu::rzWait);
            fW.Data().WriteString(SekceTextu(perBuilding), name, wsString, text);
        });
    fReportEdit->OnActivate = [](QTextEdit* editor) { CalcWindowHost().UpdateEditor(editor, true); };
    QObject::connect(fReportEdit, &TReportEdit::TextChanged, fReportEdit, [this] {
        if (fW.EditActive() && !fW.Loading())
            fW.SetZmenaTxt();
    });
    new tChapterEditorFilter(*fReportEdit, [this] { return SkladTextu(); });
    // The project's attributes select the chapters, whoever changes them.
    for (const QString& name : {u"StupenDokumentace"_s, u"RozsahVystupu"_s, u"TypVypoctu"_s, u"TypObjektuStavby"_s})
        if (auto* combo = InfoPage()->findChild<QComboBox*>(name))
            QObject::connect(combo, &QComboBox::currentIndexChanged, fReportEdit, [this] { UpdateEditorList(); });
    auto* tools = new QWidget(splitter);
    tools->setObjectName(u"pnTools"_s);
    auto* v = new QVBoxLayout(tools);
    v->setContentsMargins(0, 0, 0, 0);
    // Without a database fSklad stays null, which is why users of SkladTextu() test it.
    if (Tdm* dm = Tdm::Instance()) {
        fStore = std::make_unique<tSkladTextu>(*dm);
        // What is dropped on the store: the chapter editor's selection.
        fSklad = new TSkladTextuPanel(
            *fStore,
            [this]() -> QByteArray {
                if (!fReportEdit || fReportEdit->ActiveEditor().isEmpty())
                    return QByteArray();
                const QTextCursor selection = fReportEdit->RVEditor()->textCursor();
                return selection.hasSelection() ? fReportEdit->Document().saveFragment(selection) : QByteArray();
            },
            [](const QString& message) { CalcWindowHost().ShowHint(message); }, tools);
        v->addWidget(fSklad);
    } else {
        auto* none = new QLabel(u"Zásobník textů není dostupný bez databáze."_s, tools);
        none->setWordWrap(true);
        v->addWidget(none);
    }
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    return fTexty;
}

TReportEdit* tStavbaPages::ReportEdit() const
{
    return fReportEdit;
}

QString tStavbaPages::SekceTextu(bool perBuilding) const
{
    // A per-building text with no building present falls back to the section of the whole object,
    // so reading and writing still have a section.
    if (perBuilding && !fBudovy.IsEmpty())
        return fBudovy.aBudova().Section();
    return QString::fromUtf16(cObjektSection);
}

void tStavbaPages::InitTexty(const QString& templateFile)
{
    if (!fReportEdit)
        return;
    // The template brings the chapters, so it comes first; the building and the last editor are
    // then set before UpdateEditorList() chooses among them.
    fReportEdit->InitEditor(templateFile);
    fReportEdit->SetBudova(InfoPage()->VicObjektu() ? InfoPage()->cbBudovy()->currentText() : QString());
    fReportEdit->SetLastEditor(fW.Data().ReadString(u"\\Desktop\\"_s, klic::LastEditor.Name(), QString()));
    UpdateEditorList();
}

void tStavbaPages::UpdateEditorList()
{
    // InfoPage() creates the page on demand, so it must not be reached once the destructor runs.
    if (!fReportEdit || fClosing)
        return;
    const auto index = [this](const QString& name) {
        const auto* combo = InfoPage()->findChild<QComboBox*>(name);
        return combo ? combo->currentIndex() : -1;
    };
    fReportEdit->UpdateEditor(index(u"StupenDokumentace"_s), index(u"RozsahVystupu"_s), InfoPage()->TypVypoctu(),
                              index(u"TypObjektuStavby"_s));
}

void tStavbaPages::StavbaPageChanged(int index)
{
    if (fClosing)
        return;
    if (TSkladTextuPanel* sklad = SkladTextu())
        sklad->SkladOff();
    if (!fReportEdit)
        return;
    if (index == 1) {
        // The building is chosen on the info page and may have changed, so it is set before the
        // chapter is loaded.
        fReportEdit->SetBudova(InfoPage()->TypVypoctu() != 0 ? InfoPage()->cbBudovy()->currentText() : QString());
        fReportEdit->LoadEditor();
    } else if (index == 0) {
        // Going back to page 0 writes the open chapter to the document; other pages do not save it
        // here.
        fReportEdit->SaveEditor();
    }
}

void tStavbaPages::PripravTexty()
{
    if (!fReportEdit)
        return;
    // The open chapter is written first, or its unsaved text would look absent and get an empty
    // string below.
    fReportEdit->SaveEditor();
    tDataFile& data = fW.Data();
    const QString objekt = QString::fromUtf16(cObjektSection);
    const bool vice = InfoPage()->TypVypoctu() != 0;
    fReportEdit->SaveEmptyData([&](const QString& name, bool perBuilding) {
        QStringList sections;
        // With buildings A and B a per-building chapter is checked in two sections; in a
        // calculation of type 0, or for a common chapter, it is checked once, in the object's
        // section.
        if (!vice || !perBuilding)
            sections << objekt;
        else
            for (tPol* b : fW.Budovy())
                if (b)
                    sections << b->Section();
        // Only an entry that does not exist is created, so a written text, even an empty one, is
        // not overwritten.
        for (const QString& section : std::as_const(sections))
            if (data.DataType(section, name) == dtNone)
                data.WriteString(section, name, wsString, QString());
    });
}

TSkladTextuPanel* tStavbaPages::SkladTextu() const
{
    return fSklad;
}

QStringList tStavbaPages::Load(tDataFile& data)
{
    InfoPage()->Read(data);
    return fTables.Load(data);
}

void tStavbaPages::Save(tDataFile& data)
{
    InfoPage()->Write(data);
    fTables.Save(data);
    // If the texts page was never built, the chapters and the last editor stay in the data as they
    // are.
    if (fReportEdit) {
        fReportEdit->SaveEditor();
        data.WriteString(u"\\Desktop\\"_s, klic::LastEditor.Name(), wsString, fReportEdit->LastEditor());
    }
}

namespace {

tUsek* UsekOf(const T_MainVyp& w, const QString& guid)
{
    // Null covers three cases: no compartment list, an empty GUID, and a GUID that leads to no
    // tUsek.
    return w.Useky() && !guid.isEmpty() ? dynamic_cast<tUsek*>(w.Useky()->UsekByGUID(guid)) : nullptr;
}

} // namespace

QString tStavbaPages::NazevUseku(const QString& guid) const
{
    // Held until the name has been copied into the result; the pointer found below must not be
    // kept beyond it.
    auto cteni = fW.CteniDokumentu();
    tUsek* u = UsekOf(fW, guid);
    return u ? u->VisibleName() : QString();
}

QString tStavbaPages::NazevBudovy(const QString& guid) const
{
    auto cteni = fW.CteniDokumentu();
    for (tPol* b : fW.Budovy())
        if (b && SameGUID(b->GUID(), guid))
            return b->VisibleName();
    return QString();
}

int tStavbaPages::IndexUseku(const QString& guid) const
{
    return fW.Useky() ? fW.Useky()->IndexOfGUID(guid) : -1;
}

QString tStavbaPages::BudovaUseku(const QString& guid) const
{
    auto cteni = fW.CteniDokumentu();
    tUsek* u = UsekOf(fW, guid);
    tPol* b = u ? u->Budova() : nullptr;
    // Empty both for an unknown compartment and for one without a building.
    return b ? b->GUID() : QString();
}

int tStavbaPages::MaxSPB(const QString& guid1, const QString& guid2) const
{
    auto cteni = fW.CteniDokumentu();
    return fW.Useky() ? fW.Useky()->MaxSPB(guid1, guid2) : 0;
}

bool tStavbaPages::ZmenyAktivni() const
{
    return fW.EditActive() && !fW.Loading();
}

void tStavbaPages::KonstrukceZmeneny()
{
    // The change is reported to the window in any case; the recalculation runs only in an open
    // editor.
    fW.wZmena(true);
    if (T_Vypocet* editor = fW.AktivniEditor())
        editor->KonstrukceEditor()->RecalcSPB();
}

} // namespace kx
