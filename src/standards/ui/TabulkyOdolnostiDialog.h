#pragma once

#include "core/ui/HelpDialog.h"
#include "standards/VolbaPouziti.h"

#include <QList>
#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kx {

// The usage-table window: the two tables as trees in which the user ticks the places of use,
// with saved definitions of a choice in multi mode.
class T_TabulkyOdolnosti : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_TabulkyOdolnosti(QWidget* parent = nullptr);
    ~T_TabulkyOdolnosti() override;

    // The window of the run, made on first use.
    static T_TabulkyOdolnosti& Instance();

    // Sets the mode and fills the trees; Result() then gives the ticked items.
    void Prepare(const QString& iData, tZadani iTypZadani, bool uzavery, bool multiEdit);
    QString Result() const { return fVolba.Result(); }
    // Prepare, show modally, on OK iData := the ticked items.
    bool VyberPouziti(QString& iData, tZadani iTypZadani, bool uzavery, bool multiEdit);

    tVolbaPouziti& Volba() noexcept { return fVolba; }
    QTreeWidget* Tree(int i) const { return fTrees[i]; }
    QTreeWidgetItem* Item(int tree, const QString& fullName) const;
    // A click on a node's state picture.
    void ClickNode(int tree, QTreeWidgetItem* item);
    void HeaderButton(int button);
    const QList<tDefiniceOdolnosti>& Definice() const noexcept { return fMasky; }
    void ChooseDefinice(const QString& name);
    // The definition buttons 1 to 4: new, save, rename, delete.
    void DefiniceButton(int button);
    // The names of the items in the trees that name no item of the store.
    void CheckIDs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void FillTree(int tree);
    void SyncStates();
    void FillDefinice(const QString& select);
    void StoreDefinice();
    int ActiveTree() const;

    tVolbaPouziti fVolba;
    QList<tDefiniceOdolnosti> fMasky;
    QTabWidget* pcTabulky = nullptr;
    QTreeWidget* fTrees[2] = {nullptr, nullptr};
    QWidget* pnDefinice = nullptr;
    QComboBox* edDefinice = nullptr;
    QCheckBox* cbPropoj = nullptr;
    QWidget* pnBottom = nullptr;
    QList<QToolButton*> fHeaderButtons;
    QList<QToolButton*> fDefButtons;
};

// The usage choice over a comma list of IDs; false at once, without a window, while the
// construction database is not there.
bool VyberPouziti(QString& iData, tZadani iTypZadani, bool multiEdit, bool dvere);
// The same over a usage mask.
bool VyberPouziti(std::uint64_t& iData, tZadani iTypZadani, bool multiEdit, bool dvere);

} // namespace kx
