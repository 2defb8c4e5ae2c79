#pragma once

#include "model/ModelFixture.h"

#include "core/datafile/DataFile.h"
#include "model/base/PrintObj.h"
#include "model/base/WindowInterfaces.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace kx::test {

// A page of the editor that records whether it is shown.
class EditorPageStub : public IEditorPage
{
public:
    bool IsDocked() const override { return docked; }
    void Dock() override { docked = true; }
    void HidePage() override { docked = false; }
    bool docked = false;
};

// The compartment editor as far as compartments and their variants ask for it: pages, list
// boxes and print lists made on first request, panels only where a test puts them.
class EditorStub : public IVypocet
{
public:
    explicit EditorStub(tDataFile& data)
        : mistnosti(nullptr, nullptr, QString::fromUtf16(cObjektSection), QStringLiteral("Místnosti"),
                    QStringLiteral("Místnost"), &data, nullptr, nullptr)
    {
    }

    IEditorPage* Page(const QString& name) override { return &pages[name]; }
    IEditorPanel* Panel(const QString& name) override { return panels.value(name, nullptr); }
    IListBoxView* ListBox(const QString& name) override { return &listBoxes[name]; }
    const tPrintObjects* PrintList(const QString& name) override { return &printLists[name]; }
    IVypocet* Soused() override { return soused; }
    IListOwner* ListOwner() override { return &owner; }
    tMistnosti* Mistnosti() override { return &mistnosti; }
    tUseky* Useky() override { return nullptr; }
    QList<tPol*> Budovy() override { return {}; }
    void ShowError(const QString& text, const QString&) override { errors.append(text); }

    // A print column of an edit control under its key.
    void Column(const QString& list, const QString& key, const QString& shortCaption,
                const QString& longCaption = QString())
    {
        AddPrintObject(printLists[list], key, longCaption.isEmpty() ? key : longCaption, shortCaption, QString(),
                       MainTab, &edit, {2, 4});
    }

    class EditControl : public IPrintControl
    {
    public:
        tPrintCtrl PrintKind() const override { return pcEdit; }
        QString ItemCaption(int) const override { return QString(); }
    };

    EditControl edit;
    std::map<QString, EditorPageStub> pages;
    std::map<QString, ListBoxStub> listBoxes;
    std::map<QString, tPrintObjects> printLists;
    QMap<QString, IEditorPanel*> panels;
    OwnerStub owner;
    IVypocet* soused = nullptr;
    tMistnosti mistnosti;
    QStringList errors;
};

// A compartment over a document with its stub editor.
struct UsekFixture
{
    explicit UsekFixture(tDataFile& data, const QString& name = QStringLiteral("Ú1"))
        : editor(data), usek(tPol::Make<tUsek>(name, &editor, &data))
    {
    }
    EditorStub editor;
    std::unique_ptr<tUsek> usek;
};

} // namespace kx::test
