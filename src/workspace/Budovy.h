#pragma once

#include "model/common/Budova.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kx {

class tDataFile;
class tUseky;

// The building objects of the construction in the document's order and the current one. The
// list always holds at least one building once read; the first cannot be removed.
class tBudovyStavby
{
public:
    // Makes a building from a list entry: a GUID is taken as its GUID, anything else as its name.
    using tFactory = std::function<std::unique_ptr<tBudova>(const QString& entry)>;
    explicit tBudovyStavby(tFactory factory);
    ~tBudovyStavby();

    // The buildings of "Budovy" in "\Objekt\" (one "Hlavní budova" without the key) and the
    // current index of "Budova", kept inside the list.
    void Read(tDataFile& data);
    // "Budova" and "Budovy" by GUID; the current building's controls are written by the caller.
    void Write(tDataFile& data) const;
    void Clear();

    int Count() const noexcept { return static_cast<int>(fBudovy.size()); }
    bool IsEmpty() const noexcept { return fBudovy.empty(); }
    tBudova* At(int index) const;
    QList<tPol*> List() const;
    QStringList Names() const;
    int Index() const noexcept { return fIndex; }
    // The index is kept inside the list.
    void SetIndex(int index);
    // The current building; raises "Budovy nejsou vytvořené!" or "Index budovy mimo rozsah".
    tBudova& aBudova() const;
    int IndexOfName(const QString& name) const;

    // Appends a building; a name used already (case ignored) raises "Stavební objekt "%s" již
    // existuje!" and nothing is added.
    tBudova& Add(const QString& name);
    // Renames a building; a name of another building is refused like adding. False when the
    // name is empty or unchanged.
    bool Rename(int index, const QString& name);
    // Removes a building other than the first: its compartments go to the first building and its
    // section leaves the document. False for the first building.
    bool Remove(int index, tUseky* useky);
    // Moves the current building one place up (-1) or down (+1), keeping it current; false at an end.
    bool Move(int delta);
    // Each building's lists of its compartments and their rooms (names, in list order): with
    // several buildings every compartment under its own building, otherwise all under the first.
    void UpdateBudovy(const tUseky& useky, bool several);
    // Every compartment of the old building gets the new one.
    static void PresunDoBudovy(tUseky& useky, const QString& oldGuid, const QString& newGuid);

private:
    std::unique_ptr<tBudova> Make(const QString& entry, tDataFile& data);
    void CheckUnique(const QString& name, int except) const;

    tFactory fFactory;
    std::vector<std::unique_ptr<tBudova>> fBudovy;
    int fIndex = 0;
};

} // namespace kx
