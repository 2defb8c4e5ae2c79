// The readers of settings values over a settings file of arbitrary bytes: window placement,
// fonts, column widths, string lists and the update address with its proxy. What they read
// stays in range and writes back to the same values.
#include "support/Check.h"
#include "support/GuiApplication.h"

#include "core/net/Http.h"
#include "core/settings/MyIni.h"
#include "core/ui/FormPlacement.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using kx::fuzz::Check;

const QString AppName = QStringLiteral("Kalorix 2025");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    kx::fuzz::ensureApplication<QApplication>();
    kx::Registry registry{QString()};
    if (!registry.loadBytes(QByteArrayView(data, static_cast<qsizetype>(size))))
        return 0;
    kx::tMyIni ini(registry, AppName);
    ini.ReadFormPosition = true;

    for (const QString& section : ini.ReadSections()) {
        QStringList list{QStringLiteral("kept")};
        ini.ReadStrings(section, list);
        Check(list.size() <= 32767, "a string list past its 16-bit count");
        QList<int> widths{10, 20};
        ini.ReadHeader(section, widths);
        Check(widths.size() <= 1000, "more columns than the bound");
        QColor color(Qt::black);
        const QFont font = ini.ReadFont(section, QFont(), &color);
        Check(color.isValid(), "an invalid colour was read");

        // Written back and read again, each reads the same.
        kx::Registry other{QString()};
        kx::tMyIni copy(other, AppName);
        copy.WriteStrings(section, list);
        QStringList listAgain;
        Check(copy.ReadStrings(section, listAgain) == list || list.isEmpty(), "a string list changes by writing");
        copy.WriteHEader(section, widths);
        QList<int> widthsAgain;
        Check(copy.ReadHeader(section, widthsAgain) == widths, "column widths change by writing");
        copy.WriteFont(section, font, &color);
        QColor colorAgain;
        const QFont fontAgain = copy.ReadFont(section, QFont(), &colorAgain);
        Check(fontAgain.family() == font.family() && fontAgain.bold() == font.bold() && colorAgain == color,
              "a font changes by writing");

        for (const QString& name : ini.ReadSection(section)) {
            kx::TVexHTTP client;
            (void)kx::StripProxy(ini.ReadString(section, name, QString()), client);
        }

        // A window of the section's name placed from it, and kept on the desktop.
        QWidget form;
        form.setObjectName(section.left(64));
        form.resize(400, 300);
        kx::ReadForm(ini, &form);
        kx::WriteForm(ini, &form);
    }
    return 0;
}
