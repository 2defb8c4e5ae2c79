/*
 * Loads the Czech translation of Qt's own texts and checks sample strings from three contexts, one
 * of them against its exact Czech word.
 */
#include "core/app/QtTranslation.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The texts that Qt's dialogs show ("Look in", "File name", "Cancel") come out in Czech.
TEST(QtTranslationTest, QtsOwnDialogTextsAreCzechOnceLoaded)
{
    ASSERT_TRUE(kx::LoadQtCzech()) << "qtbase_cs.qm of the Qt translations";
    EXPECT_TRUE(kx::LoadQtCzech()) << "a second call keeps the one translation";
    for (const auto& [context, text] : {std::pair{"QFileDialog", "Look in:"}, std::pair{"QFileDialog", "File &name:"},
                                        std::pair{"QPlatformTheme", "Cancel"}, std::pair{"QPrintDialog", "Print"}}) {
        const QString czech = QCoreApplication::translate(context, text);
        // translate returns the source text when it finds no translation, so a different result
        // proves that one was found.
        EXPECT_NE(czech, QString::fromLatin1(text)) << context << ' ' << text;
        EXPECT_FALSE(czech.isEmpty());
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Zrušit"_s);
}

} // namespace
