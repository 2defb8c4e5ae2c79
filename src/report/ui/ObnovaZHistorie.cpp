/*
 * Lets the user pick one of a file's history copies and hands back its path; no file content is
 * read or written here. The free function makes a dialog for a single call. Its method fills the
 * tree from a directory scan, runs modally and reads the choice from the tree's current item. The
 * enabled state of the restore button doubles as the record that the user has chosen: filling the
 * tree turns it off, a click turns it on, and Restore() does nothing while it is off.
 */
#include "report/ui/ObnovaZHistorie.h"

#include "core/app/MsgBoxAnswers.h"
#include "core/datafile/FileHistory.h"
#include "core/ui/MsgBox.h"
#include "core/text/NumberFormat.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

struct Revision
{
    QString revision; // "~N~"
    int number = 0;   // 0 when the text between the tildes is no integer
    QFileInfo file;
};

// Every "<name>.~*~" of the history folder, highest number first.
QList<Revision> Revisions(const QString& fileName, const QString& folder)
{
    // Ends with the tilde that opens the revision: for "a.txt" it is "a.txt.~", and a copy is
    // named "a.txt.~12~".
    const QString prefix = QFileInfo(fileName).fileName() + u".~"_s;
    QList<Revision> out;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = fi.fileName();
        // The size test needs at least one character after the prefix. Without it the bare name
        // "a.txt.~" would pass, as its opening tilde is also its last, and the length computed
        // below would be -1.
        if (name.size() <= prefix.size() || !name.startsWith(prefix) || !name.endsWith(u'~'))
            continue;
        bool ok = false;
        // "a.txt.~12~" has 10 characters and its prefix 7, so 10 - 7 - 1 = 2 characters from index
        // 7 give 12.
        const int n = QStringView(name).sliced(prefix.size(), name.size() - prefix.size() - 1).toInt(&ok);
        // Starts one character earlier than the number, to keep the opening tilde: "~12~".
        out.append({name.mid(prefix.size() - 1), ok ? n : 0, fi});
    }
    // Stable, so copies with equal numbers, such as several that count as 0, keep the order of the
    // directory listing.
    std::stable_sort(out.begin(), out.end(), [](const Revision& a, const Revision& b) { return a.number > b.number; });
    return out;
}

} // namespace

T_ObnovaZHistorie::T_ObnovaZHistorie(QWidget* parent) : QDialog(parent), fList(new QTreeWidget(this))
{
    setObjectName(u"T_ObnovaZHistorie"_s);
    setWindowTitle(u"Obnova souboru z historie"_s);
    resize(520, 360);
    fList->setObjectName(u"lvHistorie"_s);
    fList->setHeaderLabels({u"Revize"_s, u"Datum a čas"_s, u"Velikost"_s});
    fList->setRootIsDecorated(false);
    fList->setSelectionMode(QAbstractItemView::SingleSelection);
    fList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    fList->header()->setMinimumSectionSize(50);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    fRestore = buttons->button(QDialogButtonBox::Ok);
    fRestore->setText(u"Obnovit"_s);
    fRestore->setObjectName(u"btObnovit"_s);
    fRestore->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Storno"_s);
    // Ok leads to Restore() and not to accept(), so the dialog can't close as accepted before the
    // question is answered.
    connect(buttons, &QDialogButtonBox::accepted, this, &T_ObnovaZHistorie::Restore);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A click chooses the revision; nothing is chosen before.
    connect(fList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        fList->setCurrentItem(item);
        fRestore->setEnabled(true);
    });
    // Enables the button itself because Restore() checks it.
    connect(fList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        fList->setCurrentItem(item);
        fRestore->setEnabled(true);
        Restore();
    });
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(this);
    caption->setObjectName(u"lbSoubor"_s);
    caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(caption);
    layout->addWidget(fList);
    layout->addWidget(buttons);
}

void T_ObnovaZHistorie::Restore()
{
    // The tree can get a current item without a click, for instance from the arrow keys, so a
    // current item alone does not count as a choice.
    QTreeWidgetItem* item = fRestore->isEnabled() ? fList->currentItem() : nullptr;
    if (!item)
        return;
    const QString question = Format(u"Opravdu chcete stávající soubor přepsat verzí uloženou v souboru\r\n\r\n\"%s\" uloženou %s?",
                                    {QFileInfo(item->data(0, Qt::UserRole).toString()).fileName(), item->text(1)});
    // Any answer but yes leaves the dialog open with the choice kept, so another revision can be
    // picked.
    if (MsgBox(u"Potvrzení"_s, question, mbYesNo, mbNo, mbxWarrning) != mrYes)
        return;
    accept();
}

bool T_ObnovaZHistorie::ObnovZHistorie(const QString& iFileName, QString& OldFile, const QString& HistoryPath)
{
    const QString folder = HistoryPath.isEmpty()
        ? QFileInfo(iFileName).dir().filePath(QString::fromUtf16(HistoryFolderName))
        : HistoryPath;
    // The file with its folder, shortened in the middle when long.
    auto* caption = findChild<QLabel*>(u"lbSoubor"_s);
    const QString full = QDir::toNativeSeparators(QFileInfo(iFileName).absoluteFilePath());
    caption->setText(caption->fontMetrics().elidedText(full, Qt::ElideMiddle, 480));
    caption->setToolTip(full);
    fList->clear();
    for (const Revision& r : Revisions(iFileName, folder)) {
        // The size is divided as an integer and so rounded down: 1500 bytes are passed on as 1.
        auto* item = new QTreeWidgetItem(fList, {r.revision, FormatDateTime(u"d.m.yyyy hh:nn:ss", r.file.lastModified()),
                                                 Format(u"%3.0d kB", {r.file.size() / 1024})});
        // Restore() and the result below read the path from here; the visible text holds only the
        // revision.
        item->setData(0, Qt::UserRole, r.file.filePath());
        item->setData(0, Qt::UserRole + 1, r.number);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    fList->resizeColumnToContents(0);
    // The 12 extra pixels are added before the limits apply: a section of 30 becomes 50, one of
    // 100 becomes 112 and one of 145 becomes 150.
    fList->header()->resizeSection(0, std::clamp(fList->header()->sectionSize(0) + 12, 50, 150));
    fList->setCurrentItem(nullptr);
    fList->clearSelection();
    fRestore->setEnabled(false);
    // OldFile is left as it was unless the dialog was accepted with a current item.
    if (exec() != QDialog::Accepted || !fList->currentItem())
        return false;
    OldFile = fList->currentItem()->data(0, Qt::UserRole).toString();
    return true;
}

bool ObnovZHistorie(const QString& iFileName, QString& OldFile, const QString& HistoryPath)
{
    T_ObnovaZHistorie dlg;
    return dlg.ObnovZHistorie(iFileName, OldFile, HistoryPath);
}

} // namespace kx
