#pragma once

#include "workspace/ui/EditorFixture.h"

#include "core/ui/EditN.h"
#include "model/base/Seznam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace kx::test {

// The editor of a family over an example document, with the helpers a user's input needs: new
// variants and items through the lists' new-item path, typing and clicking into the controls.
class VariantFixture : public EditorFixture
{
protected:
    // The compartment page of the editor with the page given shown.
    void ShowPage(QWidget* page)
    {
        editor->MainPc->setCurrentWidget(editor->tsUseky);
        editor->pcUseky->setCurrentWidget(page);
        QApplication::processEvents();
    }

    // A new variant of list number `list` under the name: the list makes it, the name is given
    // to it as the new-variant dialog gives it.
    void NewVariant(int list, const QString& name)
    {
        editor->NewItem(list);
        tSeznam& variants = editor->Seznam(list);
        ASSERT_TRUE(variants.AktPol()) << "the new variant is current";
        variants.RenameItem(variants.rIndex(), name);
        QApplication::processEvents();
    }

    // Types into a field as a user does: in, select all, type, out with Tab.
    static void Type(TEditN* field, const QString& text)
    {
        field->Edit()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        field->Edit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field->Edit(), Qt::Key_Delete);
        else
            QTest::keyClicks(field->Edit(), text);
        QTest::keyClick(field->Edit(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    static void Click(QAbstractButton* button)
    {
        QApplication::processEvents();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        QApplication::processEvents();
    }

    // The current object of an editor list.
    tPol* Current(int list) const
    {
        tSeznam* s = editor->SeznamNebo(list);
        return s ? s->AktPol() : nullptr;
    }
    // The text of a result panel without its indent.
    QString Result(const QString& panel) const
    {
        auto* label = editor->ControlAs<QLabel>(panel);
        return label ? label->text().trimmed() : QString();
    }
};

} // namespace kx::test
