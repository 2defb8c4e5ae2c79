// The INI configuration file of arbitrary bytes: read, every value read in each of its kinds,
// and the text it would write read back to the same sections and values.
#include "support/Check.h"

#include "core/app/Exceptions.h"
#include "core/settings/VexIniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using kx::fuzz::Check;

// Truncating matters because the same two paths are reused on every run: a shorter input would
// otherwise keep the tail of a longer one. The QFile closes on return, so the bytes are on file
// before a reader opens the path.
void Write(const QString& path, QByteArrayView bytes)
{
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "temporary file");
    f.write(bytes.data(), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    // Static, so one directory serves all runs of the process and is not created anew for each
    // input.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    const QString again = dir.filePath(QStringLiteral("again.ini"));
    Write(path, QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        QString text;
        QStringList sections;
        {
            // The block ends this reader's life before the comparison; text and sections are
            // declared outside because they are needed after it.
            kx::tVexIniFile ini(path);
            sections = ini.ReadSections();
            for (const QString& s : sections) {
                Check(ini.SectionExists(s), "a listed section does not exist");
                for (const QString& name : ini.ReadSection(s)) {
                    Check(ini.ValueExists(s, name), "a listed value does not exist");
                    (void)ini.ReadInteger(s, name, 0);
                    (void)ini.ReadBool(s, name, false);
                    (void)ini.ReadFloat(s, name, 0);
                    QByteArray bytes;
                    (void)ini.ReadBinaryStream(s, name, bytes);
                }
                (void)ini.ReadSectionValues(s);
            }
            text = ini.text();
            // Written back in the file's own form, as a save would.
            Write(again, text.toUtf8().prepend("\xef\xbb\xbf"));
        }
        // The original bytes are parsed afresh instead of reusing the reader above, which has
        // already been through all the getters.
        kx::tVexIniFile first(path);
        kx::tVexIniFile second(again);
        // List equality also covers order and letter case, so reordered sections fail too.
        Check(second.ReadSections() == sections, "other sections after writing");
        for (const QString& s : sections) {
            Check(second.ReadSection(s) == first.ReadSection(s), "other value names after writing");
            // The two defaults differ on purpose: a name that neither reader can find gives "?"
            // against "!" and fails, where a shared default would pass.
            for (const QString& name : first.ReadSection(s))
                Check(second.ReadString(s, name, QStringLiteral("?")) == first.ReadString(s, name, QStringLiteral("!")),
                      "another value after writing");
        }
    } catch (const kx::Exception&) {
    }
    return 0;
}
