#pragma once

#include "database/dmKalorix.h"

#include <QFrame>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;

namespace kx {

// The detail panel of the construction database window: name, resistance and properties of the
// current construction, and below them its summary and long description, which collapse away.
class TfrViewDB : public QFrame
{
    Q_OBJECT
public:
    explicit TfrViewDB(QWidget* parent = nullptr);

    // The row shown: a getter of the current row's fields; isView when it is the constructions
    // view itself (its long description is then its own, else the one of the same GUID there).
    void Init(Tdm* dm, std::function<Tdm::tFieldValue()> row, bool isView);
    void UpdateView();
    // Toggles; whether the panel is now expanded.
    bool SwitchView();
    bool Expanded() const noexcept { return fExpanded; }
    int ExpHeight() const { return aHeight != 0 ? aHeight : height(); }
    void SetExpHeight(int h);

    QLineEdit* edNazev = nullptr;
    QLineEdit* edPOex = nullptr;
    QLineEdit* edVlastnosti = nullptr;
    QLabel* lcInfoLabel = nullptr;
    QTextBrowser* RichView1 = nullptr;
    QToolButton* btSkryt = nullptr;
    QToolButton* btZobrazit = nullptr;

signals:
    void Switched(bool expanded);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    Tdm* fDm = nullptr;
    std::function<Tdm::tFieldValue()> fRow;
    bool fIsView = true;
    bool fExpanded = true;
    int aHeight = 0;
    QGroupBox* fZakladni = nullptr;
    QGroupBox* fSouhrn = nullptr;
};

} // namespace kx
