#pragma once

#include "model/base/Objekty.h"
#include "model/base/Seznam.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

namespace kx {

class IEditorPage;
class IVypocet;
class tPrintObjects;
class tSeznam2;
class tUsek;

// Shows a page of the editor when visible is set, hides it otherwise; a null page is ignored.
void SetPageVisible(IEditorPage* page, bool visible);

// A variant of a compartment (escape routes, distances, ventilation), and every object that owns
// an item list of its own (a route owns its segments, a ventilation its areas). Section: the ID,
// the compartment's GUID, the own GUID (names before document version 2).
class tVarianta : public tPol
{
    Q_OBJECT
public:
    // iUsek: the compartment (not owned; may be null, the editor pieces are then null too). The
    // item list is made once the section is known (Created), through CreateSeznam.
    tVarianta(const QString& iName, const QString& iID, tUsek* iUsek, const tPrintObjects* iPrintObjects,
              tDataFile* iData, std::initializer_list<IEditorPanel*> iCtrl);
    ~tVarianta() override;

    // The section without its ID, beginning with the backslash that followed the ID; at most 255
    // characters.
    QString Path();
    void SetVerze(int V) override;
    void Read() override;
    void Write() override;
    void CopyTo(QStringList& S) override;
    void Delete() override;
    void Recalc() override;
    void PrevedVerzi(int oldVer, int NewVer) override;

    tUsek* Usek() const { return fUsek; }
    // The items; null for a kind without items.
    tSeznam2* Polozky() const { return fPolozky.get(); }
    int PocetPolozek() const;

    // The compartment's editor and its pieces by name; null without a compartment.
    IVypocet* Editor() const;
    IEditorPage* EditorPage(const QString& name) const;
    IEditorPanel* EditorPanel(const QString& name) const;
    IListBoxView* EditorListBox(const QString& name) const;
    const tPrintObjects* EditorPrintList(const QString& name) const;

    // The item list of the kind (null in the base); made once the section is known.
    virtual std::unique_ptr<tSeznam2> CreateSeznam() { return nullptr; }
    // The factory of one item from its name or GUID (null in the base).
    virtual std::unique_ptr<tPol> CreatePol(const QString&) { return nullptr; }

protected:
    void Created() override;
    // An item list over this object's section, loaded through CreatePol.
    std::unique_ptr<tSeznam2> NovySeznam(const QString& listBox, const QString& iName2, const QString& iName1);

    tUsek* fUsek = nullptr;
    std::unique_ptr<tSeznam2> fPolozky;
};

// An item of a variant (a distance), of a route (a segment) or of a ventilation (an area).
// Section: the owner's path, the own GUID (names before document version 2). The owner is not
// owned and may be null (the section then lies under the ID alone).
class tPolozka : public tPol
{
    Q_OBJECT
public:
    tPolozka(const QString& iName, const QString& iID, tVarianta* iVarianta, const tPrintObjects* iPrintObjects,
             tDataFile* iData, std::initializer_list<IEditorPanel*> iCtrl);

    void SetVerze(int V) override;
    tVarianta* Varianta() const { return fVarianta; }

protected:
    tVarianta* fVarianta = nullptr;
};

// The object list owned by an object: the members' GUIDs under the list key of the owner's
// section. Each list holds its own members; the editor's list box shows the list of the shown
// owner (IListBoxView), which may be null in a headless document.
class tSeznam2 : public tSeznam
{
public:
    tSeznam2(tPol& iOwner, IListBoxView* iJLB, tNewPol iNewPol, tDataFile* iData, const QString& iName2,
             const QString& iName1);

    // Member by index, null past the end.
    tPol* Polozka(int i) const;
    // Member name by index, empty past the end.
    QString strings(int i) const;
    template <typename T>
    T* PolozkaAs(int i) const
    {
        return dynamic_cast<T*>(Polozka(i));
    }

    QString Section() const override;
    // The members are loaded from the document once, when the list is made; later calls keep the
    // list's own members (and their unsaved state) and only refresh the list box.
    void AssignItems() override;
    // The list is written first, so that the stored list and the current member are up to date.
    void DeletePol() override;
    void CopyTo(QStringList& S) override;

    // Appends a member made outside the list (a new object of a program or a test).
    tPol& Append(std::unique_ptr<tPol> member);
    // The members of one kind, in order.
    template <typename T>
    QList<T*> Members() const
    {
        QList<T*> list;
        for (const tPolItem& item : Items())
            if (auto* p = dynamic_cast<T*>(item.object))
                list.append(p);
        return list;
    }

    tPol& OwnerPol() const { return fOwnerPol; }

private:
    tPol& fOwnerPol;
    bool fLoaded = false;
};

// The variant lists of a compartment.
class tSeznamVar : public tSeznam2
{
public:
    using tSeznam2::tSeznam2;
    void CreatePol() override;
    // A new variant takes the name the variant dialog gave it (NewName), used once.
    QString GetNameNewPol() override;
    QString GetNamePastePol(const QString& name) override { return EditName(name); }
};

// --- Short prints of the variants ---

// The print columns of several object kinds as one table head, in the given order.
void SpolecnaHlavicka(std::initializer_list<const tPrintObjects*> lists, tTisk& Prn);
// One object's part of a table row: its values with a short label, each followed by a tab.
// count: the number of values. The first column's value gets `wrap` appended when it does not fit
// the tab `tab` (measured with `prefix` in front of it).
QString CastRadku(tPol& pol, tTisk& Prn, int tab, const QString& prefix, const QString& wrap, int& count,
                  const std::function<QString(const QString&)>& uprav = nullptr);
// The style codes of a text ("^" and the character after it), in order.
QString StyloveKody(const QString& text);

} // namespace kx
