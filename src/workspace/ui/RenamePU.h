#pragma once

#include "workspace/RenameFormat.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace kx {

class tSeznam;

// "Hromadné přejmenování požárních úseků": ticked compartments renamed by a format in which "*"
// stands for the rest of the old name and "{PU}" for a running number.
class T_RenamePU final : public QDialog
{
    Q_OBJECT
public:
    explicit T_RenamePU(QWidget* parent = nullptr);
    ~T_RenamePU() override;

    void SetItems(const QList<tRenameItem>& items);
    // The items as the list shows them, in its order.
    QList<tRenameItem> Items() const;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormatChanged();
    void Prejmenovat();
    void Setridit();
    // 0 tick, 1 untick, 2 invert every item starting with the text of edNajdi.
    void Oznacit(int how);
    void EditItem(QListWidgetItem* item);
    void Ok();
    void Storno();

    QLineEdit* edPrefix;
    QSpinBox* seOd;
    QCheckBox* cbPred;
    QPushButton* bt1;
    QListWidget* chklst;
    QPushButton* bt2;
    QLineEdit* edNajdi;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

// Runs the dialog over the compartment list; true when it ended with OK and the names were applied.
bool RunRenamePU(tSeznam& useky, QWidget* parent = nullptr);

} // namespace kx
