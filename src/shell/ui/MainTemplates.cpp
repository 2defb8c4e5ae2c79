// The main window's shared rich-text toolbars, its template box and the unpacking of the carried
// templates.
#include "shell/ui/MainKalorix.h"

#include "core/app/Exceptions.h"
#include "core/app/InNastaveni.h"
#include "core/settings/IniMain.h"
#include "database/dmKalorix.h"
#include "report/TemplateOptions.h"
#include "shell/MainFolders.h"
#include "shell/TemplateUnpack.h"
#include "workspace/ui/CalcWindow.h"
#include "shell/ui/RichTextBars.h"
#include "shell/ui/SpellDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QToolBar>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Key presses in the template box are swallowed: a template is chosen with the mouse only.
class SwallowKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true ends the event here, so the combo box never receives the press or the
    // release. Other events, the mouse among them, pass on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The bars named tbSablona and tbSeznam must exist before this runs, because they are looked up by
// name and used at once. ActiveEditor, CurrentTemplate and rTemplateName allow for a call made
// before the text bars or the box are there.
void T_MainKalorix::CreateTextBars()
{
    fTextBars = new RichTextBars(this, [this]() -> SpellChecker& { return Spell(); });
    fTextBars->Suspended = [this] { return inEditTemplate || InNastaveni(); };
    // With no calculation window active the style name is empty.
    fTextBars->StyleName = [this] {
        const CalcWindow* c = ActiveCalcWindow();
        return c ? c->ActiveStyleName() : QString();
    };
    setAcceptDrops(true);
    InstallDragTargets();

    auto* bar = findChild<QToolBar*>(u"tbSablona"_s);
    auto* caption = new QLabel(u"Šablona:"_s, bar);
    fTemplateBox = new QComboBox(bar);
    fTemplateBox->setObjectName(u"edTemplate"_s);
    fTemplateBox->setMaxVisibleItems(16);
    fTemplateBox->setEditable(false);
    fTemplateBox->setMinimumContentsLength(20);
    // The filter is a child of the box it watches, so it is deleted together with it.
    fTemplateBox->installEventFilter(new SwallowKeys(fTemplateBox));
    caption->setBuddy(fTemplateBox);
    // An empty bar gives a null action here, and insertWidget then appends. Both widgets are
    // inserted before the same action, which leaves the caption to the left of the box.
    QAction* first = bar->actions().value(0);
    bar->insertWidget(first, caption);
    bar->insertWidget(first, fTemplateBox);
    // The template box and the list commands get a row of their own below the text bars.
    addToolBarBreak();
    // Adding a bar that the window already holds moves it, here to the row opened by the break.
    addToolBar(Qt::TopToolBarArea, bar);
    addToolBar(Qt::TopToolBarArea, findChild<QToolBar*>(u"tbSeznam"_s));
    // This signal comes only from a choice made by the user. SetTemplatename changes the box in
    // code and therefore emits TemplateSelected itself.
    connect(fTemplateBox, &QComboBox::activated, this, [this] {
        QWidget* window = fForm ? fForm.data() : static_cast<QWidget*>(ActiveCalcWindow());
        emit TemplateSelected(window, fTemplateBox->currentText());
    });
}

QTextEdit* T_MainKalorix::UpdateEditor(QTextEdit* editor, bool reloadStyles)
{
    // The bars take the new editor first, so the actions are updated for that one. A null editor
    // detaches the bars, as RunNastaveni does before its dialog opens.
    QTextEdit* before = fTextBars->UpdateEditor(editor, reloadStyles);
    UpdateActions();
    return before;
}

void T_MainKalorix::ApplyStyleChange()
{
    for (CalcWindow* c : CalcWindows())
        c->ApplyChangeStyle();
}

void T_MainKalorix::CheckSpelling()
{
    QTextEdit* editor = ActiveEditor();
    if (!editor)
        return;
    T_SpellDialog dlg(editor, Spell(), [this] { fTextBars->Recheck(); }, this);
    dlg.Run();
}

QTextEdit* T_MainKalorix::ActiveEditor() const
{
    return fTextBars ? fTextBars->ActiveEditor() : nullptr;
}

void T_MainKalorix::UnpackTemplates()
{
    T_Ini& ini = _Ini();
    const QString folder = TemplateDir(ini);
    // The report definitions come from the script the program carries: the copy in the template
    // folder is the user's and is not run unasked. Making it composes every carried template, so
    // only a start that runs it does.
    std::optional<QByteArray> carried;
    // Composes the script on the first call and keeps it for the later ones. Callers test their
    // cheaper conditions first, so a start that needs no script never pays for it.
    auto script = [&carried]() -> const QByteArray& {
        if (!carried)
            carried = CarriedReportDefine();
        return *carried;
    };
    try {
        UnpackResult r;
        Tdm* dm = Tdm::Instance();
        const bool db = dm && dm->Enabled();
        // A true result leads to the carried script being run, provided that the database is
        // enabled and the script is not empty. Kept and failed templates are named in one hint.
        if (UnpackCarriedTemplates(ini, folder, rTemplateName(), &r)) {
            if (!r.Kept.isEmpty() || !r.Failed.isEmpty())
                ShowHint(u"Šablony nebyly obnoveny: "_s + (r.Kept + r.Failed).join(u", "_s));
            if (db && !script().isEmpty())
                dm->RunScript(QString::fromUtf8(script()), u";"_s);
        }
        if (db) {
            dm->InitUvod(folder + u"Kalorix Office.kxi"_s);
            // Second chance for a database whose definition table exists but holds no rows. The
            // order of the tests matters: a missing table is not counted, and the script is
            // composed only when the count is 0.
            if (dm->TableExists(u"ReportDefine"_s) && dm->SelectAsInteger(u"SELECT count(*) FROM ReportDefine"_s) == 0 &&
                !script().isEmpty())
                dm->RunScript(QString::fromUtf8(script()), u";"_s);
        }
    } catch (...) {
        // The template box is filled whatever happened.
        FillTemplateList();
        // The caller still gets the exception; only the filling of the box is done before it
        // leaves.
        throw;
    }
    FillTemplateList();
}

void T_MainKalorix::FillTemplateList()
{
    const QDir dir(TemplateDir(_Ini()));
    const QStringList files = dir.entryList({u"*.kxt"_s}, QDir::Files, QDir::Name);
    // With no template file in the folder the box keeps the list it had.
    if (files.isEmpty())
        return;
    const QString remembered = fTemplateBox->currentText();
    QStringList names;
    for (const QString& f : files) {
        // Only the last suffix is cut off, so "a.b.kxt" is listed as "a.b".
        const QString name = QFileInfo(f).completeBaseName();
        // Names beginning with "_" are building blocks of the templates, not templates.
        if (!name.isEmpty() && name[0].isLetterOrNumber())
            names << name;
    }
    // Moves the main template to the top of the alphabetical list. Index 0 means it is there
    // already and -1 that it is missing; neither needs a move.
    if (const qsizetype main = names.indexOf(u"Kalorix Office"_s); main > 0)
        names.move(main, 0);
    // Without the blocker, clearing and refilling would send out index changes for choices nobody
    // made.
    QSignalBlocker block(fTemplateBox);
    fTemplateBox->clear();
    fTemplateBox->addItems(names);
    // The former choice is looked up by name, since its index may have shifted. If its file is
    // gone, findText gives -1 and the box shows no choice; with nothing chosen before, the first
    // name is taken.
    fTemplateBox->setCurrentIndex(remembered.isEmpty() ? (names.isEmpty() ? -1 : 0) : fTemplateBox->findText(remembered));
}

QString T_MainKalorix::TemplateFolder() const
{
    return TemplateDir(_Ini());
}

QString T_MainKalorix::CurrentTemplate() const
{
    return fTemplateBox ? fTemplateBox->currentText() : QString();
}

QString T_MainKalorix::rTemplateName() const
{
    return TemplateDir(_Ini()) + (fTemplateBox ? fTemplateBox->currentText() : QString()) + u".kxt"_s;
}

// Selects a template on behalf of the given window and sets fTemplateFound, the hint of the
// generate action and the action states from the outcome. A name that is not found leaves the box
// as it was and emits nothing.
void T_MainKalorix::SetTemplatename(QWidget* window, const QString& name)
{
    // While this is set, the handler of the box names this window instead of the active
    // calculation window. The guard clears it on every way out.
    fForm = window;
    auto done = qScopeGuard([this] { fForm = nullptr; });
    // No name asked for: the template shown in the box.
    const int index = fTemplateBox->findText(name.isEmpty() ? fTemplateBox->currentText() : name);
    QAction* generate = Action(u"acGenerovat"_s);
    fTemplateFound = index >= 0;
    if (fTemplateFound) {
        // The signal goes out only on a real change; asking again for the template already shown
        // just renews the hints.
        if (fTemplateBox->currentIndex() != index) {
            fTemplateBox->setCurrentIndex(index);
            emit TemplateSelected(window, fTemplateBox->currentText());
        }
        generate->setStatusTip(u"Generování požární zprávy z šablony \"%1\""_s.arg(fTemplateBox->currentText()));
    } else {
        generate->setStatusTip(u"Šablona \"%1\" nenalezena!"_s.arg(name));
    }
    // Copied after both branches, so the tool tip follows whichever text was set.
    generate->setToolTip(generate->statusTip());
    UpdateActions();
}

QStringList T_MainKalorix::SetOptions()
{
    return TemplateEditorOptions();
}

} // namespace kx
