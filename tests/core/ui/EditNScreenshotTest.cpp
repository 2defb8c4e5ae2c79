#include "core/ui/EditN.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The dialog with its error balloon painted where the screen shows it (the balloon is a window
// of its own, so grabbing the dialog alone leaves it out).
QPixmap Composite(QWidget* dialog, const TEditN* field)
{
    const QPixmap window = dialog->grab();
    QWidget* balloon = field->ErrorWindow();
    if (!balloon)
        return window;
    const QRect where(balloon->pos() - dialog->mapToGlobal(QPoint(0, 0)), balloon->size());
    const QRect all = QRect(QPoint(0, 0), window.size()).united(where);
    QPixmap shot(all.size());
    shot.fill(Qt::darkGray);
    QPainter p(&shot);
    p.drawPixmap(-all.topLeft(), window);
    p.drawPixmap(where.topLeft() - all.topLeft(), balloon->grab());
    return shot;
}

// A small dialog of numeric fields, one of them left below its minimum. With KX_SCREENSHOT_DIR
// set the picture is saved there for a look by eye.
TEST(EditNScreenshot, DialogWithRangeBalloon)
{
    const QString oldLetter = GlobalFloatFormat();
    SetGlobalFloatFormat(u"n"_s); // as the calculation windows set it
    QDialog dialog;
    dialog.setWindowTitle(u"Parametry místnosti"_s);
    auto* layout = new QVBoxLayout(&dialog);
    auto add = [&](const QString& name, const QString& caption, TEditTypes type) {
        auto* f = new TEditN(&dialog);
        f->setObjectName(name);
        f->SetLabelCaption(caption);
        f->SetEditWidth(110);
        f->SetFullWidth(300);
        f->SetEditType(type);
        layout->addWidget(f);
        return f;
    };
    TEditN* nazev = add(u"Nazev"_s, u"Název místnosti"_s, etString);
    nazev->SetButton(true);
    nazev->SetText(u"Kancelář 1.02"_s);
    TEditN* plocha = add(u"Plocha"_s, u"Plocha místnosti [m2]"_s, etFloat);
    plocha->SetEditPrecision(2);
    plocha->SetFloat(1224.5);
    TEditN* vyska = add(u"SvetlaVyska"_s, u"Světlá výška místnosti nad podlahou [m]"_s, etFloat);
    vyska->SetCheckType(ctMinEq);
    vyska->SetCheckMinimum(0);
    TEditN* pocet = add(u"PocetOsob"_s, u"Počet osob"_s, etInteger);
    pocet->SetUpDown(true);
    pocet->SetInteger(4);
    TEditN* ro = add(u"Pm"_s, u"Požární zatížení [kg/m2]"_s, etFloat);
    ro->SetFloat(45.75);
    ro->SetReadOnly(true);
    layout->addStretch(1);
    dialog.resize(340, 230);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    vyska->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(vyska->Edit(), u"-2,5"_s);
    QTest::keyClick(vyska->Edit(), Qt::Key_Tab);
    QApplication::processEvents();
    QApplication::processEvents();

    ASSERT_NE(vyska->ErrorWindow(), nullptr);
    EXPECT_EQ(vyska->ErrorText(), u"Hodnota nesmí být menší než 0"_s);
    EXPECT_TRUE(vyska->hasFocus());
    const QPixmap shot = Composite(&dialog, vyska);
    ASSERT_FALSE(shot.isNull());

    // the balloon's background is red just under the field's left edge
    const QPoint origin = vyska->ErrorWindow()->pos() - dialog.mapToGlobal(QPoint(0, 0));
    const QImage image = shot.toImage();
    const QColor corner = image.pixelColor(origin + QPoint(1, 1));
    EXPECT_EQ(corner, QColor(255, 0, 0));
    EXPECT_GT(origin.y(), vyska->Edit()->mapTo(&dialog, QPoint(0, 0)).y());

    SetGlobalFloatFormat(oldLetter);
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(shot.save(dir + u"/editn-dialog.png"_s));
    }
}

} // namespace
} // namespace kx
