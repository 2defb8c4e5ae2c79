#pragma once

#include <QDialog>

class QDate;
class QLabel;
class QProgressBar;
class QFrame;

namespace kx {

// The splash of the start and the about box of the help menu.
class T_About : public QDialog
{
    Q_OBJECT

public:
    explicit T_About(QWidget* parent = nullptr);

    // The information line (its default text for an empty text), painted at once.
    void ShowInfoText(const QString& text);
    // The progress bar of an update download.
    void ShowProgress(int position, int maximum);
    // Shows the progress bar and makes the window taller by its height.
    void UpdateInit();
    QString InfoText() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* fPanel;
    QLabel* fInfo;
    QProgressBar* fProgress;
    QString fINfo;
};

// The splash while the program starts (nullptr otherwise); see Program.
extern T_About* _About;

// The about box, modal, owned by parent.
void ShowAboutBox(QWidget* parent);
// The standards message.
void ShowNormy(QWidget* parent);
// A date as the about box shows it ("d.mmmm yyyy", the month's name in the nominative).
QString AboutDate(const QDate& date);

// The support contacts of the about box (settings of section Program, with these defaults).
inline const QString SupportMailDefault = QStringLiteral("podpora@kestrom.cz");
inline const QString SupportPhoneDefault = QStringLiteral("+420 800 100 200");
inline const QString SupportPhoneNameDefault = QStringLiteral("Podpora Kalorix");
inline const QString SupportWebDefault = QStringLiteral("https://www.kestrom.cz/podpora");
inline const QString ProductWebDefault = QStringLiteral("https://www.kestrom.cz/kalorix");

} // namespace kx
