#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kx {

class Tdm;
struct tServerSettings;

// The settings dialog's page of the community server: where it is, the author's login (its
// password only in the keyring), the check of the server's identity, the own author ID, and
// "Vyzkoušet spojení", which says in Czech what is wrong.
class TServerSettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit TServerSettingsPage(QWidget* parent = nullptr);

    // Writes the fields into the program's settings and the password into the keyring; a changed
    // author ID becomes the own author of the open database.
    void Store(Tdm* dm);
    // The settings as the fields give them now.
    tServerSettings Entered() const;
    // Connects with the entered settings on a worker, the window staying live; the answer goes
    // into the label under the button.
    void TestConnection();

    QSpinBox *edAutorID = nullptr, *edPort = nullptr;
    QLineEdit *edHost = nullptr, *edDbName = nullptr, *edLogin = nullptr, *edPassword = nullptr,
              *edSslRootCert = nullptr;
    QComboBox* cbSslMode = nullptr;
    QPushButton* btTest = nullptr;
    QLabel* lbTest = nullptr;

private:
    QString Password() const;
    bool fPasswordEdited = false;
};

} // namespace kx
