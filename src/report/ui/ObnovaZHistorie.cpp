#include "report/ui/ObnovaZHistorie.h"

#include "core/datafile/HistoryCopies.h"
#include "core/text/NumberFormat.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

T_ObnovaZHistorie::T_ObnovaZHistorie(QWidget* parent) : QDialog(parent), fList(new QTreeWidget(this))
{
    setObjectName(u"T_ObnovaZHistorie"_s);
    setWindowTitle(u"Obnova souboru z historie"_s);
    resize(520, 360);
    fList->setObjectName(u"lvHistorie"_s);
    fList->setHeaderLabels({u"Verze"_s, u"Datum a čas"_s, u"Velikost"_s});
    fList->setRootIsDecorated(false);
    fList->setSelectionMode(QAbstractItemView::SingleSelection);
    fList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Obnovit"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Storno"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(fList, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(this);
    caption->setObjectName(u"lbSoubor"_s);
    layout->addWidget(caption);
    layout->addWidget(fList);
    layout->addWidget(buttons);
}

bool T_ObnovaZHistorie::ObnovZHistorie(const QString& iFileName, QString& OldFile, const QString& HistoryPath)
{
    findChild<QLabel*>(u"lbSoubor"_s)->setText(QFileInfo(iFileName).fileName());
    fList->clear();
    for (const HistoryCopy& c : HistoryCopies(iFileName, HistoryPath)) {
        auto* item = new QTreeWidgetItem(fList, {IntToStr(c.number), FormatDateTime(u"d.m.yyyy hh:nn:ss", c.modified),
                                                 Format(u"%3.0d kB", {c.size / 1024})});
        item->setData(0, Qt::UserRole, c.path);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (fList->topLevelItemCount() > 0)
        fList->setCurrentItem(fList->topLevelItem(0));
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
