/*
 * Fills a settings form with the connection data of the community database, tries the connection
 * and saves the entries. The constructor builds the fields and loads them from the program
 * settings. Entered turns the fields back into a tServerSettings, which both TestConnection and
 * Store use, so a test runs with what is on the screen, saved or not. The password takes a path of
 * its own through the keyring, and fPasswordEdited decides whether the typed text or the stored
 * secret counts.
 */
#include "shell/ui/ServerSettingsPage.h"

#include "core/settings/IniMain.h"
#include "core/ui/MsgBox.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/Server.h"
#include "database/dmKalorix.h"
#include "platform/SecretStore.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <future>

using namespace Qt::StringLiterals;

namespace kx {

namespace {

// The constructor reads the login from this section and Store writes to it, so both must keep
// using the same name.
const QString cPgSection = u"Database.pg"_s;

// The author of an enabled database wins over the ID in the program settings; without such a
// database the settings decide, with 0 when they hold no ID.
int OwnAuthor()
{
    Tdm* dm = Tdm::Instance();
    return dm && dm->Enabled() ? dm->fZdroj : _Ini().ReadInteger(u"Program"_s, u"AutorID"_s, 0);
}

} // namespace

TServerSettingsPage::TServerSettingsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"tsServer"_s);
    auto* f = new QFormLayout(this);
    const auto line = [this](const QString& name, const QString& hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setToolTip(hint);
        return e;
    };
    edAutorID = new QSpinBox(this);
    edAutorID->setObjectName(u"edAutorID"_s);
    // The spin box clamps what it is given, so a stored ID of 1000000 would show, and be saved
    // again, as 999999.
    edAutorID->setRange(0, 999999);
    edAutorID->setToolTip(u"ID autora, které vám přidělil správce komunitní databáze (0: zatím žádné)"_s);
    edHost = line(u"edHost"_s, u"Adresa serveru komunitní databáze"_s);
    edPort = new QSpinBox(this);
    edPort->setObjectName(u"edPort"_s);
    edPort->setRange(1, 65535);
    edDbName = line(u"edDbName"_s, u"Název databáze na serveru"_s);
    edLogin = line(u"edLogin"_s, u"Přihlašovací jméno autora na serveru"_s);
    edPassword = line(u"edPassword"_s, u"Heslo se ukládá jen do klíčenky systému"_s);
    edPassword->setEchoMode(QLineEdit::Password);
    cbSslMode = new QComboBox(this);
    cbSslMode->setObjectName(u"cbSslMode"_s);
    // The item data, not the visible text, is what Entered returns and Store writes, so the
    // captions can be reworded freely. The strictest mode must stay first, because index 0 is the
    // fallback for an unknown stored mode.
    cbSslMode->addItem(u"šifrovat a ověřit server (doporučeno)"_s, u"verify-full"_s);
    cbSslMode->addItem(u"šifrovat a ověřit certifikát bez jména serveru"_s, u"verify-ca"_s);
    cbSslMode->addItem(u"jen šifrovat, server neověřovat"_s, u"require"_s);
    cbSslMode->setToolTip(u"Jak se ověřuje identita serveru"_s);
    edSslRootCert = line(u"edSslRootCert"_s, u"Soubor s certifikátem certifikační autority serveru"_s);
    auto* pick = new QToolButton(this);
    pick->setObjectName(u"btSslRootCert"_s);
    pick->setText(u"..."_s);
    connect(pick, &QToolButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, u"Certifikát certifikační autority"_s, edSslRootCert->text(),
                                         u"Certifikáty (*.crt *.pem);;Vše (*)"_s);
        // A cancelled file dialog returns an empty string; the path already entered then stays.
        if (!file.isEmpty())
            edSslRootCert->setText(file);
    });
    auto* cert = new QHBoxLayout;
    cert->addWidget(edSslRootCert, 1);
    cert->addWidget(pick);
    btTest = new QPushButton(u"Vyzkoušet spojení"_s, this);
    btTest->setObjectName(u"btTest"_s);
    lbTest = new QLabel(this);
    lbTest->setObjectName(u"lbTest"_s);
    lbTest->setWordWrap(true);
    lbTest->setTextInteractionFlags(Qt::TextSelectableByMouse);
    f->addRow(u"ID autora na serveru:"_s, edAutorID);
    f->addRow(u"Server:"_s, edHost);
    f->addRow(u"Port:"_s, edPort);
    f->addRow(u"Databáze:"_s, edDbName);
    f->addRow(u"Přihlašovací jméno:"_s, edLogin);
    f->addRow(u"Heslo:"_s, edPassword);
    f->addRow(u"Zabezpečení spojení:"_s, cbSslMode);
    f->addRow(u"Certifikát CA:"_s, cert);
    f->addRow(QString(), btTest);
    f->addRow(QString(), lbTest);

    const int author = OwnAuthor();
    const T_Ini& ini = _Ini();
    const tServerSettings s = tServerSettings::Read(ini, author);
    edAutorID->setValue(author);
    edHost->setText(s.host);
    edPort->setValue(s.port);
    edDbName->setText(s.database);
    // The default login follows the author ID until the user types one of his own.
    edLogin->setText(ini.ReadString(cPgSection, u"user"_s, QString()));
    // Set by hand because the signal that keeps it up to date is connected only below; for author
    // 12 the empty field shows "autor_12", the same name that Entered falls back to.
    edLogin->setPlaceholderText(u"autor_%1"_s.arg(author));
    connect(edAutorID, &QSpinBox::valueChanged, this,
            [this](int id) { edLogin->setPlaceholderText(u"autor_%1"_s.arg(id)); });
    // findData gives -1 for a mode that is not in the list; such a setting, or an empty one, shows
    // as verify-full, and the next Store writes that.
    const int mode = cbSslMode->findData(s.sslMode);
    cbSslMode->setCurrentIndex(mode < 0 ? 0 : mode);
    edSslRootCert->setText(s.sslRootCert);
    // Only the presence of a stored password is shown. The secret itself never goes into the
    // field, so an untouched field stays empty and must not be taken for an empty password.
    if (Secrets().readSecret(tServerSettings::PasswordKey()).has_value())
        edPassword->setPlaceholderText(u"uloženo v klíčence"_s);
    // textEdited is raised by the user's typing but not by setText, so the flag means a deliberate
    // change, clearing the field included.
    connect(edPassword, &QLineEdit::textEdited, this, [this] { fPasswordEdited = true; });
    connect(btTest, &QPushButton::clicked, this, [this] { TestConnection(); });
}

tServerSettings TServerSettingsPage::Entered() const
{
    tServerSettings s;
    s.host = edHost->text().trimmed();
    s.port = edPort->value();
    s.database = edDbName->text().trimmed();
    s.user = edLogin->text().trimmed();
    // An empty login stands for the default one: with ID 12 the server is asked for user
    // "autor_12".
    if (s.user.isEmpty())
        s.user = u"autor_%1"_s.arg(edAutorID->value());
    s.sslMode = cbSslMode->currentData().toString();
    s.sslRootCert = edSslRootCert->text().trimmed();
    return s;
}

// Once the user has edited the field its text counts even when empty; before that the keyring
// answers, and a missing secret gives an empty string.
QString TServerSettingsPage::Password() const
{
    if (fPasswordEdited)
        return edPassword->text();
    return Secrets().readSecret(tServerSettings::PasswordKey()).value_or(QString());
}

void TServerSettingsPage::TestConnection()
{
    const tServerSettings s = Entered();
    if (s.host.isEmpty()) {
        lbTest->setText(u"Zadejte adresu serveru."_s);
        return;
    }
    // The local event loop below goes on delivering clicks, so an enabled button could start a
    // second test inside the first.
    btTest->setEnabled(false);
    lbTest->setText(u"Připojuji se k serveru %1..."_s.arg(s.host));
    // The settings, password and ID are read here and handed over as copies, so the worker never
    // touches a widget.
    auto answer = std::async(std::launch::async, TestServerConnection, s, Password(), edAutorID->value());
    // The window stays live while the server answers (or its time-out runs out).
    QEventLoop wait;
    QTimer poll;
    // Every 20 ms the timer asks with a zero wait, which returns at once; when the result is ready
    // the loop ends, so the get() after it does not block.
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, &wait, [&] {
        if (answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            wait.quit();
    });
    poll.start();
    wait.exec();
    const tConnectionTest t = answer.get();
    lbTest->setText(t.message);
    lbTest->setProperty("ok", t.ok);
    btTest->setEnabled(true);
}

void TServerSettingsPage::Store(Tdm* dm)
{
    T_Ini& ini = _Ini();
    const tServerSettings s = Entered();
    ini.WriteString(cPgSection, u"host"_s, s.host);
    ini.WriteInteger(cPgSection, u"port"_s, s.port);
    ini.WriteString(cPgSection, u"dbname"_s, s.database);
    // The raw field is stored rather than s.user: an empty login stays empty and goes on following
    // the author ID. Storing the filled-in "autor_12" would keep that name even after the ID
    // became 15.
    ini.WriteString(cPgSection, u"user"_s, edLogin->text().trimmed());
    ini.WriteString(cPgSection, u"sslmode"_s, s.sslMode);
    ini.WriteString(cPgSection, u"sslrootcert"_s, s.sslRootCert);
    // An untouched field leaves the keyring entry as it is, since its emptiness says nothing about
    // the stored password.
    if (fPasswordEdited) {
        // A keyring that cannot keep the password says so: the next run would otherwise be
        // refused by the server with no word of why.
        QString error;
        // A field that the user emptied removes the secret instead of storing an empty one.
        const bool kept = edPassword->text().isEmpty()
                              ? Secrets().removeSecret(tServerSettings::PasswordKey(), &error)
                              : Secrets().writeSecret(tServerSettings::PasswordKey(), edPassword->text(), &error);
        // The flag falls only on success; after a failure the typed password still counts for
        // Password, and the next Store tries again.
        if (kept)
            fPasswordEdited = false;
        else
            MsgBox(u"Chyba!"_s, error, DefMsgButton, mbOK, mbxError);
    }
    const int id = edAutorID->value();
    ini.WriteInteger(u"Program"_s, u"AutorID"_s, id);
    // The open database takes the ID as its own author (the stored one would win at the next
    // opening otherwise).
    if (dm && dm->Enabled() && id != dm->fZdroj) {
        // The database's own settings are written only if there are any to write to; the running
        // data module gets the new ID in either case.
        if (TDBIniFile* db = Dbini())
            db->WriteInteger(u"UserConfig"_s, u"Serial"_s, id);
        dm->SetZdroj(id);
    }
}

} // namespace kx
