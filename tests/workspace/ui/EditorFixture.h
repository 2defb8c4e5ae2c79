#pragma once

#include "core/SettingsFixture.h"
#include "workspace/ui/WindowFixture.h"

#include "core/datafile/DataFile.h"
#include "core/ui/JustListBox.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/MistnostPanel.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace kx::test {

// The stored value of a key as the calculation reads it: numbers by value, the rest as text.
inline QString StoredValue(tDataFile& data, const QString& section, const QString& key)
{
    switch (data.DataType(section, key)) {
    case dtFloat:
    case dtInteger:
        return QString::number(data.ReadFloat(section, key, 0));
    case dtBool:
        return data.ReadBool(section, key, false) ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return data.ReadString(section, key, QString());
    }
}

// A calculation window on a copy of an example document, its ČSN 73 0804 editor showing the
// first compartment of that family with rooms and its first room; no calculation runs.
class EditorFixture : public SettingsFixture
{
protected:
    void TearDown() override
    {
        window.reset();
        SettingsFixture::TearDown();
    }

    // Opens the example and selects its first compartment of the family with rooms and the
    // first of those rooms; the editor's room page is shown. The copy may be changed first.
    void Open(const QString& example, int family = 4, const std::function<void(const QString&)>& prepare = {})
    {
        file = CopyExampleDocument(dir, example);
        if (prepare)
            prepare(file);
        OpenDocumentWindow(window, file);
        if (!calculate)
            window->SetCalculation(std::make_unique<tNoBackgroundCalculation>());
        const QList<tPolItem>& items = window->Useky()->Items();
        for (int i = 0; i < items.size(); ++i)
            if (auto* u = dynamic_cast<tUsek*>(items[i].object);
                u && (u->Norma == family || (family == 4 && u->Norma >= 40)) && !u->MojeMistnosti().isEmpty()) {
                window->findChild<TJustListBox*>(QStringLiteral("lbUseky"))->setCurrentRow(i);
                break;
            }
        usek = window->Useky()->AktUsek();
        ASSERT_TRUE(usek) << "no compartment of the family with rooms in " << example.toStdString();
        editor = window->AktVypocet(usek->Norma);
        ASSERT_TRUE(editor);
        tPol* first = dynamic_cast<tUsek*>(usek)->MojeMistnosti().first().object;
        const QList<tPolItem>& rooms = window->Mistnosti()->Items();
        for (int i = 0; i < rooms.size(); ++i)
            if (rooms[i].object == first)
                window->findChild<TJustListBox*>(QStringLiteral("lbMistnosti"))->setCurrentRow(i);
        room = window->Mistnosti()->AktPol();
        ASSERT_EQ(room, first);
        window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
        editor->MainPc->setCurrentWidget(editor->tsMistnosti);
        window->resize(1200, 900);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The room's stored values into the room panel, as loading does (edit mode off).
    void LoadRoom()
    {
        window->EditOff();
        editor->MistnostPanel()->Work(window->Data(), room->Section(), false);
        window->EditOn();
    }

    // The window keeps its background calculation (set before Open).
    bool calculate = false;
    QString file;
    std::unique_ptr<T_MainVyp> window;
    T_Vypocet* editor = nullptr;
    tPol* usek = nullptr;
    tPol* room = nullptr;
};

} // namespace kx::test
