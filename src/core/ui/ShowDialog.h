#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kx {

// The small information dialog: a picture, the message, an optional link or note, an optional
// edit line and up to three buttons placed from the right. Style is laid out as the platform's
// message-box flags: bits 0-3 the button set (0 OK; 1 OK, Cancel; 2 Abort, Retry, Ignore;
// 3 Yes, No, Cancel; 4 Yes, No; 5 Retry, Cancel), bits 4-7 the colour (1 error, 3 warning,
// 4 information), bits 8-11 the default button counted from the left.
class T_vexShowInfo : public QDialog
{
public:
    explicit T_vexShowInfo(QWidget* parent = nullptr);

    // Sets buttons, colour, caption, message and note as the style and texts say.
    void Prepare(const QString& Caption, const QString& Text, const QString& Info, int Style);

    QLabel* lbText;
    QLabel* lbInfo;
    QLineEdit* Edit;
    QPushButton* btn1;
    QPushButton* btn2;
    QPushButton* btn3;

private:
    QString fUrl;
};

// Shows the dialog and returns its modal result.
int ShowInfo(const QString& Caption, const QString& Text, const QString& Info, int Style);
// The same with the edit line preset to Value; Value takes the edited text on OK or Yes.
int ShowEdit(QString& Value, const QString& Caption, const QString& Text, const QString& Info, int Style);

} // namespace kx
