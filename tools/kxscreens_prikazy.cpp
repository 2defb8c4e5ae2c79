// Pictures of the window's compartment and room commands: the compartment list's menu, the room
// menu of the editor with its free rooms, the room dialog (also as a double click opens it), the
// floating room window and the window of all rooms.
#include "core/ui/ShowForm.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"

#include <QApplication>
#include <QDialog>
#include "core/ui/JustListBox.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A menu opened at the list's top left corner, pictured, closed.
bool SaveMenu(QMenu* menu, QWidget* at, const std::function<bool(const QString&)>& save, const QString& name)
{
    if (!menu || !at)
        return false;
    menu->popup(at->mapToGlobal(QPoint(20, 20)));
    QTest::qWait(300);
    const bool ok = save(name);
    menu->hide();
    return ok;
}

} // namespace

bool SaveRoomCommandScreens(kx::T_MainVyp& doc, const std::function<bool(const QString&)>& save)
{
    using namespace kx;
    bool ok = true;
    doc.pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    auto* lbUseky = doc.findChild<QListWidget*>(u"lbUseky"_s);
    if (!lbUseky || lbUseky->count() == 0)
        return ok;
    lbUseky->setCurrentRow(0);
    ok &= SaveMenu(doc.pmUseky(), lbUseky, save, u"dokument-useky-menu"_s);
    T_Vypocet* editor = doc.Vypocet();
    if (!editor)
        return ok;
    editor->pcUseky->setCurrentIndex(0);
    QListWidget* rooms = editor->ListBoxOf(1);
    if (!rooms || rooms->count() == 0)
        return ok;
    rooms->setCurrentRow(0);
    ok &= SaveMenu(editor->MenuOf(1), rooms, save, u"dokument-editor-mistnosti-menu"_s);
    // The room dialog, closed with OK.
    QTimer::singleShot(600, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        d->move(60, 40);
        QTest::qWait(200);
        ok &= save(u"dokument-uprava-mistnosti"_s);
        if (auto* b = d->findChild<QPushButton*>(u"OkBtn"_s))
            b->click();
    });
    doc.EditMistnost(doc.Mistnosti()->AktPol(), 7);
    // The same dialog as a double click on the room opens it, left with Storno.
    {
        // The timer goes with this block: it never fires after a double click that opened nothing.
        QTimer picture;
        picture.setSingleShot(true);
        QObject::connect(&picture, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            QTest::qWait(200);
            ok &= save(u"dokument-mistnost-dvojklik"_s);
            if (auto* b = d->findChild<QPushButton*>(u"CancelBtn"_s))
                b->click();
        });
        picture.start(600);
        QTest::mouseDClick(rooms->viewport(), Qt::LeftButton, {}, rooms->visualItemRect(rooms->item(0)).center());
    }
    // The floating room window beside the compartment.
    editor->UpravitMistnosti();
    if (T_ShowForm* form = editor->ShowForm()) {
        form->move(640, 120);
        QTest::qWait(300);
        ok &= save(u"dokument-mistnost-plovouci"_s);
        editor->UpravitMistnosti();
    }
    // The window of all rooms of the building.
    doc.ShowAllMistnosti();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == u"Všechny místnosti v objektu"_s) {
            // Whole inside the main window's picture: the room panel's fields are at its right.
            w->move(0, 80);
            if (w->width() > 1190)
                w->resize(1190, w->height());
            QTest::qWait(300);
            ok &= save(u"dokument-vsechny-mistnosti"_s);
            w->close();
        }
    return ok;
}
