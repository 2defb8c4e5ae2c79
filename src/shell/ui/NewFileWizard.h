#pragma once

#include "shell/ui/WizardForm.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace kx {

// What the new-file wizard works on: the calculation folder and the chosen pattern and name.
struct NewFileChoice
{
    QString WorkDir;
    QString PatternFileName;
    QString NewFileName = QStringLiteral("Nový soubor");
};

// The new-file wizard: one page that offers the default content and the user's patterns.
class TnewFileWizardClass : public TvexWizardClass
{
    Q_OBJECT
public:
    explicit TnewFileWizardClass(NewFileChoice& choice, QWidget* parent = nullptr);
    QString FirstPageClass() const override { return QStringLiteral("TNewFilePageClass"); }
    NewFileChoice& Choice() const noexcept { return fChoice; }

private:
    NewFileChoice& fChoice;
};

// The page: the list of patterns; choosing one finishes with "Hotovo".
class TNewFilePageClass : public QWidget, public IWizardPage, public IWizardExitPage, public IWizardSavePage,
                          public IWizardFocusControl
{
    Q_OBJECT
public:
    TNewFilePageClass();

    void SetWizardManager(IWizardManager* manager) override;
    bool ExitWizard() override { return true; }
    void SavePage() override;
    QWidget* InitialFocusControl() override;

    QComboBox* cbVzor;

private:
    void Fill(NewFileChoice& choice);
    IWizardManager* fManager = nullptr;
    NewFileChoice* fChoice = nullptr;
    QLabel* fText;
};

// Registers the page class (at the program's start).
void RegisterNewFileWizardPage();

// Shows the wizard; true when it ended with "Hotovo". The choice is then in PatternFileName and
// NewFileName; with the default content they keep what the caller set.
bool GetNewFileName(NewFileChoice& choice, QWidget* parent = nullptr);

} // namespace kx
