#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kx {

// Button types of the wizard frame; each has its caption, glyph and default/cancel flags.
enum TWizardButtonType { wbt_Next, wbt_Prev, wbt_Ok, wbt_Cancel, wbt_First, wbt_Finish, wbt_Clear, wbt_Save };

// What the frame offers its pages.
class IWizardManager
{
public:
    virtual ~IWizardManager() = default;
    virtual void SetNextEnabled(bool on) = 0;
    virtual void SetNextType(TWizardButtonType type, const QString& caption = QString()) = 0;
    virtual void SetPrevEnabled(bool on) = 0;
    virtual void SetPrevType(TWizardButtonType type, const QString& caption = QString()) = 0;
    virtual void SetHomeVisible(bool on) = 0;
    virtual void SetAllowDeletion(bool on) = 0;
    virtual QWidget* CurForm() const = 0;
    virtual QDialog* ParentForm() = 0;
    // A visited page by class name, or nullptr.
    virtual QWidget* FormByClassName(const QString& className) const = 0;
    virtual void NavigateToPage(const QString& className, bool push) = 0;
};

// What a page may implement; the frame asks for each by cast.
class IWizardPage
{
public:
    virtual ~IWizardPage() = default;
    virtual void SetWizardManager(IWizardManager* manager) = 0;
};
class IWizardNextPage
{
public:
    virtual ~IWizardNextPage() = default;
    virtual void NextPageEvent() = 0;
};
class IWizardPrevPage
{
public:
    virtual ~IWizardPrevPage() = default;
    // Clearing pop keeps the page.
    virtual void PrevPageEvent(bool& pop) = 0;
};
class IWizardExitPage
{
public:
    virtual ~IWizardExitPage() = default;
    // True when the next button finishes the wizard.
    virtual bool ExitWizard() = 0;
};
class IWizardSaveState
{
public:
    virtual ~IWizardSaveState() = default;
    virtual void SaveState() = 0;
};
class IWizardLoadState
{
public:
    virtual ~IWizardLoadState() = default;
    virtual void LoadState() = 0;
};
class IWizardSavePage
{
public:
    virtual ~IWizardSavePage() = default;
    virtual void SavePage() = 0;
};
class IWizardFocusControl
{
public:
    virtual ~IWizardFocusControl() = default;
    virtual QWidget* InitialFocusControl() = 0;
};

// Page classes are found by name: a factory per registered class.
using WizardPageFactory = std::function<QWidget*()>;
void RegisterWizardPage(const QString& className, WizardPageFactory factory);
bool WizardPageRegistered(const QString& className);

// The wizard frame: a page area above a bar of home, previous and next buttons. Pages are
// created by class name at their first visit, kept until the frame goes and embedded one at a
// time; visited pages are stacked so that the previous button can go back.
class TvexWizardClass : public QDialog, public IWizardManager
{
    Q_OBJECT
public:
    explicit TvexWizardClass(QWidget* parent = nullptr);
    ~TvexWizardClass() override;

    // Goes to the first page; called by the wizard once it is constructed.
    void Start();
    virtual QString FirstPageClass() const { return QStringLiteral("TvexWizardPage"); }

    // IWizardManager
    void SetNextEnabled(bool on) override;
    void SetNextType(TWizardButtonType type, const QString& caption = QString()) override;
    void SetPrevEnabled(bool on) override;
    void SetPrevType(TWizardButtonType type, const QString& caption = QString()) override;
    void SetHomeVisible(bool on) override;
    void SetAllowDeletion(bool on) override { fAllowDeletion = on; }
    QWidget* CurForm() const override { return fCurForm; }
    QDialog* ParentForm() override { return this; }
    QWidget* FormByClassName(const QString& className) const override;
    // Raises "Unable to locate the form class " + className for a class nobody registered.
    void NavigateToPage(const QString& className, bool push) override;

    void Next();
    void Prev();
    void Home();
    // The close button and Escape: asks first unless the next button finishes.
    void reject() override;

    // The class names on the stack, bottom first.
    QStringList PageStack() const;
    TWizardButtonType NextType() const noexcept { return fNextType; }
    TWizardButtonType PrevType() const noexcept { return fPrevType; }
    QWidget* pnlEmbed() const noexcept { return fEmbed; }
    QPushButton* BtnHome() const noexcept { return fBtnHome; }
    QPushButton* BtnPrev() const noexcept { return fBtnPrev; }
    QPushButton* BtnNext() const noexcept { return fBtnNext; }

    static QString ButtonCaption(TWizardButtonType type);

protected:
    // Puts a picture left of the pages.
    void SetPicture(QWidget* picture);

private:
    void SetButtonType(QPushButton* button, TWizardButtonType type, const QString& caption);
    void SaveWizard();
    bool MayClose();

    QWidget* fEmbed;
    QHBoxLayout* fBody;
    QPushButton* fBtnHome;
    QPushButton* fBtnPrev;
    QPushButton* fBtnNext;
    QPointer<QWidget> fCurForm;
    QString fCurClass;
    QHash<QString, QWidget*> fData;               // page forms by class name (folded)
    QList<QPair<QString, QWidget*>> fPageStack;
    bool fAllowDeletion = false;
    bool fNextActsAsPrev = false;
    bool fClosingOk = false;
    TWizardButtonType fNextType = wbt_Next;
    TWizardButtonType fPrevType = wbt_Prev;
};

} // namespace kx
