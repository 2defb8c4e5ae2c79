/*
 * Builds small modal dialogs and the functions that run them. EditShortPopis fills T_EditKP, runs
 * it and copies the values back only after OK. InputValue wraps its single value into a list and
 * goes through InputValues, which builds a TInputBox with one edit per prompt and hands back the
 * entered texts after OK and Cancel alike.
 */
#include "database/ui/LookupDialogs.h"

#include "standards/TabulkyOdolnosti.h"
#include "standards/ui/TabulkyOdolnostiDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

T_EditKP::T_EditKP(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"_EditKP"_s);
    setWindowTitle(u"Typ konstrukce"_s);
    auto* form = new QFormLayout;
    edText = new QLineEdit(this);
    edText->setObjectName(u"edText"_s);
    edText->setPlaceholderText(u"Zadejte výstižný popis typu konstrukce "_s);
    form->addRow(u"Text"_s, edText);
    cbUzaver = new QCheckBox(u"uzávěr"_s, this);
    cbUzaver->setObjectName(u"cbUzaver"_s);
    form->addRow(QString(), cbUzaver);
    auto* usage = new QHBoxLayout;
    edLzePouzitPro = new QLineEdit(this);
    edLzePouzitPro->setObjectName(u"edLzePouzitPro"_s);
    edLzePouzitPro->setPlaceholderText(u"Vyberte z tabulek oblasti použití zadávaného typu konstrukce"_s);
    btPouziti = new QPushButton(u"…"_s, this);
    btPouziti->setObjectName(u"btPouziti"_s);
    btPouziti->setToolTip(u"Výběr použití"_s);
    // Without this the button would be an auto-default one and, while focused, take Enter from OK.
    btPouziti->setAutoDefault(false);
    usage->addWidget(edLzePouzitPro, 1);
    usage->addWidget(btPouziti);
    form->addRow(u"Použití"_s, usage);

    btOK = new QPushButton(u"&OK"_s, this);
    btOK->setObjectName(u"acOK"_s);
    btOK->setDefault(true);
    btStorno = new QPushButton(u"&Storno"_s, this);
    btStorno->setObjectName(u"acStorno"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    setMinimumWidth(460);
    // A fixed border.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(edText, &QLineEdit::textChanged, this, [this](const QString& t) { btOK->setEnabled(!t.isEmpty()); });
    // The usage set is chosen with regard to the closure flag, so a changed flag empties it. The
    // signal is clicked, not toggled: setChecked in SetValues must not wipe the usage being
    // loaded.
    connect(cbUzaver, &QCheckBox::clicked, this, [this] {
        aPouziti = 0;
        edLzePouzitPro->clear();
    });
    connect(btPouziti, &QPushButton::clicked, this, &T_EditKP::ChooseUsage);
    // The dialog starts with an empty text, for which OK is off.
    btOK->setEnabled(false);
}

void T_EditKP::SetValues(const QString& text, bool uzaver, std::uint64_t usage)
{
    edText->setText(text);
    cbUzaver->setChecked(uzaver);
    aPouziti = usage;
    edLzePouzitPro->setText(Pouziti2String(usage));
    // Set here as well, because setText with an unchanged text emits no textChanged.
    btOK->setEnabled(!text.isEmpty());
}

void T_EditKP::ChooseUsage()
{
    // The typed text does not count; the choice starts from the set being edited.
    QString list = Pouziti2String(aPouziti);
    // On Cancel both the set and its text stay as they were. After a choice the text is written
    // again from the set, so that the two agree.
    if (!VyberPouziti(list, tzPouziti, true, cbUzaver->isChecked()))
        return;
    aPouziti = String2Pouziti(list);
    edLzePouzitPro->setText(Pouziti2String(aPouziti));
}

// The usage comes from aPouziti, not from the text in its edit, so what is typed there has no
// effect on the result.
bool EditShortPopis(QString& text, bool& uzaver, std::uint64_t& usage, QWidget* parent)
{
    T_EditKP dlg(parent);
    dlg.SetValues(text, uzaver, usage);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    text = dlg.edText->text();
    uzaver = dlg.cbUzaver->isChecked();
    usage = dlg.aPouziti;
    return true;
}

// ---------------------------------------------------------------------------------------------

namespace {

class TInputBox : public QDialog
{
public:
    TInputBox(const QString& caption, const QStringList& prompts, const QStringList& values,
              std::function<bool(const QStringList&)> accept, QWidget* parent)
        : QDialog(parent), fAccept(std::move(accept))
    {
        setObjectName(u"InputBox"_s);
        setWindowTitle(caption);
        auto* main = new QVBoxLayout(this);
        for (int i = 0; i < prompts.size(); ++i) {
            main->addWidget(new QLabel(prompts[i], this));
            // Fewer values than prompts are allowed: value(i) gives an empty text past the end of
            // the list.
            auto* ed = new QLineEdit(values.value(i), this);
            ed->setObjectName(u"edValue%1"_s.arg(i));
            ed->setMinimumWidth(360);
            main->addWidget(ed);
            fEdits.append(ed);
        }
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        box->button(QDialogButtonBox::Ok)->setObjectName(u"OK"_s);
        box->button(QDialogButtonBox::Ok)->setText(u"OK"_s);
        box->button(QDialogButtonBox::Cancel)->setObjectName(u"Cancel"_s);
        box->button(QDialogButtonBox::Cancel)->setText(u"Storno"_s);
        main->addWidget(box);
        // QDialog::accept is virtual, so the connection reaches the override below and its check.
        connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QStringList Values() const
    {
        QStringList v;
        for (const QLineEdit* ed : fEdits)
            v.append(ed->text());
        return v;
    }
    void accept() override
    {
        // A refused check returns before the dialog closes, so the entered texts stay for
        // correction. Without a check OK passes at once.
        if (fAccept && !fAccept(Values()))
            return;
        QDialog::accept();
    }

private:
    QList<QLineEdit*> fEdits;
    std::function<bool(const QStringList&)> fAccept;
};

} // namespace

bool InputValues(const QString& caption, const QStringList& prompts, QStringList& values,
                 const std::function<bool(const QStringList&)>& accept, QWidget* parent)
{
    TInputBox box(caption, prompts, values, accept, parent);
    const bool ok = box.exec() == QDialog::Accepted;
    // Read after the box has closed and regardless of the answer. The list comes back with one
    // entry per prompt: three prompts and one value give three values.
    values = box.Values();
    return ok;
}

bool InputValue(const QString& caption, const QString& prompt, QString& value,
                const std::function<bool(const QString&)>& accept, QWidget* parent)
{
    QStringList values{value};
    std::function<bool(const QStringList&)> check;
    // An empty check stays empty, so that TInputBox skips it. The capture by reference holds
    // because InputValues returns only after the modal box has ended.
    if (accept)
        check = [&accept](const QStringList& v) { return accept(v.value(0)); };
    const bool ok = InputValues(caption, {prompt}, values, check, parent);
    value = values.value(0);
    return ok;
}

} // namespace kx
