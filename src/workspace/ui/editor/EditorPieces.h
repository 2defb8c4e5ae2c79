#pragma once

#include "model/base/Objekty.h"
#include "model/base/Seznam.h"
#include "model/common/Mistnost.h"

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;

namespace kx {

class TJustListBox;
class T_Vypocet;

// The head of a variant's inputs in its container: the type box, shown only (the type comes with
// the new variant), and the print mark "tisk", which the current variant of list number `list`
// keeps at once when the user clicks it.
struct tHlavaVarianty
{
    QComboBox* typ = nullptr;
    QCheckBox* tisk = nullptr;
};
tHlavaVarianty HlavaVarianty(T_Vypocet& editor, QWidget* container, const QString& typName, const QStringList& typy,
                             const QString& tiskName, int list);

// Shows the items in the box (rebuilt only when texts or objects differ) and selects the index.
void ShowItems(TJustListBox& box, const QList<tPolItem>& items, int index);
// The drag keys of a list box of objects: the GUIDs of the rows' objects.
std::function<QStringList(const QList<int>&)> GUIDyRadku(TJustListBox& box);

// A container of the editor as the model binds it: its controls move between the widgets and the
// section of the object current for it.
class tEditorPanel : public IEditorPanel
{
public:
    explicit tEditorPanel(QWidget* container) : fContainer(container) {}

    void Work(tDataFile& data, const QString& section, bool save) override;
    void MakeNew(tDataFile& data) override;
    QWidget* Container() const { return fContainer; }
    // Runs before the controls are read (the compartment empties its variant lists there).
    std::function<void()> BeforeRead;

private:
    QPointer<QWidget> fContainer;
};

// A part of the editor that an object shows and hides. With a host, docking moves the part into
// the window's host (a stack of the editors' containers) and makes it the host's current page;
// without one the part is only shown and hidden where it lies.
class tEditorPage : public IEditorPage
{
public:
    using tHost = std::function<QStackedWidget*()>;
    tEditorPage(QWidget* part, tHost host) : fPart(part), fHost(std::move(host)) {}

    bool IsDocked() const override;
    void Dock() override;
    void HidePage() override;

private:
    QStackedWidget* Host() const { return fHost ? fHost() : nullptr; }

    QPointer<QWidget> fPart;
    tHost fHost;
};

// The view of the editor's list box number n: it shows whichever model list the editor serves
// under that number now (the lists belong to the current compartment and its current items).
class tEditorListBox : public IListBoxView
{
public:
    tEditorListBox(T_Vypocet& editor, TJustListBox* box, int number);

    QString NewItemName() const override;
    void ItemsChanged() override;
    void Click() override;
    void AfterDelete() override;

    TJustListBox* Box() const { return fGuard ? fBox : nullptr; }
    // Whether the object is the box, compared without touching it (it may be going away).
    bool Is(const QObject* object) const { return object && object == fRaw; }
    int Number() const { return fNumber; }
    // The items shown: a model list's, or, for the compartment's rooms, the compartment's own.
    QList<tPolItem> ShownItems() const;
    int ShownIndex() const;

private:
    void RowChanged(int row);

    T_Vypocet& fEditor;
    TJustListBox* fBox;
    const QObject* fRaw;
    QPointer<QObject> fGuard;
    int fNumber;
    bool fFilling = false;
};

} // namespace kx
