// The main window's commands on files: restoring an older version, mail, dropped files and the
// database's event log.
#include "shell/ui/MainKalorix.h"

#include "core/app/Exceptions.h"
#include "core/datafile/FileHistory.h"
#include "core/text/TextFile.h"
#include "core/ui/JustListBox.h"
#include "core/ui/MsgBox.h"
#include "database/dmKalorix.h"
#include "platform/Mail.h"
#include "report/ui/Editor.h"
#include "report/ui/ObnovaZHistorie.h"
#include "workspace/ui/CalcWindow.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Null data and data without URLs give an empty list, and web addresses are left out. Drag enter
// and drop both use it, so they judge the same data alike.
QStringList LocalFiles(const QMimeData* mime)
{
    QStringList files;
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

// The attachment is tested first, so a missing file or a directory is reported as such and the
// mail client is not started. Both failures reach the caller as an Exception.
void Mail(const MailMessage& message)
{
    if (!QFileInfo(message.attachment).isFile())
        throw Exception(u"Soubor \"%1\" neexistuje."_s.arg(QDir::toNativeSeparators(message.attachment)));
    if (!SendMail(message))
        throw Exception(u"Poštovního klienta se nepodařilo spustit."_s);
}

// A list without the property gives 0, which lies outside the printable tags 2 to 10. The list
// must not be null.
int ListTag(const TJustListBox* list)
{
    return list->property("tag").toInt();
}

} // namespace

// Object lists dragged onto the pictures of the toolbar "Přesunou do...".
class DragTargetFilter : public QObject
{
public:
    explicit DragTargetFilter(T_MainKalorix* main) : QObject(main), fMain(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        // Drag enter and drag move events derive from QDropEvent, so one cast serves all three
        // types.
        auto* e = static_cast<QDropEvent*>(event);
        // A drag from another application has no source widget; the list is then null and the
        // target refuses it.
        auto* list = dynamic_cast<TJustListBox*>(e->source());
        const QString target = watched->objectName();
        if (!T_MainKalorix::DragTargetAccepts(target, list)) {
            // A refused event is also reported as handled, so it does not go on to the label.
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            fMain->DropOnTarget(target, list);
        return true;
    }

private:
    T_MainKalorix* fMain;
};

// The bin and the clipboard need a selected row, while printing depends only on the list's tag.
// Any other target name is refused.
bool T_MainKalorix::DragTargetAccepts(const QString& target, const TJustListBox* list)
{
    if (!list)
        return false;
    if (target == u"imKos"_s || target == u"imSchranka"_s)
        return list->ItemIndex() >= 0;
    if (target == u"imTisk"_s)
        return ListTag(list) >= 2 && ListTag(list) <= 10;
    return false;
}

void T_MainKalorix::DropOnTarget(const QString& target, TJustListBox* list)
{
    if (!DragTargetAccepts(target, list))
        return;
    // The list's own callback does the deleting; without one the drop has no effect.
    if (target == u"imKos"_s) {
        if (list->OnBeforeDelete)
            list->OnBeforeDelete(list);
    } else if (target == u"imSchranka"_s) {
        // As the copy command on the list.
        list->setFocus();
        if (CalcWindow* c = ActiveCalcWindow())
            c->RunCommand(17);
    } else {
        PrintListPart(list);
    }
}

// The tag picks the part: 2 the risk, 3 to 5 the paths, 6 and 7 the distances, 8 to 10 the
// ventilation. Without a list or an active calculation window nothing happens.
void T_MainKalorix::PrintListPart(const TJustListBox* list)
{
    CalcWindow* c = ActiveCalcWindow();
    const int tag = list ? ListTag(list) : 0;
    if (!c || tag < 2 || tag > 10)
        return;
    if (tag == 2)
        c->JenRizikoClick();
    else if (tag <= 5)
        c->JenCestyClick();
    else if (tag <= 7)
        c->JenOdstupyClick();
    else
        c->JenOdvetraniClick();
}

// The pictures are found by object name and a missing one is skipped. They need setAcceptDrops, as
// Qt sends drag events only to widgets that accept drops.
void T_MainKalorix::InstallDragTargets()
{
    auto* filter = new DragTargetFilter(this);
    for (const char16_t* name : {u"imKos", u"imSchranka", u"imTisk"})
        if (auto* target = findChild<QLabel*>(QString::fromUtf16(name))) {
            target->setAcceptDrops(true);
            target->installEventFilter(filter);
        }
}

void T_MainKalorix::RestoreOlderVersion()
{
    CalcWindow* c = ActiveCalcWindow();
    if (!c)
        return;
    // Copied now because the window is gone by the time the file is written and reopened.
    const QString file = c->FileName();
    QString chosen;
    // PickHistoryCopy, when set, takes the place of the dialog. An empty choice from either ends
    // the command.
    if (PickHistoryCopy)
        chosen = PickHistoryCopy(file, HistoryDir);
    else if (!ObnovZHistorie(file, chosen, HistoryDir))
        return;
    if (chosen.isEmpty())
        return;
    // Saved before the backup is made from the file on disk, so the history also gets the latest
    // edits.
    if (c->Modified())
        c->Save(false);
    // The QPointer turns null when the subwindow is destroyed, which is what the waiting loop
    // below tests.
    QPointer<QMdiSubWindow> sub;
    for (QMdiSubWindow* w : fMdi->subWindowList())
        if (w->widget() == c)
            sub = w;
    // A window that refuses to close ends the command with the file not yet replaced.
    if (sub && !sub->close())
        return;
    // The window goes at the next turn of the event loop; wait for it.
    while (sub && !fClosing && !QCoreApplication::closingDown()) {
        // Deferred deletions are delivered here directly; if the window still exists, a local
        // event loop runs for about 100 ms before the next try.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!sub)
            break;
        QEventLoop wait;
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // When the program is closing, the file is not replaced and no window is opened again.
    if (fClosing || QCoreApplication::closingDown())
        return;
    // The version being replaced stays in the history too; a failed copy leaves it whole and open.
    try {
        // The backup comes before the write, and its failure throws, so the current version is
        // never overwritten without a copy. A file that no longer exists needs none.
        if (QFileInfo::exists(file) && !BackupFile(file, true, QString(), HistoryDir))
            throw Exception(u"Soubor \"%1\" nelze uložit do historie."_s.arg(QDir::toNativeSeparators(file)));
        WriteFileAtomic(file, ReadFileBytes(chosen));
    } catch (const Exception&) {
        CreateMDIChild(file);
        throw;
    }
    CreateMDIChild(file);
}

void T_MainKalorix::MailDocument()
{
    CalcWindow* c = ActiveCalcWindow();
    if (!c)
        return;
    // What goes out is the document as the user sees it.
    if (c->Modified())
        c->Save(false);
    Mail({QFileInfo(c->FileName()).fileName(), QString(), c->FileName()});
}

void T_MainKalorix::MailTemplate()
{
    Mail({u"Šablona programu Kalorix Office."_s, QString(), rTemplateName()});
}

void T_MainKalorix::EditTemplate()
{
    // The shared text bars stay off the editor's documents meanwhile.
    inEditTemplate = true;
    // Clears the flag on the early return below and on an exception too.
    const auto done = qScopeGuard([this] { inEditTemplate = false; });
    if (CalcWindow* c = ActiveCalcWindow()) {
        c->EditTemplate();
        return;
    }
    T_Editor& editor = aEditor();
    editor.SetOption(SetOptions());
    editor.HistoryPath = HistoryDir;
    editor.EditTemplate(rTemplateName());
    FillTemplateList();
}

void T_MainKalorix::EditIntroPage(const QString& file)
{
    T_Editor& editor = aEditor();
    editor.SetOption({u"MainFilter=Úvody Kalorix (*.kxi)|*.kxi"_s, u"MainExt=kxi"_s,
                      u"MainTitle=Úvod pro šablonu Kalorix"_s, u"StylesFilter=Kalorix styles (*.kxs)|*.kxs"_s,
                      u"StylesExt=kxs"_s, u"HideSections=1"_s});
    // The editor is shared with EditTemplate, so the usual options are put back however the
    // editing ends.
    const auto back = qScopeGuard([&editor] { editor.SetOption(SetOptions()); });
    editor.HistoryPath = HistoryDir;
    editor.EditTemplate(file);
}

void T_MainKalorix::ShowDatabaseLog()
{
    const Tdm* dm = Tdm::Instance();
    // A missing database module and an empty log give the same text.
    const QString log = dm && !dm->fLog.isEmpty() ? dm->fLog.join(u"\r\n"_s) : u"Žádné události databáze."_s;
    MsgBox(u"Události databáze"_s, log, DefMsgButton, mbOK, mbxInformation);
}

void T_MainKalorix::RunScripts(const QStringList& scripts)
{
    // The database is looked up anew for each script. One that cannot run only gives a hint and
    // the next is tried, but an exception from ExecScript ends the loop.
    for (const QString& script : scripts) {
        if (Tdm* dm = Tdm::Instance(); dm && dm->Enabled())
            dm->ExecScript(script);
        else
            ShowHint(u"Skript %1 nelze spustit: databáze konstrukcí není otevřena."_s.arg(QFileInfo(script).fileName()));
    }
}

void T_MainKalorix::OpenDropped(const QStringList& files)
{
    const CommandLineFiles list = ClassifyCommandLine(files);
    // Scripts run before the documents open, so an exception from a script leaves them all
    // unopened.
    RunScripts(list.Scripts);
    OpenList(list.Opened);
}

void T_MainKalorix::dragEnterEvent(QDragEnterEvent* e)
{
    // Qt delivers the drop only if the drag was accepted here.
    if (!LocalFiles(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void T_MainKalorix::dropEvent(QDropEvent* e)
{
    const QStringList files = LocalFiles(e->mimeData());
    if (files.isEmpty())
        return;
    e->acceptProposedAction();
    // Qt does not support exceptions leaving an event handler, so both kinds end here: EAbort
    // silently, the others with a message.
    try {
        OpenDropped(files);
    } catch (const EAbort&) {
    } catch (const Exception& ex) {
        MsgBox(u"Chyba!"_s, ex.message(), DefMsgButton, mbOK, mbxError);
    }
}

} // namespace kx
