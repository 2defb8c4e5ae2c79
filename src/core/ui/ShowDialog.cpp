/*
 * Builds and runs a modal message box whose buttons, colour and default button are packed into one
 * integer. The constructor creates the widgets with the edit line and the buttons hidden; Prepare
 * then shows and fills what the style asks for, sizes the dialog and centres it on the primary
 * screen. A button carries its modal result in a property, which its click handler passes to
 * done(), so exec() returns it. ShowInfo and ShowEdit build a fresh dialog for each call.
 */
#include "core/ui/ShowDialog.h"

#include "core/app/MsgBoxAnswers.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Reads the lowest four bits: 0x134 gives 4, so Yes and No. 0 and the values 6 to 15 end in the
// default set.
TMsgDlgButtons StyleButtons(int style)
{
    switch (style & 0xF) {
    case 1: return mbOKCancel;
    case 2: return mbAbortRetryIgnore;
    case 3: return mbYesNoCancel;
    case 4: return mbYesNo;
    case 5: return MsgDlgButton(mbRetry) | MsgDlgButton(mbCancel);
    default: return DefMsgButton;
    }
}

// Reads bits 4 to 7: 0x134 gives 3, the tool-tip colour. A value without a case keeps the ordinary
// button colour.
QColor StyleColor(int style, const QPalette& palette)
{
    switch ((style >> 4) & 0xF) {
    case 1: return QColor(255, 230, 230);
    case 3: return palette.color(QPalette::ToolTipBase);
    case 4: return QColor(255, 250, 250);
    default: return palette.color(QPalette::Button);
    }
}

} // namespace

T_vexShowInfo::T_vexShowInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"_vexShowInfo"_s);
    setWindowTitle(u"Dialog"_s);
    auto* picture = new QLabel(this);
    picture->setObjectName(u"Image"_s);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    lbText = new QLabel(this);
    lbText->setObjectName(u"lbText"_s);
    lbText->setTextFormat(Qt::PlainText);
    lbText->setWordWrap(true);
    lbText->setMinimumWidth(260);
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(u"lbInfo"_s);
    lbInfo->setWordWrap(true);
    // The href in the label is only a placeholder; the address opened is the one fUrl holds at the
    // click.
    connect(lbInfo, &QLabel::linkActivated, this, [this] {
        if (!fUrl.isEmpty())
            QDesktopServices::openUrl(QUrl(fUrl));
    });
    Edit = new QLineEdit(this);
    Edit->setObjectName(u"Edit"_s);
    Edit->hide();

    auto* texts = new QVBoxLayout;
    texts->addWidget(lbText);
    texts->addWidget(lbInfo);
    texts->addWidget(Edit);
    texts->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(texts, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton** places[] = {&btn1, &btn2, &btn3};
    int n = 1;
    // The click handler captures b by value, and b points at a member of the dialog, not into the
    // local array, so it stays valid after the constructor ends. The result property is read at
    // the click, after Prepare has set it.
    for (QPushButton** b : places) {
        *b = new QPushButton(this);
        (*b)->setObjectName(u"btn"_s + QChar(u'0' + n++));
        (*b)->setAutoDefault(false);
        (*b)->hide();
        row->addWidget(*b);
        connect(*b, &QPushButton::clicked, this, [this, b] { done((*b)->property("result").toInt()); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void T_vexShowInfo::Prepare(const QString& Caption, const QString& Text, const QString& Info, int Style)
{
    // The buttons of the set in table order, the last in btn3, filled from the right.
    QList<TMsgDlgBtn> shown;
    const TMsgDlgButtons set = StyleButtons(Style);
    for (int i = mbYes; i <= mbClose; ++i)
        if (HasButton(set, TMsgDlgBtn(i)))
            shown.append(TMsgDlgBtn(i));
    QPushButton* places[] = {btn1, btn2, btn3};
    QList<QPushButton*> used;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Two buttons land in btn2 and btn3, a single one in btn3. A set must hold at most three,
        // or the index would fall below 0.
        QPushButton* b = places[3 - shown.size() + i];
        b->setText(ButtonCaption(shown[i]));
        b->setProperty("result", ButtonModalResult(shown[i]));
        b->show();
        used.append(b);
    }
    // 0x104 gives 1, the second button, which is No in a Yes/No set. A number past the last button
    // falls back to the first.
    const qsizetype def = (Style >> 8) & 0xF;
    QPushButton* defButton = used.value(def < used.size() ? def : 0);
    for (QPushButton* b : used)
        b->setDefault(b == defButton);

    QPalette p = palette();
    p.setColor(QPalette::Window, StyleColor(Style, palette()));
    setPalette(p);
    setAutoFillBackground(true);

    setWindowTitle(Caption);
    lbText->setText(Text);
    if (Info.contains(u"://"_s)) {
        fUrl = Info;
        lbInfo->setTextFormat(Qt::RichText);
        lbInfo->setText(u"<a href=\"link\" style=\"color: blue\">Další informace...</a>"_s);
        lbInfo->setToolTip(Info);
        lbInfo->setCursor(Qt::PointingHandCursor);
    } else {
        fUrl.clear();
        lbInfo->setTextFormat(Qt::PlainText);
        lbInfo->setText(Info);
        lbInfo->setToolTip(QString());
        lbInfo->unsetCursor();
    }
    lbInfo->setVisible(!lbInfo->text().isEmpty());
    if (defButton)
        defButton->setFocus();
    // The size must be settled before the move, which centres by width() and height().
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

int ShowInfo(const QString& Caption, const QString& Text, const QString& Info, int Style)
{
    T_vexShowInfo dlg(QApplication::activeWindow());
    dlg.Prepare(Caption, Text, Info, Style);
    return dlg.exec();
}

int ShowEdit(QString& Value, const QString& Caption, const QString& Text, const QString& Info, int Style)
{
    T_vexShowInfo dlg(QApplication::activeWindow());
    dlg.Edit->setText(Value);
    // Shown before Prepare so that its adjustSize makes room for the line.
    dlg.Edit->show();
    dlg.Prepare(Caption, Text, Info, Style);
    // Prepare gave the focus to the default button, so the edit line has to take it afterwards.
    dlg.Edit->setFocus();
    dlg.Edit->selectAll();
    const int result = dlg.exec();
    if (result == mrOk || result == mrYes)
        Value = dlg.Edit->text();
    return result;
}

} // namespace kx
