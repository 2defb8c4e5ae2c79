#pragma once

#include "core/ui/HelpDialog.h"
#include "standards/TablePicking.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabBar;
class QTableView;
class QToolButton;

namespace kx {

class TTabFile;
class LinesModel;

// A strip of tabs, in one row or wrapped into several rows.
class TTabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TTabStrip(QWidget* parent = nullptr);

    void SetTabs(const QStringList& tabs);
    int Count() const noexcept { return int(fTabs.size()); }
    QString TabText(int i) const { return fTabs.value(i); }
    int CurrentIndex() const noexcept { return fCurrent; }
    void SetCurrentIndex(int i);
    bool MultiLine() const noexcept { return fMultiLine; }
    void SetMultiLine(bool multiLine);
    // The place of tab i in the strip (several rows only).
    QRect TabRect(int i) const;
    int RowCount() const;

    bool hasHeightForWidth() const override { return fMultiLine; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QList<QRect> LayoutTabs(int width) const;

    QStringList fTabs;
    QList<QRect> fRects;
    int fCurrent = -1;
    bool fMultiLine = true;
    QTabBar* fBar = nullptr;
};

// The table picker: the rows of a picker table, one or several chosen, their value columns summed.
class T_Tabulka : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_Tabulka(const TTabFile& table, QWidget* parent = nullptr);
    ~T_Tabulka() override;

    // Shows the picker with the lines chosen last time; on OK Vybrano holds the chosen lines and
    // R their sums.
    bool Execute(RResult& R, QStringList& Vybrano);

    const TTabFile& Tab;
    RResult Res;

    // The chosen lines as held in the lower list.
    const QStringList& Chosen() const noexcept { return fChosen; }
    // The last status hint of the find ("Hledáno od začátku", "Nenašel jsem ...").
    const QString& StatusHint() const noexcept { return fStatusHint; }
    // Finds the next line with the text (as the find dialog's "Najít další" does).
    void FindNext(const QString& text, bool down, bool matchCase);
    void OpenFind();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Preselect(const QStringList& vybrano);
    void ListSelectionChanged();
    void UpdateOk();
    void SectionResized();
    void ApplyLayout();
    void GoToGroup(int tab);
    int GroupOfRow(int row) const;
    void VyberDoubleClicked();
    void DeleteChosen();
    void SetMultiLineTabs(bool multiLine);
    void ShowStatusHint(const QString& hint);
    QString LineHint(QTableView* view, const QPoint& pos) const;

    TTabStrip* tcVyber;
    QTableView* List;
    QWidget* pnVyber;
    QTableView* Vyber;
    QLabel* lbVyb;
    QToolButton* sbFind;
    QSplitter* Splitter1;
    QPushButton* btOK;
    QPushButton* btStorno;
    QComboBox* cbVyber;
    QLabel* lbVyber;
    QMenu* fMenu;
    QAction* acFind;
    QAction* acMultiLine;
    T_HelpDialog* FD = nullptr;
    QLineEdit* fFindText = nullptr;
    QCheckBox* fMatchCase = nullptr;
    QRadioButton* fDown = nullptr;

    LinesModel* fListModel;
    LinesModel* fChosenModel;
    QStringList fChosen;
    QString fStatusHint;
    QString fListHint;
    int fFirstGroup = -1; // the group of the first preselected line
    bool fLayoutApplied = false;
    bool fSettingUp = false;
};

// The modal result of the last picker run (Accepted or Rejected).
extern int TabulkalastModalResult;

// Runs the picker on iTab; true when the user confirmed (then R and Vybrano hold the choice).
bool TabulkaExecute(const TTabFile& iTab, RResult& R, QStringList& Vybrano);

} // namespace kx
