#pragma once

#include "core/SettingsFixture.h"
#include "workspace/ui/WindowFixture.h"

#include "core/ui/EditN.h"
#include "core/ui/JustListBox.h"
#include "model/base/Objekty.h"
#include "model/common/Usek.h"
#include "workspace/calc/DocumentAccess.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace kx::test {

// A calculation window on a copy of an example document with the first compartment of a family
// shown in its editor, and the user's ways into the controls; no calculation runs.
class PageFixture : public SettingsFixture
{
protected:
    void TearDown() override
    {
        window.reset();
        SettingsFixture::TearDown();
    }

    // family 2: ČSN 73 0802 and its codes; 4: the others.
    void Open(const QString& example, int family)
    {
        file = CopyExampleDocument(dir, example);
        Reopen(family);
    }
    // The document's file opened again in a new window.
    void Reopen(int family)
    {
        OpenDocumentWindow(window, file);
        window->SetCalculation(std::make_unique<tNoBackgroundCalculation>());
        window->resize(1200, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
        const QList<tPolItem>& items = window->Useky()->Items();
        for (int i = 0; i < items.size(); ++i) {
            const int n = items[i].object->Norma;
            const bool of02 = n == nCSN730802 || n == nCSN730833 || n == nCSN730835 || n == nCSN730834_02;
            if (of02 == (family == 2)) {
                window->findChild<TJustListBox*>(QStringLiteral("lbUseky"))->setCurrentRow(i);
                break;
            }
        }
        ASSERT_TRUE(Usek()) << "no compartment of the family in " << file.toStdString();
        editor = window->AktVypocet(Usek()->Norma);
        ASSERT_TRUE(editor);
        QApplication::processEvents();
    }
    tPol* Usek() const { return window->Useky()->AktUsek(); }
    tDataFile& Data() const { return window->Data(); }
    void Page(QWidget* tab)
    {
        editor->pcUseky->setCurrentWidget(tab);
        QApplication::processEvents();
    }

    // Typed as a user types: in, select all, type, out with Tab.
    static void Type(TEditN* field, const QString& text)
    {
        field->Edit()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        field->Edit()->selectAll();
        QTest::keyClicks(field->Edit(), text);
        QTest::keyClick(field->Edit(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Chosen with the keyboard, item by item from the first.
    static void Choose(QComboBox* combo, int index)
    {
        combo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(combo->currentIndex(), index) << combo->objectName().toStdString();
    }
    static void Click(QAbstractButton* button)
    {
        QApplication::processEvents();
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        QApplication::processEvents();
    }

    QString file;
    std::unique_ptr<T_MainVyp> window;
    T_Vypocet* editor = nullptr;
};

} // namespace kx::test
