#pragma once

#include "core/ui/HelpDialog.h"

#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace kx {

class tImport;

// "Import souborů": the older version's database of one standard family is exported into a
// private temporary folder and converted into calculation documents in the target folder.
class T_Import : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_Import(QWidget* parent = nullptr);
    ~T_Import() override;

    // The standard's digits of the chosen item ("02", "04", "35", "45").
    QString Norma() const;
    // Runs the import as Start does; the result text (or the error's) is given back.
    QString Start();

    // Beside the program unless set (tests set their own).
    QString ExporterFileName;
    QString ImplicFileName;
    QString MapFileName;

    QLineEdit* Zdroj;
    QLineEdit* Cil;
    QButtonGroup* Normy;
    QPushButton* StartButton;
    QPushButton* StopButton;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void UpdateStart();
    void Progress(const QString& text);
    void Stop();

    QStackedWidget* fPages;
    QProgressBar* fProgress;
    QLabel* fText;
    tImport* fImport = nullptr;
    bool fRunning = false;
    bool fStop = false;
};

// The main window's import command.
void RunImport(QWidget* parent);

} // namespace kx
