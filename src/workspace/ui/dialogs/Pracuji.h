#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace kx {

// The window that says a long operation is running: its caption, the file and, live, the
// hint of the control under the mouse. Uses nest: an inner one shows its own caption and file
// and gives the outer ones back when it ends.
class T_Pracuji : public QDialog
{
    Q_OBJECT
public:
    explicit T_Pracuji(QWidget* parent = nullptr);
    ~T_Pracuji() override;

    void ShowInfo(const QString& caption, const QString& file, bool multi);
    // The application's hints while the window is shown.
    bool eventFilter(QObject* watched, QEvent* e) override;

    QProgressBar* Ani;
    QLabel* Info;
    QLabel* Soubor;
    QLabel* Image6;
    int ShowCount = 0;
    QStringList OldC;
    bool fHints = false;
    // The window that was active when it was shown, active again when it goes.
    QPointer<QWidget> ActiveBefore;
};

// The window while it exists.
extern T_Pracuji* Pracuji;
void CreatePracuji();
void ShowPracuji(const QString& file);
void ShowTisknu(const QString& file);
void HidePracuji();
// A hint of the program in the working window while it is shown.
void PracujiHint(const QString& hint);

// The file name fitted to a width: leading folders become "...".
QString ZkratJmenoSouboru(const QString& file, int width, const QFont& font);

// Shows a panel of another window inside a dialog of its own: modally with a choice of buttons,
// or free-standing, handing the panel back through the close procedure.
class T_TempForm : public QDialog
{
    Q_OBJECT
public:
    using CloseProc = std::function<void(T_TempForm*)>;
    // Bits of the buttons.
    enum : int { tbOk = 1, tbStorno = 2, tbDalsi = 4, tbZavrit = 8 };

    explicit T_TempForm(QWidget* owner = nullptr);

    // The modal result (1 OK, 2 Storno, 4 Další, 5 Zavřít), 0 when free-standing.
    int ShowPanel(const QString& title, QWidget* control, QWidget* focus, int width, int height, int buttons,
                  CloseProc close);

    QWidget* Panel1;
    QWidget* pnTlacitek;
    QPushButton* OkBtn;
    QPushButton* btDalsi;
    QPushButton* CancelBtn;
    QPushButton* btClose;
    QWidget* OldParent = nullptr;
    QWidget* OldControl = nullptr;

protected:
    // Key preview: Ctrl+K anywhere in the window, before the focused control takes the key.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    CloseProc fProc;
};

// A free-standing window on the panel; the procedure gets it when it closes.
T_TempForm* ShowPanel(const QString& title, QWidget* control, QWidget* focus, int width, int height,
                      T_TempForm::CloseProc close);

} // namespace kx
