// The section and variable definition dialogs: what they offer where the definition stands, their
// rules, and the definition they write back.
#include "report/ui/TemplateSource.h"
#include "support/ui/ModalDriver.h"

#include "core/text/Encodings.h"
#include "report/ui/SectionDialog.h"
#include "report/ui/VariableDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

QStringList Items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

// The entities and types offered follow the enclosing section's entity.
TEST(SectionDialogTest, OffersWhatTheOwnerAllows)
{
    struct Case
    {
        QString owner;
        QString define;
        QStringList entities;
        int types;
    };
    const QStringList all4 = {u"text pro vložení"_s, u"volitelný text"_s, u"opakovaný text"_s, u"tabulka"_s};
    const Case cases[] = {
        {QString(), QString(), {u"budovy"_s}, 4},
        {u"U\tTypeS=1\r\nTypeKX=3\r\n"_s, QString(),
         {u"místnosti"_s, u"únikové cesty"_s, u"odstupy"_s, u"odvětrávání"_s, u"obsahy místností"_s,
          u"otvory v místnostech"_s, u"hasící přístroje"_s, u"konstrukce"_s, u"uzávěry"_s},
         4},
        {u"M\tTypeS=2\r\nTypeKX=2\r\n"_s, QString(), {u"obsahy místností"_s, u"otvory v místnostech"_s}, 4},
        {u"O\tTypeS=1\r\nTypeKX=0\r\n"_s, QString(), {}, 2},
        // An existing top-level section keeps its own entity only.
        {QString(), u"U\tTypeS=1\r\nTypeKX=3\r\n"_s, {u"požární úseky"_s}, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.owner.toStdString() + k.define.toStdString());
        T_SectionEditor dlg;
        dlg.Load(k.define, k.owner);
        EXPECT_EQ(Items(dlg.edKalorix), k.entities);
        EXPECT_EQ(Items(dlg.edType), all4.mid(0, k.types));
        EXPECT_EQ(dlg.btCancel->toolTip(), k.owner);
    }
}

TEST(SectionDialogTest, TypeRulesNamesAndTheWrittenDefinition)
{
    T_SectionEditor dlg;
    dlg.Load(QString(), QString());
    // A new section has no type yet and cannot be confirmed.
    EXPECT_EQ(dlg.edType->currentIndex(), -1);
    EXPECT_FALSE(dlg.btOK->isEnabled());
    EXPECT_EQ(dlg.seHlavicka->value(), 1);

    dlg.edType->setCurrentIndex(3);
    emit dlg.edType->activated(3);
    dlg.edName->setText(u"Výpočet"_s);
    QTest::keyClicks(dlg.edName, u" (01)"_s);
    EXPECT_EQ(dlg.edName->text(), u"Výpočet_[01]"_s);
    EXPECT_TRUE(dlg.btOK->isEnabled());
    EXPECT_TRUE(dlg.edKalorix->isEnabled());
    EXPECT_EQ(dlg.edKalorix->currentText(), u"budovy"_s);
    EXPECT_TRUE(dlg.seHlavicka->isEnabled());
    EXPECT_TRUE(dlg.edPodminkaR->isEnabled());
    const tDefineKX table(dlg.Define());
    EXPECT_EQ(table.Name(), u"Výpočet_[01]"_s);
    EXPECT_EQ(table.TypeSection(), tsTable);
    EXPECT_EQ(table.Value(u"TextS"_s), u"tabulka"_s);
    EXPECT_EQ(table.Value(u"Hlav"_s), u"1"_s);
    EXPECT_EQ(table.Value(u"Pata"_s), u"0"_s);
    EXPECT_EQ(table.Value(u"TypeKX"_s), u"1"_s);
    EXPECT_EQ(table.Value(u"TypeKXs"_s), u"budovy"_s);
    EXPECT_EQ(table.Value(u"NewP"_s), u"0"_s);

    // A text for insertion takes blanks again and has no conditions.
    dlg.edType->setCurrentIndex(0);
    emit dlg.edType->activated(0);
    EXPECT_EQ(dlg.edName->text(), u"Výpočet [01]"_s);
    EXPECT_FALSE(dlg.edPodminka->isEnabled());
    EXPECT_FALSE(dlg.cbNewPageBefore->isEnabled());
    EXPECT_FALSE(dlg.edKalorix->isEnabled());

    // An optional text needs a description or a condition besides its name.
    dlg.edType->setCurrentIndex(1);
    emit dlg.edType->activated(1);
    EXPECT_EQ(dlg.edName->text(), u"Výpočet_[01]"_s);
    EXPECT_FALSE(dlg.btOK->isEnabled());
    dlg.edPodminka->setText(u"Pocet > 0"_s);
    EXPECT_TRUE(dlg.btOK->isEnabled());
}

// Keys the dialog does not know stay; an emptied text removes its key.
TEST(SectionDialogTest, EditKeepsForeignKeys)
{
    QString define = u"U\tTypeS=1\r\nTypeKX=2\r\nTypIO=0\r\nPodmR=Plocha > 0\r\nHlav=2\r\n"_s;
    ModalDriver ok([](QDialog* d) {
        auto* dlg = static_cast<T_SectionEditor*>(d);
        EXPECT_EQ(dlg->edType->currentText(), u"opakovaný text"_s);
        EXPECT_EQ(dlg->edKalorix->currentText(), u"místnosti"_s);
        EXPECT_EQ(dlg->seHlavicka->value(), 2);
        EXPECT_FALSE(dlg->seHlavicka->isEnabled());
        dlg->edPodminkaR->clear();
        dlg->cbNewPageBefore->setChecked(true);
        dlg->btOK->click();
    });
    ASSERT_TRUE(EditSection(define, u"B\tTypeS=1\r\nTypeKX=1\r\n"_s, nullptr));
    const tDefineKX d(define);
    EXPECT_EQ(d.Value(u"TypIO"_s), u"0"_s);
    EXPECT_FALSE(d.HasKey(u"PodmR"_s));
    EXPECT_EQ(d.Value(u"TypeKX"_s), u"2"_s);
    EXPECT_EQ(d.Value(u"TypeKXs"_s), u"místnosti"_s);
    EXPECT_TRUE(d.NewPageBefore());

    ModalDriver cancel([](QDialog* d) { static_cast<T_SectionEditor*>(d)->btCancel->click(); });
    const QString before = define;
    EXPECT_FALSE(EditSection(define, QString(), nullptr));
    EXPECT_EQ(define, before);
}

// Merging and summary apply in table sections and at the top level, not in repeated text; the
// offered names are those of the nearest section, whose sections are released afterwards.
TEST(VariableDialogTest, WhereTheVariableStands)
{
    TemplateSource source;
    source.names = [](const QString& name) {
        return name == u"M"_s ? QStringList{u"Name"_s, u"PlochaM"_s} : QStringList();
    };
    const QString outer = StringToEscStr(u"B\tTypeS=1\r\nTypeKX=1\r\n"_s, false);
    const QString table = StringToEscStr(u"M\tTypeS=2\r\nTypeKX=2\r\n"_s, false);
    const QString repeat = StringToEscStr(u"U\tTypeS=1\r\nTypeKX=3\r\n"_s, false);
    struct Case
    {
        QString owner;
        bool names, tab, mergeSum;
        QStringList offered;
    };
    const Case cases[] = {
        {QString(), true, false, true, {}},
        {table + u"\r\n"_s + outer, true, true, true, {u"Name"_s, u"PlochaM"_s}},
        {repeat + u"\r\n"_s + outer, false, false, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.owner.toStdString());
        {
            T_VariableEditor dlg;
            dlg.Load(QString(), &source, k.owner);
            EXPECT_EQ(dlg.edNameEx->isVisibleTo(&dlg), k.names);
            EXPECT_EQ(dlg.edName->isVisibleTo(&dlg), !k.names);
            EXPECT_EQ(Items(dlg.edNameEx), k.offered);
            EXPECT_EQ(dlg.isTab(), k.tab);
            EXPECT_EQ(dlg.edMergeC->isEnabled(), k.mergeSum);
            // In a table a variant has no summary.
            EXPECT_EQ(dlg.edSum->isEnabled(), k.mergeSum && !k.tab);
            // A new variable: variant, no summary, no merging, no width; no name yet.
            EXPECT_EQ(dlg.edType->currentText(), u"variant"_s);
            EXPECT_EQ(dlg.edSum->currentText(), u"žádná"_s);
            EXPECT_EQ(dlg.edMergeC->currentText(), u"nespojovat"_s);
            EXPECT_EQ(dlg.se1->value(), 0);
            EXPECT_FALSE(dlg.btOK->isEnabled());
            EXPECT_EQ(source.opened, k.owner.isEmpty() ? 0 : 2);
        }
        EXPECT_EQ(source.opened, 0);
    }

    // In a table the summary is for numbers and texts only; its text only for the text summary.
    T_VariableEditor dlg;
    dlg.Load(QString(), &source, table + u"\r\n"_s + outer);
    dlg.edNameEx->setCurrentText(u"PlochaM"_s);
    EXPECT_EQ(dlg.edName->text(), u"PlochaM"_s);
    EXPECT_TRUE(dlg.btOK->isEnabled());
    dlg.edType->setCurrentIndex(1);
    EXPECT_TRUE(dlg.edSum->isEnabled());
    dlg.edType->setCurrentIndex(4);
    EXPECT_FALSE(dlg.edSum->isEnabled());
    dlg.edType->setCurrentIndex(3);
    EXPECT_FALSE(dlg.edSumText->isEnabled());
    dlg.edSum->setCurrentIndex(5);
    EXPECT_TRUE(dlg.edSumText->isEnabled());
    dlg.edSumText->setText(u"Celkem"_s);
    dlg.edMergeC->setCurrentIndex(2);
    const tDefineKX d(dlg.Define());
    EXPECT_EQ(d.Name(), u"PlochaM"_s);
    EXPECT_EQ(d.TypeValue(), tvString);
    EXPECT_EQ(d.Value(cTextV), u"text"_s);
    EXPECT_EQ(d.TypeSum(), tsuText);
    EXPECT_EQ(d.TextSum(), u"Celkem"_s);
    EXPECT_EQ(d.RunCMerge(), 2);
}

TEST(VariableDialogTest, EditKeepsForeignKeysAndUnofferedTypes)
{
    TemplateSource source;
    QString define = u"Plocha\tTypeV=1\r\nFormV=%n\r\nSirka=8\r\nX=ponechat\r\n"_s;
    ModalDriver ok([](QDialog* d) {
        auto* dlg = static_cast<T_VariableEditor*>(d);
        EXPECT_EQ(dlg->edNameEx->currentText(), u"Plocha"_s);
        EXPECT_EQ(dlg->edType->currentText(), u"číslo"_s);
        EXPECT_EQ(dlg->se1->value(), 8);
        dlg->edFormat->clear();
        dlg->cbFormatEx->setChecked(true);
        dlg->btOK->click();
    });
    ASSERT_TRUE(EditVariable(define, &source, QString(), nullptr));
    const tDefineKX d(define);
    EXPECT_EQ(d.Value(u"X"_s), u"ponechat"_s);
    EXPECT_FALSE(d.HasKey(u"FormV"_s));
    EXPECT_TRUE(d.FormatEx());
    EXPECT_EQ(d.Sirka(), 8);
    EXPECT_EQ(d.Value(cTextV), u"číslo"_s);

    // An included file is not of a type the dialog offers: none is chosen and its type stays.
    T_VariableEditor dlg;
    dlg.Load(u"Kus.kxt\tTypeV=6\r\n"_s, &source, QString());
    EXPECT_EQ(dlg.edType->currentIndex(), -1);
    EXPECT_EQ(tDefine(dlg.Define()).TypeValue(), tvFile);
}

} // namespace
} // namespace kx::test
