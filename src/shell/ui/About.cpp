/*
 * Builds the frameless yellow splash window and, with an ordinary title bar, the modal about box.
 * The constructor stacks the labels on one centred panel and reads the support contacts from the
 * settings. The link labels only store an action; the window's event filter runs it on a mouse
 * release and closes the window for a release elsewhere on the panel. While an update downloads,
 * UpdateInit has to come first to reveal the progress bar, then ShowProgress moves it.
 * ShowInfoText and ShowProgress pump the event loop themselves, so the window repaints while its
 * caller is busy.
 */
#include "shell/ui/About.h"

#include "core/app/AppIdentity.h"
#include "core/settings/IniMain.h"
#include "core/ui/DRLabel.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ShellServices.h"
#include "shell/AboutTexts.h"
#include "workspace/Pictures.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// ShowAboutBox does not set this pointer, so code that tests it does not mistake the about box for
// the splash.
T_About* _About = nullptr;

namespace {

const QColor kBackground(255, 255, 180);

} // namespace

// The date must be valid: QDate reports month 0 for an invalid one, and the table is indexed with
// month - 1. For 5 March 2025 the index is 2 and the result "5.březen 2025".
QString AboutDate(const QDate& date)
{
    static const char* const months[] = {"leden",    "únor",  "březen", "duben", "květen",   "červen",
                                         "červenec", "srpen", "září",   "říjen", "listopad", "prosinec"};
    return u"%1.%2 %3"_s.arg(date.day()).arg(QString::fromUtf8(months[date.month() - 1])).arg(date.year());
}

namespace {

// The modification date of the executable stands for the date of the last update, so no setting
// has to record it.
QString ProgramDate()
{
    return AboutDate(QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date());
}

// A label that runs its action when clicked.
class ClickLabel : public QLabel
{
public:
    // The label does not handle the mouse itself: the action runs only if T_About's event filter
    // is installed on the label.
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> click)
        : QLabel(text, parent), OnClick(std::move(click))
    {
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(u"color: #00007f; text-decoration: underline;"_s);
    }
    std::function<void()> OnClick;
};

QLabel* Link(const QString& text, QWidget* parent, std::function<void()> click)
{
    return new ClickLabel(text, parent, std::move(click));
}

} // namespace

T_About::T_About(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"_About"_s);
    setWindowTitle(u"Jdeme na to ..."_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::FramelessWindowHint);
    // The window leaves a margin around the 630 x 321 panel; resizeEvent places the panel at (660
    // - 630) / 2 = 15 and (360 - 321) / 2 = 19.
    setFixedSize(660, 360);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);

    fPanel = new QFrame(this);
    fPanel->setObjectName(u"Panel1"_s);
    fPanel->setFrameShape(QFrame::StyledPanel);
    fPanel->resize(630, 321);
    auto* layout = new QVBoxLayout(fPanel);

    auto* title = new TDRLabel(fPanel);
    title->setObjectName(u"lbTitle"_s);
    title->setText(u"Kalorix Office"_s);
    QFont big = title->font();
    big.setPointSize(30);
    big.setBold(true);
    title->setFont(big);
    title->SetFontColor(Qt::red);
    title->SetHiColor(QColor(128, 0, 0));
    title->SetTransparent(true);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* subtitle = Link(u"Výpočet požárního zatížení dle ČSN 73 08xx"_s, fPanel, [this] { ShowNormy(this); });
    subtitle->setObjectName(u"lbNormy"_s);
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitle);

    auto* year = new QLabel(u"2025"_s, fPanel);
    year->setObjectName(u"lbRok"_s);
    year->setAlignment(Qt::AlignCenter);
    QFont yf = year->font();
    yf.setPointSize(16);
    year->setFont(yf);
    layout->addWidget(year);

    auto* picture = new QLabel(fPanel);
    picture->setObjectName(u"Image1"_s);
    picture->setPixmap(QPixmap(MascotPicture()).scaledToHeight(64, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);

    auto* version = new QLabel(u"verze: %1"_s.arg(AppVersion(u"FileVersion"_s)), fPanel);
    version->setObjectName(u"lbVerze"_s);
    layout->addWidget(version);
    auto* last = new QLabel(u"datum poslední aktualizace: %1"_s.arg(ProgramDate()), fPanel);
    last->setObjectName(u"LastAkt"_s);
    layout->addWidget(last);

    const T_Ini& ini = _Ini();
    // The contacts are read once, here. The link actions below capture them by value because they
    // run long after these locals are gone.
    const QString mail = ini.ReadString(u"Program"_s, u"SupportMail"_s, QString(SupportMailDefault));
    const QString web = ini.ReadString(u"Program"_s, u"SupportWeb"_s, QString(SupportWebDefault));
    const QString product = ini.ReadString(u"Program"_s, u"ProductWeb"_s, QString(ProductWebDefault));
    const QString phone = ini.ReadString(u"Program"_s, u"SupportPhone"_s, QString(SupportPhoneDefault));
    const QString phoneName = ini.ReadString(u"Program"_s, u"SupportPhoneName"_s, QString(SupportPhoneNameDefault));
    auto* phoneLabel = Link(u"tel.: "_s + phone, fPanel, [phone, phoneName] { CallTelephon(phone, phoneName); });
    phoneLabel->setObjectName(u"lbTelefon"_s);
    layout->addWidget(phoneLabel);
    auto* mailLabel = Link(mail, fPanel, [mail] { QDesktopServices::openUrl(QUrl(u"mailto:"_s + mail)); });
    mailLabel->setObjectName(u"lbMail"_s);
    layout->addWidget(mailLabel);
    // The text shown is also the URL that is opened, so the setting has to include its scheme, as
    // the default does.
    auto* webLabel = Link(web, fPanel, [web] { QDesktopServices::openUrl(QUrl(web)); });
    webLabel->setObjectName(u"lbWeb"_s);
    layout->addWidget(webLabel);
    auto* productLabel = Link(product, fPanel, [product] { QDesktopServices::openUrl(QUrl(product)); });
    productLabel->setObjectName(u"lbWebProdukt"_s);
    layout->addWidget(productLabel);

    fInfo = new QLabel(u"Kestrom Software"_s, fPanel);
    fInfo->setObjectName(u"Label6"_s);
    // fINfo is the default text, fInfo the label; the names differ only in case. ShowInfoText puts
    // this text back when it gets an empty one.
    fINfo = fInfo->text();
    layout->addWidget(fInfo);
    fProgress = new QProgressBar(fPanel);
    fProgress->setObjectName(u"pb1"_s);
    fProgress->hide();
    layout->addWidget(fProgress);

    // A new link has to be added to this list, otherwise its action is never called.
    for (QWidget* w : std::initializer_list<QWidget*>{fPanel, title, picture, year, fInfo, subtitle, phoneLabel,
                                                      mailLabel, webLabel, productLabel})
        w->installEventFilter(this);
    SetProgramVersionTexts();
}

void T_About::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Qt delivers the resize event of a hidden window only before it is shown, so fPanel already
    // exists here although the constructor sets the size first.
    fPanel->move((width() - fPanel->width()) / 2, (height() - fPanel->height()) / 2);
}

// Reacts to the release of any mouse button. Returning true stops the event at the label; passed
// on to the panel, a click on a link would run its action and then close the window too.
bool T_About::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // ClickLabel has no Q_OBJECT macro, so qobject_cast could not tell it from a plain QLabel.
        if (auto* link = dynamic_cast<ClickLabel*>(watched); link && link->OnClick) {
            link->OnClick();
            return true;
        }
        // A click anywhere else on the panel closes the window.
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void T_About::ShowInfoText(const QString& text)
{
    fInfo->setText(text.isEmpty() ? fINfo : text);
    fInfo->repaint();
    // User input stays queued until the normal event loop runs, so a click cannot close the window
    // in the middle of the caller's work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString T_About::InfoText() const
{
    return fInfo->text();
}

void T_About::ShowProgress(int position, int maximum)
{
    // The maximum goes first because QProgressBar ignores a value outside its range: with the
    // default maximum of 100, position 5000 of 20000 would be dropped.
    fProgress->setMaximum(maximum);
    fProgress->setValue(position);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void T_About::UpdateInit()
{
    // Keeps a repeated call from adding the height twice. It relies on the window being on screen,
    // as a bar inside a hidden window does not count as visible.
    if (fProgress->isVisible())
        return;
    fProgress->show();
    setFixedHeight(height() + fProgress->sizeHint().height());
}

void ShowAboutBox(QWidget* parent)
{
    T_About about(parent);
    // Replaces the constructor's flags to drop the frameless one. It has to precede exec, since
    // changing the flags hides a window already shown.
    about.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    about.exec();
}

void ShowNormy(QWidget* parent)
{
    // The message box is opened without a parent, whichever window asks for it.
    Q_UNUSED(parent);
    MsgBox(QString(NormyCaption), NormyMessage(), DefMsgButton, mbOK, mbxInformation);
}

} // namespace kx
