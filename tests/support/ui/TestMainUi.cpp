#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

// Window test programs run inside one QApplication on the offscreen platform, with a locale that
// differs from Czech on purpose: nothing may pick up the machine's number format.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kx-tests"));
    return RUN_ALL_TESTS();
}
