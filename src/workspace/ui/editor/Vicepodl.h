#pragma once

#include "core/ui/HelpDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace kx {

// The question whether a room with an opening in its floor serves as an unprotected escape route
// through the storeys or as a fire-fighting access.
class T_Vicepodl : public T_HelpDialog
{
    Q_OBJECT
public:
    // code: the standard the article belongs to; clanek: the article reference.
    T_Vicepodl(int code, const QString& clanek, QWidget* parent = nullptr);

    // The standard's number as the question names it: "73080" and the code for the one-digit
    // codes, "7308" and the code for the two-digit ones, the base family for three digits.
    static QString CisloNormy(int code);

    QLabel* Info;
    QCheckBox* Schodiste;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace kx
