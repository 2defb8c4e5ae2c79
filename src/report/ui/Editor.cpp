/*
 * Runs the template editor window: a ribbon over a row of tabs, with page thumbnails, the editors
 * and a docked definition panel beneath. Each tab is a Page that pairs a RichDocument with the
 * QTextEdit showing its body; fPages, the tabs and fActive share one index, so pages are added,
 * moved and removed in step. Commands look up the active page when they run, and SelectEditor
 * passes a change of page to the thumbnails, the status line and the data source. Files go through
 * LoadFile and SavePage, where failures arrive as exceptions. An optional IDataSource supplies
 * options, fills in data before a save and is told of opened and saved templates. Window state is
 * read in the constructor and written by reject, which asks about unsaved pages first.
 */
#include "report/ui/Editor.h"

#include "core/app/Exceptions.h"
#include "core/datafile/FileHistory.h"
#include "core/richtext/RichDocument.h"
#include "core/settings/IniMain.h"
#include "core/text/TextFile.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Translator.h"
#include "platform/Mail.h"
#include "platform/Registry.h"
#include "report/Generator.h"
#include "report/Markers.h"
#include "report/PageField.h"
#include "report/ReportItems.h"
#include "report/ui/EditorObsahu.h"
#include "report/ui/EditorPage.h"
#include "report/ui/ObnovaZHistorie.h"
#include "report/ui/PrintReport.h"
#include "report/ui/RichPreview.h"
#include "report/ui/TemplateCommands.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDataStream>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cProgram = u"Program"_s;
// Registry key under which storedInt and storeInt keep the window's size, place and panel
// settings. The recent files and the multi-edit switch live elsewhere, in the ini section named by
// cProgram.
const QString cStateKey = QString::fromUtf16(MyRootKey) + u"TemplateEditor\\MainForm"_s;
const QString cNewName = u"Nový soubor.rvf"_s;

constexpr int HintPause = 700; // milliseconds before a hint shows

// The application's style with the editor's hint pause.
class HintPauseStyle final : public QProxyStyle
{
public:
    explicit HintPauseStyle(QStyle* base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Answers one question itself and passes the rest to the wrapped style, so the look of the
        // application stays as it was while hints wait 700 ms.
        return hint == SH_ToolTip_WakeUpDelay ? HintPause : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Stands for the built-in texts in ChooseLanguage and is compared with the translator's language
// name, so that Czech is not offered twice.
const QString cCestina = u"Čeština"_s;

// Holds the shared editor's pointer in one place. It is returned by reference because aEditor
// fills it in, while the destructor and FreeEditor set it back to null.
T_Editor*& editorInstance()
{
    static T_Editor* e = nullptr;
    return e;
}

// Gives the fallback when the value is missing and also when it is stored as another type than a
// 32-bit integer, so a foreign entry under the same name cannot reach the window's geometry.
int storedInt(const QString& name, int fallback)
{
    const auto v = UserRegistry().value(cStateKey, name);
    const std::int32_t* i = v ? std::get_if<std::int32_t>(&*v) : nullptr;
    return i ? int(*i) : fallback;
}

void storeInt(const QString& name, int value)
{
    UserRegistry().setValue(cStateKey, name, std::int32_t(value));
}

void showError(const QString& text)
{
    MsgBox(u"Chyba"_s, text, DefMsgButton, mbOK, mbxError);
}

// Stores the page setup as a version byte, 2, followed by the fields in a fixed order.
// readPageSetup must read the same fields in the same order and types; a new field belongs at the
// end under a new version number, as the two distances were added for version 2.
QByteArray pageSetupBytes(const RichPageSetup& p)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << quint8(2) << p.paperWidth << p.paperHeight << p.landscape << p.marginLeft << p.marginTop << p.marginRight
      << p.marginBottom << p.headerDistance << p.footerDistance;
    return out;
}

// Reads into a local setup and copies it to p at the very end, so bytes that are too short or
// carry an unknown version leave p untouched and give false. Empty input fails as well: the
// version stays 0 and the stream reports a read past its end. A version 1 record keeps the default
// header and footer distances of RichPageSetup.
bool readPageSetup(const QByteArray& bytes, RichPageSetup& p)
{
    QDataStream s(bytes);
    quint8 version = 0;
    RichPageSetup r;
    s >> version >> r.paperWidth >> r.paperHeight >> r.landscape >> r.marginLeft >> r.marginTop >> r.marginRight >>
        r.marginBottom;
    // Version 1 came before the header's and footer's distances.
    if (version == 2)
        s >> r.headerDistance >> r.footerDistance;
    if (version < 1 || version > 2 || s.status() != QDataStream::Ok)
        return false;
    p = r;
    return true;
}

// A header or footer as a document of its own (its body is the part).
QByteArray partBytes(const RichDocument& doc, const QTextDocument* part)
{
    // An empty part gives no bytes at all, which LoadPageConfig takes as nothing stored and so
    // leaves the header or footer of the target document alone.
    if (part->isEmpty())
        return {};
    RichDocument carrier;
    // The carrier gets the document's style table and the pictures before the items are written,
    // so what the items refer to is already there when they arrive.
    carrier.setStyles(doc.styles());
    ItemList items = readItems(part);
    copyPictures(items, doc, carrier);
    writeItems(carrier, carrier.document(), items);
    return carrier.save();
}

void loadPart(RichDocument& doc, QTextDocument* part, const QByteArray& bytes)
{
    // Reverses partBytes. The bytes are loaded into a document of their own first, so an exception
    // from load comes before doc or part has been touched. The items are then fitted to the
    // target's styles and their pictures copied over, and just then written into the part.
    RichDocument carrier;
    carrier.load(bytes);
    ItemList items = readItems(carrier.document());
    remapStyles(items, carrier.styles(), doc.styles());
    copyPictures(items, carrier, doc);
    doc.setStyles(doc.styles());
    writeItems(doc, part, items);
}

} // namespace

struct T_Editor::Page
{
    // The page owns its document, while the edit works on that document's body without owning it.
    // The view must therefore be deleted before the Page, as RemovePage and the destructor do.
    // Pages are held by pointer in fPages, so a document's address stays the same when the list
    // grows or tabs change places.
    std::unique_ptr<RichDocument> doc = std::make_unique<RichDocument>();
    QTextEdit* edit = nullptr;
    TEditorPage* view = nullptr; // holds the edit
    QString fileName;
    int format = efNative;
};

// Builds the window in an order the later steps rely on: fCommands first, since CreateRibbon puts
// its actions on the ribbon; then the ribbon, the status bar and the smart button, which the first
// AddPage updates through SelectEditor; and the stored settings last, when there are widgets and a
// page to apply them to.
T_Editor::T_Editor(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(u"T_Editor"_s);
    setWindowTitle(u"Editor"_s);
    setSizeGripEnabled(true);

    // The target and the data source are passed as functions, not values, so the commands work on
    // the page and source current at the moment of use, and a change of tab needs no new wiring.
    fCommands = new TemplateCommands([this] { return TemplateTarget{ActiveEditor(), ActiveDocument()}; },
                                     [this] { return fDataSource; }, this, this);
    fCommands->SetContentsEditor([this](QString& contentDef) {
        RichDocument* d = ActiveDocument();
        return EditujObsah(contentDef, d ? &d->styles() : nullptr, this);
    });
    connect(fCommands, &TemplateCommands::ContentDefChanged, this,
            [this](const QString& contentDef) { fContentDef = contentDef; });
    connect(fCommands, &TemplateCommands::Modified, this, [this] {
        if (RichDocument* d = ActiveDocument())
            d->document()->setModified(true);
    });
    // With several tabs the included file gets a page of its own. With one, it replaces the
    // template shown, so the user is asked first, and a refusal or a failed save stops here.
    connect(fCommands, &TemplateCommands::OpenIncludedFile, this, [this](const QString& file) {
        if (fMultiEdit)
            AddPage();
        else if (!AskSave(fActive))
            return;
        OpenTemplate(file);
    });

    fRibbon = new QTabWidget(this);
    fRibbon->setObjectName(u"Ribbon"_s);
    fRibbon->setDocumentMode(true);
    fTabs = new QTabBar(this);
    fTabs->setObjectName(u"tsDocuments"_s);
    fTabs->setTabsClosable(true);
    fTabs->setMovable(true);
    fTabs->setExpanding(false);
    fSplitter = new QSplitter(Qt::Horizontal, this);
    fThumbs = new TPageThumbnails(fSplitter);
    fStack = new QStackedWidget(fSplitter);
    fExternal = new QWidget(fSplitter);
    fExternal->setObjectName(u"pnExternal"_s);
    auto* ext = new QVBoxLayout(fExternal);
    ext->setContentsMargins(0, 0, 0, 0);
    fExternal->hide();
    fSplitter->setStretchFactor(1, 1);
    fSplitter->setChildrenCollapsible(false);

    CreateRibbon();
    CreateStatus();
    // A child of the page stack and outside any layout, so it can float over the text. A click
    // runs whatever action fSmartAction holds at that time, and does nothing when there is none.
    fSmart = new QToolButton(fStack);
    fSmart->setObjectName(u"SmartPopup"_s);
    fSmart->setText(u"…"_s);
    fSmart->setFixedSize(18, 18);
    fSmart->hide();
    connect(fSmart, &QToolButton::clicked, this, [this] {
        if (fSmartAction)
            fSmartAction->trigger();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fRibbon);
    layout->addWidget(fTabs);
    layout->addWidget(fSplitter, 1);
    layout->addWidget(fStatus);

    // The test against fActive skips a change that SelectEditor has already carried out. An index
    // of -1, which QTabBar sends when no tab is left, is skipped too.
    connect(fTabs, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && i != fActive)
            SelectEditor(i);
    });
    // The last page cannot be closed here, so the window keeps a document to show. RemovePage may
    // leave no page active, which is why SelectEditor follows at once. Closing the last of three
    // tabs, index 2, selects min(2, 1) = 1.
    connect(fTabs, &QTabBar::tabCloseRequested, this, [this](int i) {
        if (EditorCount() > 1 && AskSave(i)) {
            RemovePage(i);
            SelectEditor(std::min(i, EditorCount() - 1));
        }
    });
    connect(fTabs, &QTabBar::tabMoved, this, [this](int from, int to) {
        std::swap(fPages[std::size_t(from)], fPages[std::size_t(to)]);
        // fActive goes with the page and not with the position: when page 0 is active and changes
        // places with page 1, fActive becomes 1, so saving still goes to the document on screen.
        if (fActive == from)
            fActive = to;
        else if (fActive == to)
            fActive = from;
    });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, fCommands, &TemplateCommands::UpdateActions);

    T_Ini& ini = _Ini();
    fMultiEdit = ini.ReadBool(cProgram, u"Multiedit"_s, false);
    // Needs the ribbon to exist, because UpdateRecentMenu fills fRecentMenu and enables or
    // disables the acPosledni action without testing either for null.
    LoadRecent();
    AddPage();
    PrepareNew(*ActiveDocument(), true);
    UpdateTab(0);
    fTabs->setVisible(fMultiEdit);

    // The built-in Czech texts, for the language choice to come back to.
    for (QAction* a : std::as_const(fActions))
        fCzech.insert(a, {a->text(), a->toolTip(), a->statusTip()});
    // Once the style is installed this hint already answers 700, so a further editor does not wrap
    // the application's style a second time. The base is made afresh by name because QProxyStyle
    // takes ownership of the style it is given.
    if (QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) != HintPause)
        QApplication::setStyle(new HintPauseStyle(QStyleFactory::create(QApplication::style()->name())));

    resize(storedInt(u"ClientWidth"_s, 1000), storedInt(u"ClientHeight"_s, 720));
    // Kept inside the desktop: a screen that is gone does not take the window with it.
    const QRect desk = DesktopRect();
    const QPoint at(storedInt(u"Left"_s, -1), storedInt(u"Top"_s, -1));
    // A missing value reads as -1, so without a stored place the window is not moved and the
    // system chooses one. A stored corner outside the desktop is passed over in the same way.
    if (at.x() >= 0 && at.y() >= 0 && desk.contains(at))
        move(at);
    const int panel = storedInt(u"PanelWidth"_s, 300);
    const int thumbs = storedInt(u"MiniaturyWidth"_s, 150);
    // The editors take what the side panels leave, but at least 200 pixels are asked for. With the
    // default sizes that is 1000 - 300 - 150 = 550.
    fSplitter->setSizes({thumbs, std::max(200, width() - panel - thumbs), panel});
    SetViewThumbnails(storedInt(u"Miniatury"_s, 1) != 0);
    SetShowMarks(storedInt(u"Netisknutelne"_s, 0) != 0);
    UpdateStates();
}

T_Editor::~T_Editor()
{
    // The docked panel belongs to its window: it leaves before the side panel goes.
    if (fDocked)
        fDocked->setParent(nullptr);
    // The editors go before their documents, and no event of theirs reaches a window half gone.
    // Every filter goes first: deleting one editor raises the next one in the stack.
    for (const auto& p : fPages) {
        // Both objects carry the filter, because AddPage installs it on the edit and on its
        // viewport separately.
        p->edit->viewport()->removeEventFilter(this);
        p->edit->removeEventFilter(this);
    }
    for (const auto& p : fPages)
        delete p->view;
    // Frees the documents, which must outlive the views deleted just above: each edit still works
    // on its document's body until it is gone.
    fPages.clear();
    // Another T_Editor may be made apart from the shared one. Its end must not clear the shared
    // pointer, so the pointer is compared first.
    if (editorInstance() == this)
        editorInstance() = nullptr;
}

// Adds a named toolbar to a ribbon page, which must already have a layout. Groups stand in the
// order of the calls, and fGroups lets Group find them by name later, as SetOption does to hide
// some.
QToolBar* T_Editor::AddGroup(QWidget* page, const QString& name, const QString& caption)
{
    auto* bar = new QToolBar(caption, page);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    page->layout()->addWidget(bar);
    fGroups << bar;
    return bar;
}

void T_Editor::EditContentDef()
{
    RichDocument* doc = ActiveDocument();
    if (!doc)
        return;
    // The dialog works on a copy, so cancelling it leaves fContentDef as it was.
    QString def = fContentDef;
    if (!EditujObsah(def, &doc->styles(), this))
        return;
    fContentDef = def;
    // The table-of-contents marker keeps its own definition.
    if (doc->property(u"ContentDef"_s).toString() != def) {
        doc->setTextProperty(u"ContentDef"_s, def);
        // Setting the property is not an edit of the text, so the document is marked by hand to
        // make AskSave ask. An unchanged definition leaves the mark alone.
        doc->document()->setModified(true);
    }
}

// Makes a command and wraps its function so that no kx exception reaches Qt's event loop: EAbort
// ends the command silently, another Exception shows its message. The action is kept in fActions
// for Action and for the language choice. With a null bar it is made without a place on the
// ribbon.
QAction* T_Editor::AddAction(QToolBar* bar, const QString& name, const QString& caption, const QString& hint,
                             std::function<void()> run, bool checkable)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setCheckable(checkable);
    // "short|long": the tooltip and the status-bar text.
    const qsizetype bar_ = hint.indexOf(u'|');
    // For "Nový|Založí nový dokument" the tooltip is "Nový" and the status bar shows "Založí nový
    // dokument". A hint without the bar, such as "Zpět", serves for both.
    a->setToolTip(bar_ >= 0 ? hint.left(bar_) : hint);
    a->setStatusTip(bar_ >= 0 ? hint.mid(bar_ + 1) : hint);
    connect(a, &QAction::triggered, this, [run = std::move(run)] {
        try {
            run();
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            showError(e.message());
        }
    });
    if (bar)
        bar->addAction(a);
    fActions << a;
    return a;
}

// Builds the ribbon page by page. The names given here are keys used elsewhere: UpdateStates,
// SetOption and the setters look commands and groups up by them, so renaming one quietly
// disconnects it from those places.
void T_Editor::CreateRibbon()
{
    auto page = [this](const QString& name, const QString& caption) {
        auto* w = new QWidget(fRibbon);
        w->setObjectName(name);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(2, 2, 2, 2);
        h->setSpacing(8);
        fRibbon->addTab(w, caption);
        return w;
    };
    // The stretch pushes the groups to the left. It has to come after the last group of a page,
    // because AddGroup appends to the same layout and a later group would land at the right edge.
    auto end = [](QWidget* w) { static_cast<QHBoxLayout*>(w->layout())->addStretch(1); };
    auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };

    QWidget* soubor = page(u"tsSoubor"_s, u"Soubor"_s);
    QToolBar* g = AddGroup(soubor, u"grSoubor"_s, u"Soubor"_s);
    AddAction(g, u"acNovy"_s, u"Nový"_s, u"Nový|Založí nový dokument"_s, [this] { NewFile(); })
        ->setIcon(icon(QStyle::SP_FileIcon));
    AddAction(g, u"acOtevrit"_s, u"Otevřít..."_s, u"Otevřít|Otevře dokument ze souboru"_s, [this] { OpenFile(); })
        ->setIcon(icon(QStyle::SP_DialogOpenButton));
    AddAction(g, u"acUlozit"_s, u"Uložit"_s, u"Uložit|Uloží dokument"_s, [this] { SaveFile(); })
        ->setIcon(icon(QStyle::SP_DialogSaveButton));
    AddAction(g, u"acUlozitJako"_s, u"Uložit jako..."_s, u"Uložit jako|Uloží dokument pod novým jménem"_s,
              [this] { SaveFileAs(); });
    AddAction(g, u"acZavrit"_s, u"Zavřít"_s, u"Zavřít|Zavře dokument"_s, [this] { CloseActive(); })
        ->setIcon(icon(QStyle::SP_DialogCloseButton));
    // The command does nothing when triggered; its button opens the menu at once because of
    // InstantPopup. The menu's entries come from UpdateRecentMenu.
    QAction* recent = AddAction(g, u"acPosledni"_s, u"Poslední soubory"_s, u"Poslední soubory"_s, [] {});
    fRecentMenu = new QMenu(this);
    fRecentMenu->setToolTipsVisible(true);
    recent->setMenu(fRecentMenu);
    if (auto* b = qobject_cast<QToolButton*>(g->widgetForAction(recent)))
        b->setPopupMode(QToolButton::InstantPopup);
    AddAction(g, u"acNahledTisku"_s, u"Zobrazení před tiskem..."_s,
              u"Zobrazení před tiskem|Ukáže stránky dokumentu, jak se vytisknou"_s, [this] { PrintPreview(); });
    AddAction(g, u"acTisk"_s, u"Tisk..."_s, u"Tisk|Vytiskne dokument"_s, [this] { Print(); })
        ->setShortcut(QKeySequence::Print);
    AddAction(g, u"acPoslatEmailem"_s, u"Poslat e-mailem..."_s, u"Poslat e-mailem|Pošle soubor e-mailem"_s,
              [this] { SendByMail(); });
    AddAction(g, u"acObnovit"_s, u"Obnovit šablonu..."_s,
              u"Obnovit šablonu|Obnoví starší verzi šablony z historie"_s, [this] { RestoreFromHistory(); })
        ->setIcon(icon(QStyle::SP_BrowserReload));
    // Hidden as it is with the pack: the only texts the editor carries are its Czech ones.
    AddAction(g, u"acJazyk"_s, u"Jazyk..."_s, u"Jazyk|Zvolí jazyk textů editoru"_s, [this] { ChooseLanguage(); })
        ->setVisible(false);
    end(soubor);

    QWidget* domu = page(u"tsDomu"_s, u"Domů"_s);
    g = AddGroup(domu, u"grUpravy"_s, u"Úpravy"_s);
    // Turns a QTextEdit slot into a command that finds the active editor when it is triggered, so
    // one button serves whichever page is shown.
    auto onEdit = [this](void (QTextEdit::*slot)()) {
        return [this, slot] {
            if (QTextEdit* e = ActiveEditor())
                (e->*slot)();
        };
    };
    AddAction(g, u"acZpet"_s, u"Zpět"_s, u"Zpět"_s, onEdit(&QTextEdit::undo))->setShortcut(QKeySequence::Undo);
    AddAction(g, u"acZnovu"_s, u"Znovu"_s, u"Znovu"_s, onEdit(&QTextEdit::redo))->setShortcut(QKeySequence::Redo);
    AddAction(g, u"acVyjmout"_s, u"Vyjmout"_s, u"Vyjmout"_s, onEdit(&QTextEdit::cut));
    AddAction(g, u"acKopirovat"_s, u"Kopírovat"_s, u"Kopírovat"_s, onEdit(&QTextEdit::copy));
    AddAction(g, u"acVlozit"_s, u"Vložit"_s, u"Vložit"_s, onEdit(&QTextEdit::paste));
    g = AddGroup(domu, u"grPismo"_s, u"Písmo"_s);
    auto charFormat = [this](std::function<void(QTextCharFormat&, const QTextCharFormat&)> change) {
        return [this, change = std::move(change)] {
            QTextEdit* e = ActiveEditor();
            if (!e)
                return;
            // Starts from an empty format and sets one property in it. Merging then changes that
            // property alone over a mixed selection, where applying the whole current format would
            // level out fonts and sizes.
            QTextCharFormat f;
            change(f, e->currentCharFormat());
            e->mergeCurrentCharFormat(f);
        };
    };
    AddAction(g, u"acTucne"_s, u"Tučně"_s, u"Tučně"_s, charFormat([](QTextCharFormat& f, const QTextCharFormat& now) {
        // Any weight above normal counts as bold and is taken back to normal, so demi-bold text
        // (600 against 400) loses its weight at the first press.
        f.setFontWeight(now.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    }))->setShortcut(QKeySequence::Bold);
    AddAction(g, u"acKurziva"_s, u"Kurzíva"_s, u"Kurzíva"_s,
              charFormat([](QTextCharFormat& f, const QTextCharFormat& now) { f.setFontItalic(!now.fontItalic()); }))
        ->setShortcut(QKeySequence::Italic);
    AddAction(g, u"acPodtrzeni"_s, u"Podtržení"_s, u"Podtržení"_s,
              charFormat([](QTextCharFormat& f, const QTextCharFormat& now) { f.setFontUnderline(!now.fontUnderline()); }))
        ->setShortcut(QKeySequence::Underline);
    g = AddGroup(domu, u"grOdstavec"_s, u"Odstavec"_s);
    auto align = [this](Qt::Alignment a) {
        return [this, a] {
            if (QTextEdit* e = ActiveEditor())
                e->setAlignment(a);
        };
    };
    AddAction(g, u"acVlevo"_s, u"Vlevo"_s, u"Zarovnat vlevo"_s, align(Qt::AlignLeft));
    AddAction(g, u"acNaStred"_s, u"Na střed"_s, u"Zarovnat na střed"_s, align(Qt::AlignHCenter));
    AddAction(g, u"acVpravo"_s, u"Vpravo"_s, u"Zarovnat vpravo"_s, align(Qt::AlignRight));
    AddAction(g, u"acDoBloku"_s, u"Do bloku"_s, u"Zarovnat do bloku"_s, align(Qt::AlignJustify));
    CreateFormatGroups(domu);
    end(domu);
    CreateInsertPages();
    CreateViewPage();

    QWidget* sablona = page(u"tsSablona"_s, u"Šablona"_s);
    g = AddGroup(sablona, u"grSekce"_s, u"Sekce"_s);
    g->addActions(fCommands->SectionActions());
    g = AddGroup(sablona, u"grSchranka"_s, u"Schránka"_s);
    g->addActions(fCommands->ClipboardActions());
    g = AddGroup(sablona, u"grPromenne"_s, u"Proměnné"_s);
    g->addActions(fCommands->VariableActions());
    g = AddGroup(sablona, u"grSablona"_s, u"Šablona"_s);
    // A click has already flipped the checkable action, but the state comes from fViewDefinice:
    // SetViewDefinice sets the check mark itself, so the two stay together when the panel is shown
    // or hidden by other means as well.
    AddAction(g, u"acDefinice"_s, u"Definice"_s, u"Panel definice|Zobrazí / skryje panel pro definici šablony"_s,
              [this] { SetViewDefinice(!fViewDefinice); }, true);
    AddAction(g, u"acVlozitObsah"_s, u"Vložit/upravit obsah"_s, u"Vložit/upravit obsah|Vloží proměnnou s definicí obsahu"_s,
              [this] { InsertContents(); });
    AddAction(g, u"acObsah"_s, u"Obsah..."_s, u"Obsah|Upraví definici obsahu šablony"_s, [this] { EditContentDef(); });
    AddAction(g, u"acPromenne"_s, u"Proměnné"_s,
              u"Zobrazení proměnných|Zobrazí / skryje názvy systémových proměnných"_s, [this] {
                  fShowNames = !fShowNames;
                  Action(u"acPromenne"_s)->setChecked(fShowNames);
                  if (RichDocument* doc = ActiveDocument())
                      ApplyShowNames(*doc);
              }, true);
    end(sablona);

    // The quick-access command beside the ribbon's tabs.
    auto* quick = new QToolBar(fRibbon);
    quick->setObjectName(u"tbQuick"_s);
    quick->setIconSize(QSize(16, 16));
    AddAction(quick, u"acNahled"_s, u"Zobrazit náhled"_s, u"Zobrazit náhled|Zobrazí náhled výstupu"_s,
              [this] { ShowPreview(); })
        ->setIcon(icon(QStyle::SP_FileDialogContentsView));
    fRibbon->setCornerWidget(quick, Qt::TopRightCorner);
    fRibbon->setCurrentWidget(sablona);
}

namespace {

// The page fields of the body, the header and the footer.
void forEachPageField(RichDocument& doc,
                      const std::function<void(QTextDocument*, const QTextFragment&, const RichLabel&)>& each)
{
    // Visits the three text parts of the document and passes on the labels that PageFieldOf
    // recognises; ordinary text and other labels are skipped. The fragment gives the callback the
    // field's position and length within the part it belongs to.
    for (QTextDocument* part : {doc.document(), doc.header(), doc.footer()})
        for (QTextBlock b = part->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!RichDocument::isLabel(f.charFormat()))
                    continue;
                const RichLabel label = RichDocument::labelFrom(f.charFormat());
                if (PageFieldOf(label) != PageFieldKind::None)
                    each(part, f, label);
            }
}

} // namespace

// Rewrites the shown text of the page fields according to fShowNames. The change is made in the
// label's text property, so the definition that tells which field it is stays whole and the
// display can be switched back.
void T_Editor::ApplyShowNames(RichDocument& doc)
{
    // Page fields show their names or a first page's number, in the header and footer too; the
    // document stays unmodified.
    const bool modified = doc.document()->isModified();
    const bool headerModified = doc.header()->isModified(), footerModified = doc.footer()->isModified();
    forEachPageField(doc, [this](QTextDocument* part, const QTextFragment& f, const RichLabel& label) {
        QTextCursor c(part);
        c.setPosition(f.position());
        c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
        QTextCharFormat lf;
        lf.setProperty(RichLabelText, PageFieldText(label, 1, 1, 0, fShowNames));
        c.mergeCharFormat(lf);
    });
    // The merges above mark the parts as modified, and the handler set in AddPage passes a
    // modified header or footer on to the body. The body's flag is therefore saved before the
    // first merge and put back last.
    doc.header()->setModified(headerModified);
    doc.footer()->setModified(footerModified);
    doc.document()->setModified(modified);
}

void T_Editor::FollowPageFields(RichDocument& doc)
{
    // "Proměnné" is on when a page field of the document shows its name.
    bool names = false;
    // One field whose text equals its name form is enough to turn names on. The closing
    // ApplyShowNames then brings a document with mixed fields to a single form.
    forEachPageField(doc, [&names](QTextDocument*, const QTextFragment&, const RichLabel& label) {
        names = names || label.text == PageFieldText(label, 1, 1, 0, true);
    });
    // The switch belongs to the window and not to a page, so it takes the state of the document
    // most recently loaded or prepared.
    fShowNames = names;
    if (QAction* a = Action(u"acPromenne"_s))
        a->setChecked(names);
    ApplyShowNames(doc);
}

void T_Editor::CreateStatus()
{
    fStatus = new QStatusBar(this);
    fStatus->setObjectName(u"StatusBar"_s);
    // UpdateStatus writes to these labels by position: viewed page, caret's page with the page
    // count, line, and column. It does nothing until all four exist.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(fStatus);
        l->setObjectName(u"StatusPanel%1"_s.arg(i));
        l->setMinimumWidth(90);
        fStatus->addPermanentWidget(l);
        fPanels << l;
    }
    fZoomButton = new QToolButton(fStatus);
    fZoomButton->setObjectName(u"StatusZoom"_s);
    fZoomButton->setToolTip(u"Lupa"_s);
    fZoomButton->setAutoRaise(true);
    fZoomButton->setPopupMode(QToolButton::InstantPopup);
    auto* zoomMenu = new QMenu(fZoomButton);
    // The menu shows percentages while SetZoom takes a factor, so 75 is passed on as 0.75.
    for (int percent : {50, 75, 100, 125, 150, 200, 300})
        zoomMenu->addAction(u"%1 %"_s.arg(percent), this, [this, percent] { SetZoom(percent / 100.0); });
    zoomMenu->addSeparator();
    zoomMenu->addAction(u"Šířka stránky"_s, this, [this] { SetZoomMode(TEditorPage::zmPageWidth); });
    zoomMenu->addAction(u"Celá stránka"_s, this, [this] { SetZoomMode(TEditorPage::zmFullPage); });
    fZoomButton->setMenu(zoomMenu);
    fStatus->addPermanentWidget(fZoomButton);
    fProgress = new QProgressBar(fStatus);
    fProgress->setObjectName(u"ProgressBar"_s);
    fProgress->setRange(0, 100);
    fProgress->setMaximumWidth(160);
    fProgress->hide();
    fStatus->addPermanentWidget(fProgress);
}

// Looks among the editor's own commands first and then among the named child objects, which
// reaches actions made without AddAction. The result is null for an unknown name, and most callers
// test for it because a command may be absent.
QAction* T_Editor::Action(const QString& name) const
{
    for (QAction* a : fActions)
        if (a->objectName() == name)
            return a;
    return findChild<QAction*>(name);
}

QToolBar* T_Editor::Group(const QString& name) const
{
    for (QToolBar* g : fGroups)
        if (g->objectName() == name)
            return g;
    return nullptr;
}

// --- documents ----------------------------------------------------------------------------

void T_Editor::AddPage()
{
    // Makes an empty page, connects it and ends by selecting it. Callers such as NewFile and
    // OpenFile count on fActive pointing at the new page afterwards. The page joins fPages near
    // the end, after its connections are made.
    auto page = std::make_unique<Page>();
    auto* edit = new QTextEdit;
    edit->setObjectName(u"RichViewEdit%1"_s.arg(fPages.size() + 1));
    edit->setDocument(page->doc->document());
    page->doc->document()->setUndoRedoEnabled(true);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    edit->viewport()->installEventFilter(this);
    edit->installEventFilter(this);
    edit->viewport()->setMouseTracking(true);
    page->view = new TEditorPage(edit, fStack);
    page->view->SetZoom(fZoom);
    // The factor has been set just above; a fitting mode, page width or whole page, replaces it
    // with one worked out from the view, so a new tab follows the mode in use.
    if (fZoomMode != TEditorPage::zmPercent)
        page->view->SetZoomMode(TEditorPage::tZoomMode(fZoomMode));
    connect(page->view, &TEditorPage::ZoomChanged, this, [this] {
        UpdateZoomStatus();
        UpdateSmartPopup();
    });
    connect(page->view, &TEditorPage::ZoomRequested, this, [this](double factor) { SetZoom(factor); });
    connect(page->view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        UpdateStatus();
        UpdateSmartPopup();
    });
    connect(page->view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdateSmartPopup(); });
    page->view->SetPage(page->doc->pageSetup());
    page->view->SetLayout(TEditorPage::tLayout(fLayout));
    page->view->SetUnit(TEditorPage::tUnit(fUnit));
    ApplyShowMarks(page->doc->document());
    connect(edit, &QTextEdit::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
        // The standard menu is a new object that belongs to the caller, so it is extended with the
        // template commands, run, and deleted afterwards.
        QMenu* menu = edit->createStandardContextMenu(pos);
        fCommands->AddToContextMenu(menu);
        // The properties of a picture at the caret.
        if (!CaretPicture().isNull())
            if (QAction* size = Action(u"acVelikostObrazku"_s)) {
                menu->addSeparator();
                menu->addAction(size);
            }
        menu->exec(edit->viewport()->mapToGlobal(pos));
        delete menu;
    });
    connect(edit, &QTextEdit::cursorPositionChanged, this, [this, edit] {
        FixTypingFormat(edit);
        UpdateStatus();
        UpdateFormatControls();
        fCommands->UpdateActions();
        if (edit == ActiveEditor())
            UpdateSmartPopup();
    });
    // Qt keeps a modified flag for each QTextDocument, while AskSave and the tab look at the
    // body's flag alone. Changes in the header or footer are therefore carried over to the body.
    QTextDocument* body = page->doc->document();
    // An edit of the header or footer changes the document.
    for (QTextDocument* part : {page->doc->header(), page->doc->footer()})
        connect(part, &QTextDocument::contentsChanged, this, [body, part] {
            if (part->isModified())
                body->setModified(true);
        });
    connect(body, &QTextDocument::modificationChanged, this, [this, body] {
        // The index is searched for at the time of the signal instead of being captured, because
        // moving or closing tabs shifts it while the document stays the same object.
        for (int i = 0; i < EditorCount(); ++i)
            if (fPages[std::size_t(i)]->doc->document() == body)
                UpdateTab(i);
    });
    page->edit = edit;
    fStack->addWidget(page->view);
    fPages.push_back(std::move(page));
    const int i = EditorCount() - 1;
    {
        // The first tab added to a QTabBar becomes current and signals it. Blocking that leaves
        // the selection to the SelectEditor call below, made once the tab has its text.
        const QSignalBlocker block(fTabs);
        fTabs->addTab(QString());
    }
    UpdateTab(i);
    SelectEditor(i);
}

// Removes a page without asking, so callers run AskSave first. It can leave fActive at -1, and a
// SelectEditor call has to follow.
void T_Editor::RemovePage(int i)
{
    if (i < 0 || i >= EditorCount())
        return;
    Page& p = *fPages[std::size_t(i)];
    p.edit->viewport()->removeEventFilter(this);
    p.edit->removeEventFilter(this);
    fStack->removeWidget(p.view);
    // Deleting the view takes its edit along while the document still exists; the erase below then
    // frees the document.
    delete p.view;
    {
        const QSignalBlocker block(fTabs);
        fTabs->removeTab(i);
    }
    fPages.erase(fPages.begin() + i);
    // Keeps fActive on the same page. With three pages and page 2 active, removing page 0 gives 1.
    // If the active page itself goes, the result is -1, or the new last index when it stood at the
    // end.
    if (fActive >= EditorCount())
        fActive = EditorCount() - 1;
    else if (fActive > i)
        --fActive;
    else if (fActive == i)
        fActive = -1;
}

// Makes page i the active one and brings everything that depends on it into line. fActive is set
// first, because the updates below ask for the active editor and document. An index out of range
// changes nothing.
void T_Editor::SelectEditor(int i)
{
    if (i < 0 || i >= EditorCount())
        return;
    fActive = i;
    Page& p = *fPages[std::size_t(i)];
    fStack->setCurrentWidget(p.view);
    fThumbs->SetView(p.view);
    {
        const QSignalBlocker block(fTabs);
        fTabs->setCurrentIndex(i);
    }
    // fOpenFile repeats the active page's file name for the commands that work on the file. The
    // data source hears of the switch as well, with an empty name for a page not saved yet.
    fOpenFile = p.fileName;
    if (fDataSource)
        fDataSource->OpenTemplate(p.fileName);
    emit ActiveEditorChanged(p.edit);
    FillStyleCombo();
    UpdateStates();
    UpdateStatus();
    UpdateSmartPopup();
    p.edit->setFocus();
}

QTextEdit* T_Editor::ActiveEditor() const
{
    return fActive >= 0 && fActive < EditorCount() ? fPages[std::size_t(fActive)]->edit : nullptr;
}

RichDocument* T_Editor::ActiveDocument() const
{
    return fActive >= 0 && fActive < EditorCount() ? fPages[std::size_t(fActive)]->doc.get() : nullptr;
}

QTextEdit* T_Editor::Editor(int i) const
{
    return i >= 0 && i < EditorCount() ? fPages[std::size_t(i)]->edit : nullptr;
}

// Hands the page setups to the views again. It has to be called after pageSetup() is changed in
// place, as PrepareNew and LoadPageConfig do.
void T_Editor::ApplyPageView()
{
    for (const auto& p : fPages)
        p->view->SetPage(p->doc->pageSetup());
}

void T_Editor::SetShowMarks(bool on)
{
    fShowMarks = on;
    if (QAction* a = Action(u"acNetisknutelne"_s))
        a->setChecked(on);
    for (const auto& p : fPages)
        for (QTextDocument* part : {p->doc->document(), p->doc->header(), p->doc->footer()})
            ApplyShowMarks(part);
}

TEditorPage* T_Editor::View(int i) const
{
    return i >= 0 && i < EditorCount() ? fPages[std::size_t(i)]->view : nullptr;
}

QString T_Editor::FileName(int i) const
{
    return i >= 0 && i < EditorCount() ? fPages[std::size_t(i)]->fileName : QString();
}

QString T_Editor::ActiveFile() const
{
    return FileName(fActive);
}

// Switches how later files are opened. Pages already open stay in fPages when the tabs are hidden,
// and reject still asks about each of them.
void T_Editor::SetMultiEdit(bool on)
{
    fMultiEdit = on;
    fTabs->setVisible(on);
    UpdateStates();
}

void T_Editor::MakeMarkerStylesOf(RichDocument& doc)
{
    // Works on a copy of the table and sets it back just when a style was added or changed. The
    // modified flag is kept across that, so opening a template that lacks the marker styles does
    // not count as an edit.
    RichStyleTable t = doc.styles();
    MakeMarkerStyles(t);
    if (!(t == doc.styles())) {
        const bool modified = doc.document()->isModified();
        doc.setStyles(t);
        doc.document()->setModified(modified);
    }
    FollowPageFields(doc);
}

// Empties the document without asking and gives it a "Normal" text and paragraph style, the
// heading and marker styles and a page setup. The flag start chooses the margins: 35 left, 15
// right and 25 above and below for the first page of the window, otherwise 15 at the sides, 25
// above and 20 below.
void T_Editor::PrepareNew(RichDocument& doc, bool start)
{
    doc.clear();
    RichStyleTable styles;
    RichTextStyle normal;
    normal.name = u"Normal"_s;
    styles.addText(normal);
    RichParaStyle para;
    para.name = u"Normal"_s;
    styles.addPara(para);
    doc.setStyles(styles);
    RichPageSetup& page = doc.pageSetup();
    // Resets the whole setup first, so paper size, orientation and other values not set below
    // return to their defaults instead of staying from the document before.
    page = RichPageSetup{};
    if (start) {
        // The page editor's own page; the header and footer keep the page engine's distance.
        page.marginLeft = 35;
        page.marginRight = 15;
        page.marginTop = page.marginBottom = 25;
    } else {
        page.marginLeft = page.marginRight = 15;
        page.marginTop = 25;
        page.marginBottom = 20;
        page.headerDistance = page.footerDistance = 15;
    }
    EnsureHeadingStyles(doc);
    MakeMarkerStylesOf(doc);
    FillStyleCombo();
    ApplyPageView();
    // With the history dropped, undo cannot step back into the styles' preparation or the former
    // content, and the new document starts as unmodified.
    doc.document()->clearUndoRedoStacks();
    doc.document()->setModified(false);
}

void T_Editor::UpdateTab(int i)
{
    if (i < 0 || i >= EditorCount())
        return;
    const Page& p = *fPages[std::size_t(i)];
    const bool modified = p.doc->document()->isModified();
    // A page without a file shows "Nový soubor.rvf (*)" whether or not it was edited. The star for
    // a modified document goes into the window title, which then reads "Editor - Nový soubor.rvf
    // (*) *".
    const QString text = p.fileName.isEmpty() ? cNewName + u" (*)"_s : QFileInfo(p.fileName).fileName();
    fTabs->setTabText(i, text);
    fTabs->setTabToolTip(i, p.fileName);
    const int image = EditorTabImage(p.format, !p.fileName.isEmpty(), modified);
    fTabs->setTabData(i, image);
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView,
                                                   QStyle::SP_FileDialogContentsView, QStyle::SP_FileLinkIcon};
    // The image number holds two things: its remainder by 4 chooses the icon, and 4 or more draws
    // it greyed. Image 6, for instance, is icons[2] in the disabled look.
    QIcon icon = style()->standardIcon(icons[image % 4]);
    if (image >= 4)
        icon = QIcon(icon.pixmap(16, 16, QIcon::Disabled));
    fTabs->setTabIcon(i, icon);
    if (i == fActive)
        setWindowTitle(u"Editor - "_s + text + (modified ? u" *"_s : QString()));
}

// Tells whether page i may be given up. True means it is unmodified, the user answered No, or the
// save succeeded; false means a cancelled question or file dialog, or a save that failed. Callers
// must stop on false, or the changes are lost.
bool T_Editor::AskSave(int i)
{
    if (i < 0 || i >= EditorCount())
        return true;
    Page& p = *fPages[std::size_t(i)];
    if (!p.doc->document()->isModified())
        return true;
    const QString name = p.fileName.isEmpty() ? cNewName : QFileInfo(p.fileName).fileName();
    const int r = MsgBox(u"Editor"_s, u"Uložit změny v dokumentu \"%1\"?"_s.arg(name), mbYesNoCancel, mbYes, mbxQuery);
    if (r == mrNo)
        return true;
    if (r != mrYes)
        return false;
    // A document with no file name, or one in the efCustom format, cannot be written straight
    // back, so a name is asked for and the format follows from the file chosen.
    if (p.fileName.isEmpty() || p.format == efCustom) {
        const QString file = PickFile(true, p.fileName);
        return !file.isEmpty() && SavePage(i, file, EditorFileFormat(file, Option(u"MainFilter"_s)));
    }
    return SavePage(i, p.fileName, p.format);
}

// Shows the file dialog and returns the chosen path, or an empty string when the user cancels. The
// filter and extension of the data source come first, from the options MainFilter, MainTitle and
// MainExt; without MainExt a name typed bare gets "rvf".
QString T_Editor::PickFile(bool save, const QString& current)
{
    QFileDialog dlg(this, save ? u"Uložit jako"_s : u"Otevřít"_s);
    dlg.setObjectName(u"FileDialog"_s);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    const QString main = Option(u"MainFilter"_s);
    if (!main.isEmpty()) {
        QString f = main;
        // The title replaces the caption of a filter that has a single caption and mask: "A|*.x"
        // with the title "B" becomes "B|*.x". A filter with more pairs keeps its own captions.
        if (const QString title = Option(u"MainTitle"_s); !title.isEmpty() && f.count(u'|') == 1)
            f = title + f.mid(f.indexOf(u'|'));
        filters << EditorDialogFilter(f);
    }
    filters << u"Dokument (*.rvf)"_s << u"RTF (*.rtf)"_s << u"Text (*.txt)"_s << u"Všechny soubory (*)"_s;
    dlg.setNameFilters(filters);
    const QString ext = Option(u"MainExt"_s);
    dlg.setDefaultSuffix(ext.isEmpty() ? u"rvf"_s : ext);
    if (!current.isEmpty())
        dlg.selectFile(current);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

// Loads a file into the active page. The page takes the new name and format after the bytes were
// read and parsed, so on an error it keeps its former name. Exceptions go to the caller:
// LoadOpened shows them, OpenTemplate turns them into false.
void T_Editor::LoadFile(const QString& fileName, int format)
{
    RichDocument* doc = ActiveDocument();
    if (!doc)
        return;
    LoadDocumentBytes(*doc, ReadFileBytes(fileName), format);
    Page& p = *fPages[std::size_t(fActive)];
    p.fileName = QFileInfo(fileName).absoluteFilePath();
    p.format = format;
    fOpenFile = p.fileName;
    // Comes before the history and the modified flag are cleared, since adding styles and
    // rewriting page fields touches the document.
    MakeMarkerStylesOf(*doc);
    doc->document()->clearUndoRedoStacks();
    doc->document()->setModified(false);
    p.edit->moveCursor(QTextCursor::Start);
    ApplyPageView();
    FileChanged(fActive);
}

void T_Editor::NewFile()
{
    if (fMultiEdit)
        AddPage();
    else if (!AskSave(fActive))
        return;
    Page& p = *fPages[std::size_t(fActive)];
    PrepareNew(*p.doc);
    p.fileName.clear();
    p.format = efNative;
    fOpenFile.clear();
    UpdateTab(fActive);
    UpdateStates();
}

bool T_Editor::OpenFile()
{
    fOpenFile.clear();
    // Remembered so that DropAddedPage can return to this page if the dialog is cancelled or the
    // file does not load.
    const int before = fActive;
    if (!fMultiEdit && !AskSave(fActive))
        return false;
    if (fMultiEdit)
        AddPage();
    const QString file = PickFile(false, QString());
    if (file.isEmpty()) {
        DropAddedPage(before);
        return false;
    }
    return LoadOpened(file, EditorFileFormat(file, Option(u"MainFilter"_s)), before);
}

// Takes back the page that OpenFile or OpenRecent added for a file that was then not opened. It
// removes the active page, so it must run while the added one is still selected. In single mode no
// page was added and nothing happens.
void T_Editor::DropAddedPage(int before)
{
    if (fMultiEdit && EditorCount() > 1) {
        RemovePage(fActive);
        SelectEditor(std::min(before, EditorCount() - 1));
    }
}

bool T_Editor::LoadOpened(const QString& file, int format, int before)
{
    try {
        LoadFile(file, format);
    } catch (const Exception& e) {
        DropAddedPage(before);
        showError(e.message());
        return false;
    }
    // When a page was added, its SelectEditor call gave the source an empty name. The real one is
    // known now, after the load.
    if (fDataSource)
        fDataSource->OpenTemplate(fOpenFile);
    return true;
}

// Opens a template for the program: no question about unsaved changes, and an error gives false
// without a message. After the load the data source may update the styles, the style set is
// written out, and the contents definition is taken from the document.
bool T_Editor::OpenTemplate(const QString& iFileName)
{
    try {
        RichDocument* doc = ActiveDocument();
        if (!doc)
            return false;
        LoadFile(iFileName, EditorFileFormat(iFileName, Option(u"MainFilter"_s)));
        // UpdateStyle reports whether it changed the styles. If so, the marker styles are made
        // again, and the flag cleared below keeps this from looking like the user's edit.
        if (fDataSource && fDataSource->UpdateStyle(*doc))
            MakeMarkerStylesOf(*doc);
        doc->document()->setModified(false);
        SaveStyle(iFileName);
        fContentDef = doc->property(u"ContentDef"_s).toString();
        ApplyShowNames(*doc);
        ApplyPageView();
        FillStyleCombo();
        if (fDataSource)
            fDataSource->OpenTemplate(fOpenFile);
        UpdateTab(fActive);
        UpdateStates();
        return true;
    } catch (...) {
        return false;
    }
}

bool T_Editor::EditTemplate(const QString& iFileName)
{
    // The empty page is prepared just when loading failed, a name was given and no such file
    // exists.
    if (!OpenTemplate(iFileName) && !iFileName.isEmpty() && !QFileInfo::exists(iFileName) && fActive >= 0) {
        // A file still to be written (an intro page the database lacks) starts empty under its
        // name, so that saving never goes to the document shown before.
        Page& p = *fPages[std::size_t(fActive)];
        PrepareNew(*p.doc);
        p.fileName = QFileInfo(iFileName).absoluteFilePath();
        p.format = EditorFileFormat(iFileName, Option(u"MainFilter"_s));
        fOpenFile = p.fileName;
        fContentDef.clear();
        UpdateTab(fActive);
        UpdateStates();
    }
    return exec() == QDialog::Accepted;
}

bool T_Editor::SaveFile()
{
    if (fActive < 0)
        return false;
    const Page& p = *fPages[std::size_t(fActive)];
    if (p.fileName.isEmpty() || p.format == efCustom)
        return SaveFileAs();
    return SavePage(fActive, p.fileName, p.format);
}

bool T_Editor::SaveFileAs()
{
    if (fActive < 0)
        return false;
    const QString file = PickFile(true, fPages[std::size_t(fActive)]->fileName);
    if (file.isEmpty())
        return false;
    return SavePage(fActive, file, EditorFileFormat(file, Option(u"MainFilter"_s)));
}

// Writes page i, which need not be the active one: AskSave saves other tabs too. False leaves the
// page's name, format and modified flag as they were, so the document still counts as unsaved.
bool T_Editor::SavePage(int i, const QString& fileName, int format)
{
    Page& p = *fPages[std::size_t(i)];
    RichDocument& doc = *p.doc;
    try {
        // The source may add its data to the document, or refuse the save with a silent abort.
        if (fDataSource)
            fDataSource->FillDataProperty(doc, fileName);
        // The bytes are made before anything is written, so a document that cannot be converted
        // leaves the file, its history and its style set alone.
        const QByteArray bytes = DocumentBytes(doc, format);
        if (fDataSource) {
            WriteStyleSet(fileName, doc.styles());
            // The history takes the file as it stands on disk, so this must come before the write.
            // A file saved for the first time has nothing to keep.
            if (QFileInfo::exists(fileName))
                BackupFile(fileName, false, {}, HistoryPath);
        }
        WriteFileAtomic(fileName, bytes);
    } catch (const EAbort&) {
        return false;
    } catch (const Exception& e) {
        showError(e.message());
        return false;
    }
    p.fileName = QFileInfo(fileName).absoluteFilePath();
    p.format = format;
    // fOpenFile belongs to the active page; saving another tab must not redirect printing, mailing
    // or restoring to that tab's file.
    if (i == fActive)
        fOpenFile = p.fileName;
    doc.document()->setModified(false);
    FileChanged(i);
    if (fDataSource)
        fDataSource->SaveTemplate(p.fileName);
    return true;
}

// Called after a load or a save: puts the file into the recent list together with its format and
// refreshes the menu and the tab.
void T_Editor::FileChanged(int i)
{
    const Page& p = *fPages[std::size_t(i)];
    if (!p.fileName.isEmpty()) {
        AddRecentFile(fRecent, {p.format, p.fileName});
        UpdateRecentMenu();
    }
    UpdateTab(i);
}

bool T_Editor::CloseActive()
{
    if (EditorCount() < 2 || !AskSave(fActive))
        return false;
    const int at = fActive;
    RemovePage(at);
    SelectEditor(std::min(at, EditorCount() - 1));
    return true;
}

bool T_Editor::OpenRecent(int index)
{
    if (index < 0 || index >= fRecent.size())
        return false;
    // A copy and not a reference, because loading passes through FileChanged, which alters fRecent
    // while the entry is still needed.
    const RecentFile entry = fRecent[index];
    const int before = fActive;
    if (fMultiEdit)
        AddPage();
    else if (!AskSave(fActive))
        return false;
    return LoadOpened(entry.fileName, entry.format, before);
}

bool T_Editor::OpenRecent(const QString& caption)
{
    // Captions are compared in the shortened form the menu shows, without regard to case. A
    // caption that matches nothing leaves the index at 0, the first entry.
    int index = 0;
    for (int i = 0; i < fRecent.size(); ++i)
        if (MinimizeFileName(fRecent[i].fileName).compare(caption, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    return OpenRecent(index);
}

void T_Editor::UpdateRecentMenu()
{
    fRecentMenu->clear();
    for (int i = 0; i < fRecent.size(); ++i) {
        QAction* a = fRecentMenu->addAction(MinimizeFileName(fRecent[i].fileName));
        // The full name as the entry's hint, over it and in the status line.
        a->setToolTip(fRecent[i].fileName);
        a->setStatusTip(fRecent[i].fileName);
        a->setData(fRecent[i].format);
        // The entry remembers its position in the list, which stays right because the menu is
        // rebuilt whenever FileChanged or LoadRecent changes fRecent.
        connect(a, &QAction::triggered, this, [this, i] { OpenRecent(i); });
    }
    Action(u"acPosledni"_s)->setEnabled(!fRecent.isEmpty());
}

void T_Editor::LoadRecent()
{
    fRecent = ParseRecentFiles(_Ini().ReadString(cProgram, u"Recent"_s, QString()));
    UpdateRecentMenu();
}

void T_Editor::StoreRecent() const
{
    _Ini().WriteString(cProgram, u"Recent"_s, RecentFilesText(fRecent));
}

void T_Editor::RestoreFromHistory()
{
    // Kept as a copy, since the save and the reopening below set fOpenFile again.
    const QString file = fOpenFile;
    if (file.isEmpty())
        return;
    QString old;
    if (!ObnovZHistorie(file, old, HistoryPath))
        return;
    // The state on screen is saved before the older version replaces it, and a failed save stops
    // the restore. BackupFile then runs ahead of the write, while the file still holds that state.
    if (!SaveFile())
        return;
    BackupFile(file, true, {}, HistoryPath);
    WriteFileAtomic(file, ReadFileBytes(old));
    OpenTemplate(file);
}

void T_Editor::SendByMail()
{
    // The mail carries the file from disk, so the document is saved first; otherwise the
    // attachment would lack the latest edits.
    if (!SaveFile() || fOpenFile.isEmpty())
        return;
    if (!SendMail({QString(), QString(), fOpenFile}))
        showError(u"Poštovního klienta se nepodařilo spustit."_s);
}

void T_Editor::ShowPreview()
{
    if (fDataSource)
        fDataSource->ShowPreview();
}

// --- data source, options, definition panel ------------------------------------------------

void T_Editor::SetDataSource(IDataSource* source)
{
    // The pointer is kept but not owned: the source must outlive its use here, or be taken away
    // with a null. A source that gives no options leaves the former ones in force.
    fDataSource = source;
    // The source's options (file filter, extension...) apply, so its template opens in its format.
    if (source) {
        QStringList options;
        source->SetOptions(options);
        if (!options.isEmpty())
            SetOption(options);
    }
    UpdateStates();
}

void T_Editor::SetOption(const QStringList& S)
{
    fOptions = S;
    const bool hide = Option(u"HideSections"_s) == u"1"_s;
    for (const QString& name : {u"grSekce"_s, u"grSchranka"_s})
        if (QToolBar* g = Group(name))
            g->setVisible(!hide);
    // Hiding a toolbar does not hide its actions in other places where they appear, so the actions
    // are switched as well.
    for (QAction* a : fCommands->SectionActions() + fCommands->ClipboardActions())
        a->setVisible(!hide);
}

// Finds the first line starting with "name=", in any letter case, and returns the rest:
// "MainExt=rvf" gives "rvf". A missing option and one with an empty value both come back empty.
QString T_Editor::Option(const QString& name) const
{
    const QString prefix = name + u'=';
    for (const QString& line : fOptions)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return {};
}

// Places a definition panel in the side area and returns its former parent, so that the caller can
// put it back there. Null, or an object that is not a widget, undocks the present panel and hides
// the area; the panel then stays a child of it until someone gives it another parent.
QObject* T_Editor::DockDefineEditor(QObject* aControl)
{
    auto* w = qobject_cast<QWidget*>(aControl);
    if (!w) {
        if (fDocked)
            fExternal->layout()->removeWidget(fDocked);
        fDocked = nullptr;
        fExternal->hide();
        return nullptr;
    }
    // Read before addWidget, which gives the panel a new parent.
    QWidget* former = w->parentWidget();
    fExternal->layout()->addWidget(w);
    w->show();
    fDocked = w;
    fExternal->setVisible(fViewDefinice);
    return former;
}

// Ignored while the window closes. Otherwise a panel hidden by CloseTemplate would clear
// fViewDefinice just before StoreState writes it, and the panel would stay off at the next
// opening.
void T_Editor::DefineEditorHided()
{
    if (!fClosing)
        SetViewDefinice(false);
}

void T_Editor::SetViewDefinice(bool on)
{
    // Set before the source is asked to show its panel, because a source that answers by docking
    // it ends in DockDefineEditor, which reads this flag to decide on visibility.
    fViewDefinice = on;
    if (QAction* a = Action(u"acDefinice"_s))
        a->setChecked(on);
    if (fDocked)
        fExternal->setVisible(on);
    else if (fDataSource) {
        if (on)
            fDataSource->ShowDefineEditor();
        else
            fDataSource->HideDefineEditor();
    }
}

// Enables the commands that depend on a data source, a second page or a file on disk. It has to be
// called after any of these changes, since nothing here watches them.
void T_Editor::UpdateStates()
{
    const bool source = fDataSource != nullptr;
    for (const QString& name : {u"acDefinice"_s, u"acPromenne"_s, u"acNahled"_s})
        if (QAction* a = Action(name))
            a->setEnabled(source);
    if (QAction* a = Action(u"acZavrit"_s))
        a->setEnabled(EditorCount() > 1);
    if (QAction* a = Action(u"acObnovit"_s))
        a->setEnabled(!fOpenFile.isEmpty());
    if (QAction* a = Action(u"acPoslatEmailem"_s))
        a->setEnabled(!fOpenFile.isEmpty());
    fCommands->UpdateActions();
}

QString T_Editor::PrintTitle() const
{
    return fOpenFile.isEmpty() ? cNewName : QFileInfo(fOpenFile).fileName();
}

void T_Editor::PrintPreview()
{
    if (RichDocument* doc = ActiveDocument())
        TRichPreviewForm(this).ShowPreview(PrintTitle(), *doc);
}

bool T_Editor::Print()
{
    RichDocument* doc = ActiveDocument();
    QTextEdit* e = ActiveEditor();
    if (!doc || !e)
        return false;
    const TEditorPage* view = View(fActive);
    // The caret's page, found from the top of its paragraph. When the edit shows something other
    // than the body, its positions say nothing about the body's pages, and 0 is passed instead.
    const int page = e->document() == doc->document()
        ? view->PageAt(e->document()->documentLayout()->blockBoundingRect(e->textCursor().block()).top())
        : 0;
    const QString title = PrintTitle();
    // A long operation: the bar in the status line goes from 0 to 100 and leaves at the end.
    fProgress->setValue(0);
    // The guard hides the bar on every way out, including an exception from printing.
    const auto done = qScopeGuard([this] { fProgress->hide(); });
    return PrintReport(
        this, *doc, title, {}, page,
        [this](const QString& text) {
            fProgress->show();
            fStatus->showMessage(text);
        },
        [this](int sent, int total) { fProgress->setValue(total > 0 ? sent * 100 / total : 100); });
}

void T_Editor::ChooseLanguage()
{
    TMainTranslator* translator = MainTranslator();
    QStringList languages{cCestina};
    if (translator && translator->Language() != u"unknown"_s && translator->Language() != cCestina)
        languages << translator->Language();
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(this, u"Jazyk"_s, u"Jazyk textů editoru:"_s, languages, 0, false, &ok);
    if (!ok)
        return;
    // The Czech texts are put back before another language is loaded, so a text the translation
    // does not cover shows Czech and not the language chosen before.
    for (auto it = fCzech.cbegin(); it != fCzech.cend(); ++it) {
        it.key()->setText(it.value()[0]);
        it.key()->setToolTip(it.value()[1]);
        it.key()->setStatusTip(it.value()[2]);
    }
    if (chosen != cCestina && translator)
        translator->LoadForm(this);
}

// Refreshes the status line after a caret move, a scroll or a change of page. The first panel
// follows scrolling and the second the caret, so the two may name different pages.
void T_Editor::UpdateStatus()
{
    QTextEdit* e = ActiveEditor();
    if (!e || fPanels.size() < 4)
        return;
    const QTextCursor c = e->textCursor();
    const TEditorPage* view = View(fActive);
    const QTextBlock caretBlock = c.block();
    const int pages = int(view->PageTops().size());
    const int page = view->PageAt(e->document()->documentLayout()->blockBoundingRect(caretBlock).top());
    const int viewed = std::clamp(view->ViewedPage(), 1, pages);
    int line = 0;
    // Counts laid-out lines in the paragraphs above the caret; one without a layout yet counts as
    // 1. After paragraphs of 3 and 1 lines, a caret on the second line of the next gives 3 + 1 + 2
    // = 6.
    for (QTextBlock b = e->document()->begin(); b.isValid() && b != caretBlock; b = b.next())
        line += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    const QTextLine inBlock = caretBlock.layout() ? caretBlock.layout()->lineForTextPosition(c.positionInBlock()) : QTextLine();
    line += inBlock.isValid() ? inBlock.lineNumber() + 1 : 1;
    // Counted from the start of the wrapped line, not of the paragraph: position 45 on a line
    // starting at 40 is column 6.
    const int column = inBlock.isValid() ? c.positionInBlock() - inBlock.textStart() + 1 : c.positionInBlock() + 1;
    fPanels[0]->setText(u"Stránka: %1"_s.arg(viewed));
    fPanels[1]->setText(u"Strana %1 z %2"_s.arg(page).arg(pages));
    fPanels[2]->setText(u"Řádek: %1"_s.arg(line));
    fPanels[3]->setText(u"Sloupec: %1"_s.arg(column));
    UpdateZoomStatus();
}

// --- template services ---------------------------------------------------------------------

bool T_Editor::GetSectionsList(tDefineList& list)
{
    const RichDocument* doc = ActiveDocument();
    if (!doc)
        return false;
    IDataSource* source = fDataSource;
    // The qualified name is needed, because inside the class the plain one would find this method
    // instead of the free function. Without a data source every section counts as static.
    return kx::GetSectionsList(readItems(doc->document()), list, [source](const QString& def) {
        return source ? source->GetSectionType(def) : tsStatic;
    });
}

bool T_Editor::GetVariablesList(tDefineList& list)
{
    const RichDocument* doc = ActiveDocument();
    return doc && kx::GetVariablesList(readItems(doc->document()), list);
}

// Generates into rv from the active template, which is only read. With loadConfig the page
// configuration is taken from the cProgram section and its contents definition also becomes the
// editor's own; without it the generator gets a null configuration.
void T_Editor::DoGenerate(RichDocument& rv, tDataSection* ds, int iPosun, bool loadConfig)
{
    const RichDocument* tmpl = ActiveDocument();
    if (!tmpl)
        return;
    const IniFile& ini = _Ini().ini();
    GeneratorOptions options = GeneratorOptions::FromSettings(ini);
    options.hint = [this](const QString& text) { fStatus->showMessage(text); };
    TemplateGenerator generator(fDataSource, std::move(options));
    generator.SetContentDef(fContentDef);
    PageConfig config;
    if (loadConfig) {
        config = PageConfig::Load(ini, cProgram);
        fContentDef = config.ContentConfig;
    }
    fProgress->setValue(0);
    fProgress->show();
    const auto done = qScopeGuard([this] { fProgress->hide(); });
    generator.DoGenerate(rv, *tmpl, ds, iPosun, loadConfig ? &config : nullptr);
}

tVarRecord T_Editor::GetVariable(const QString& aName, const QString& aDefine)
{
    return TemplateGenerator(fDataSource).GetVariable(aName, aDefine);
}

QByteArray T_Editor::GetSection(const tDefine& define)
{
    const RichDocument* doc = ActiveDocument();
    return doc ? kx::GetSection(*doc, define) : QByteArray();
}

bool T_Editor::CopySection(const tDefine& define)
{
    const RichDocument* doc = ActiveDocument();
    return doc && kx::CopySection(*doc, define);
}

// Lists the document's properties as "name=value" lines. Without a document the list is empty and
// the result is still true.
bool T_Editor::GetTemplateProperty(QStringList& prop)
{
    prop.clear();
    if (const RichDocument* doc = ActiveDocument())
        for (const QString& name : doc->propertyNames())
            prop << name + u'=' + doc->property(name).toString();
    return true;
}

bool T_Editor::LoadStyle(RichStyleTable& aStyle, const QString& iFileName)
{
    return ReadStyleSet(iFileName, aStyle);
}

void T_Editor::SaveStyle(const QString& iFileName)
{
    if (const RichDocument* doc = ActiveDocument())
        WriteStyleSet(iFileName, doc->styles());
}

void T_Editor::SaveStyle(const QString& iFileName, const RichStyleTable& styles)
{
    WriteStyleSet(iFileName, styles);
}

// Stores the active document's page setup, header, footer and contents definition as four entries
// of one ini section, the form LoadPageConfig reads back.
void T_Editor::SavePageConfig(const QString& iSection)
{
    const RichDocument* doc = ActiveDocument();
    if (!doc)
        return;
    IniFile& ini = _Ini().ini();
    ini.WriteBinaryStream(iSection, u"PageConfig"_s, pageSetupBytes(doc->pageSetup()));
    ini.WriteBinaryStream(iSection, u"HeaderConfig"_s, partBytes(*doc, doc->header()));
    ini.WriteBinaryStream(iSection, u"FooterConfig"_s, partBytes(*doc, doc->footer()));
    ini.WriteString(iSection, u"ContentConfig"_s, doc->property(u"ContentDef"_s).toString());
}

// Applies a stored page configuration to doc, or to the active document when doc is null. With
// neither, just the contents definition is read, and it becomes empty when the section has none.
// The header and footer are replaced only when iHeader is set.
void T_Editor::LoadPageConfig(const QString& iSection, RichDocument* doc, bool iHeader)
{
    if (!doc)
        doc = ActiveDocument();
    const IniFile& ini = _Ini().ini();
    if (doc) {
        QByteArray bytes;
        ini.ReadBinaryStream(iSection, u"PageConfig"_s, bytes);
        // The result may be ignored, because readPageSetup leaves the document's setup as it was
        // when the stored bytes do not fit.
        if (!bytes.isEmpty())
            readPageSetup(bytes, doc->pageSetup());
        ApplyPageView();
        if (iHeader) {
            const PageConfig config = PageConfig::Load(ini, iSection);
            try {
                if (!config.HeaderConfig.isEmpty())
                    loadPart(*doc, doc->header(), config.HeaderConfig);
                if (!config.FooterConfig.isEmpty())
                    loadPart(*doc, doc->footer(), config.FooterConfig);
            } catch (const Exception&) {
                // A damaged stored header leaves the document's own.
            }
        }
    }
    fContentDef = ini.ReadString(iSection, u"ContentConfig"_s, QString());
}

// --- window --------------------------------------------------------------------------------

void T_Editor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done at showing and not in the constructor, since the data source, which may have to bring
    // up its panel, can be set only once the window exists.
    SetViewDefinice(storedInt(u"Definice"_s, 0) != 0);
}

// Closes the window by way of the questions about unsaved pages. A refusal keeps it open, but tabs
// already agreed to are gone by then: with three tabs, cancelling at the second question leaves
// two. The last page is never removed, so the editor can be shown again.
void T_Editor::reject()
{
    fClosing = true;
    const auto back = qScopeGuard([this] { fClosing = false; });
    // Every tab's question in turn; all but the last close while the user consents.
    for (;;) {
        if (!AskSave(fActive))
            return;
        if (EditorCount() < 2)
            break;
        const int at = fActive;
        RemovePage(at);
        SelectEditor(std::min(at, EditorCount() - 1));
    }
    if (fDataSource)
        fDataSource->CloseTemplate();
    StoreRecent();
    // Must come before QDialog::reject hides the window: StoreState stores the panel widths only
    // for panels that are visible.
    StoreState();
    QDialog::reject();
}

// QDialog's handler calls reject and ignores the event if the window is still visible afterwards,
// so the title bar's close button leads through the same questions as Escape.
void T_Editor::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}

void T_Editor::changeEvent(QEvent* event)
{
    // Minimising may leave the window another width; restoring gives it back.
    if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized()) {
            // Kept for restoring and for StoreState, which stores this width instead of the
            // minimised one. Zero means the window is not minimised.
            fCW = width();
        } else if (fCW > 0) {
            if (width() != fCW)
                resize(fCW, height());
            fCW = 0;
        }
    }
    QDialog::changeEvent(event);
}

void T_Editor::StoreState() const
{
    storeInt(u"Definice"_s, fViewDefinice ? 1 : 0);
    storeInt(u"ClientWidth"_s, fCW > 0 ? fCW : width());
    storeInt(u"ClientHeight"_s, height());
    storeInt(u"Left"_s, x());
    storeInt(u"Top"_s, y());
    // The width of a hidden panel is not stored, so the value from the last time it was visible
    // stays for the next run.
    if (fExternal->isVisible())
        storeInt(u"PanelWidth"_s, fExternal->width());
    storeInt(u"Miniatury"_s, fViewThumbs ? 1 : 0);
    if (fThumbs->isVisible())
        storeInt(u"MiniaturyWidth"_s, fThumbs->width());
    storeInt(u"Netisknutelne"_s, fShowMarks ? 1 : 0);
}

bool T_Editor::event(QEvent* event)
{
    // The long hint of the command under the mouse goes to the status bar.
    if (event->type() == QEvent::StatusTip) {
        // Qt sends an empty tip when the mouse leaves a command, and showing an empty text clears
        // the line. Returning true keeps the event from travelling further.
        fStatus->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

bool T_Editor::eventFilter(QObject* watched, QEvent* event)
{
    // Markers get the first look at events of both the edit and its viewport, and an event they
    // handle goes no further. The commands come second and see the viewport's events alone.
    for (const auto& p : fPages)
        if ((p->edit == watched || p->edit->viewport() == watched) && MarkerEvent(p->edit, event))
            return true;
    for (const auto& p : fPages)
        if (p->edit->viewport() == watched) {
            if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
                fCommands->UpdateActions();
            if (fCommands->EditorEvent(p->edit, event))
                return true;
            break;
        }
    return QDialog::eventFilter(watched, event);
}

// Makes the shared editor at first use, without a parent, so it lives until FreeEditor. Code that
// must not bring the window into being asks EditorIfCreated, which may return null.
T_Editor& aEditor()
{
    T_Editor*& e = editorInstance();
    if (!e)
        e = new T_Editor();
    return *e;
}

T_Editor* EditorIfCreated()
{
    return editorInstance();
}

// Does nothing when no editor was made, as deleting null is allowed. References obtained from
// aEditor are invalid afterwards, and the next call makes a new editor.
void FreeEditor()
{
    delete editorInstance();
    editorInstance() = nullptr;
}

} // namespace kx
