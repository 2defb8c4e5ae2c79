#include "workspace/document/DocumentFile.h"

#include "core/app/Exceptions.h"
#include "core/datafile/FileHistory.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/base/Objekty.h"
#include "model/document/Dokument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString Shown(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QString Objekt()
{
    return QString::fromUtf16(cObjektSection);
}

QString Desktop()
{
    return QString::fromUtf16(cDesktopSection);
}

bool SamePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

bool IsProtocolName(const QString& fileName)
{
    return fileName.endsWith(u".kxp"_s, Qt::CaseInsensitive);
}

// The file a save replaces: a symbolic link keeps pointing at the document it names.
QString WriteTarget(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return target;
    }
    return fileName;
}

void SyncFolderOf(const QString& fileName)
{
    const int dir = ::open(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

QByteArray FileBytes(const QString& fileName, bool& ok)
{
    QFile f(fileName);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? f.readAll() : QByteArray();
}

void RemoveFile(const QString& fileName)
{
    if (QFileInfo::exists(fileName))
        QFile::remove(fileName);
}

// The temporary file a save writes beside the document.
QString TempName(const QString& target)
{
    return target + u".~tmp"_s;
}

// Removes the temporary file of a save that was cut off (a crash, a kill). A save under way holds
// its temporary file locked from its creation on: that one is another program's and stays.
void RemoveStaleTemp(const QString& target)
{
    const QByteArray path = QFile::encodeName(TempName(target));
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held
    {
    }, named{};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::unlink(path.constData());
    ::close(fd);
}

} // namespace

QString AutoSaveFileName(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = fileName.left(fileName.size() - name.size());
    return folder + base + QString::fromUtf16(cAutoSaveExtension);
}

// An flock() on one inode of the document; closing the descriptor gives it up.
struct DocumentFile::Lock
{
    explicit Lock(int descriptor) : fd(descriptor) {}
    ~Lock() { ::close(fd); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // The lock of the file that the name names now; null with the reason when it cannot be had.
    static std::unique_ptr<Lock> Take(const QString& fileName, QString& reason)
    {
        const QByteArray path = QFile::encodeName(fileName);
        // A save of another holder renames a new file over the name between our open and our
        // flock; the lock is then on a file nobody sees, so look again.
        for (int attempt = 0; attempt < 8; ++attempt) {
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                reason = u"Soubor „%1“ nelze otevřít: %2"_s.arg(Shown(fileName), ErrnoText(errno));
                return nullptr;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int err = errno;
                ::close(fd);
                reason = err == EWOULDBLOCK
                           ? u"Soubor „%1“ je otevřen v jiném okně nebo jiným programem."_s.arg(Shown(fileName))
                           : u"Soubor „%1“ nelze zamknout: %2"_s.arg(Shown(fileName), ErrnoText(err));
                return nullptr;
            }
            struct stat held{}, named{};
            if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
                && held.st_ino == named.st_ino)
                return std::make_unique<Lock>(fd);
            ::close(fd);
        }
        reason = u"Soubor „%1“ nelze zamknout: soubor se stále mění."_s.arg(Shown(fileName));
        return nullptr;
    }

    // Writes the bytes into a new file beside the target, locks it and renames it over the
    // target: the name always holds either the old or the new content, and the returned lock is
    // on the new content before the caller lets the old one go.
    static std::unique_ptr<Lock> WriteReplacing(const QString& fileName, QByteArrayView bytes)
    {
        const QString target = WriteTarget(fileName);
        const QString temp = TempName(target);
        const QByteArray targetPath = QFile::encodeName(target);
        const QByteArray tempPath = QFile::encodeName(temp);
        auto fail = [&](int err) {
            KX_THROW(EFileError, u"Soubor „%1“ nelze uložit: %2"_s.arg(Shown(fileName), ErrnoText(err)));
        };

        RemoveStaleTemp(target);
        const int fd = ::open(tempPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            fail(errno);
        auto lock = std::make_unique<Lock>(fd);
        // Locked from the start, so that nobody takes it for a leftover while it is written.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            fail(errno);
        auto removeTemp = qScopeGuard([&] { ::unlink(tempPath.constData()); });

        struct stat old{};
        if (::stat(targetPath.constData(), &old) == 0)
            ::fchmod(fd, old.st_mode & 07777);
        const char* p = bytes.data();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail(errno);
            }
            p += n;
            left -= n;
        }
        if (::fsync(fd) != 0)
            fail(errno);
        if (::rename(tempPath.constData(), targetPath.constData()) != 0)
            fail(errno);
        removeTemp.dismiss();
        SyncFolderOf(target);
        return lock;
    }

    int fd;
};

DocumentFile::DocumentFile() : fData(std::make_unique<tDataFile>()) {}

DocumentFile::~DocumentFile() = default;

bool DocumentFile::Locked() const
{
    return fLock != nullptr;
}

OpenResult DocumentFile::Open(const QString& fileName, const OpenOptions& options)
{
    fFileName = fileName;
    fOptions = options;
    fLock.reset();
    fReadOnlyReason.clear();
    fDamage.clear();
    fLockedElsewhere = false;
    fNewerVersion = false;

    OpenResult result;
    QString reason;
    if (QFileInfo(fileName).isFile()) {
        fLock = Lock::Take(fileName, reason);
        if (!fLock) {
            fLockedElsewhere = true;
            fReadOnlyReason = reason + u" Otevírám jej jen pro čtení."_s;
        } else {
            RemoveStaleTemp(WriteTarget(fileName));
        }
    }

    // The twin of a document open elsewhere is that window's auto-save, not ours to restore.
    if (!fLockedElsewhere && QFileInfo::exists(AutoSaveFileName(fileName)) && options.askRestore
        && options.askRestore()) {
        RestoreFromTwin();
        result.restored = true;
    }

    const bool exists = QFileInfo(fileName).isFile();
    result.isNew = !exists;
    ReadFile(exists ? fileName : options.newFileSource, exists);

    fStoredVersion = fData->ReadInteger(Desktop(), klic::Verze.Name(), 0);
    result.storedVersion = fStoredVersion;
    if (fStoredVersion > cDocumentVersion) {
        fNewerVersion = true;
        fData->ReadOnly = true;
        fReadOnlyReason = u"Soubor „%1“ je uložen novější verzí programu (verze souboru %2, tento program zná "
                          u"verzi %3). Otevírám jej jen pro čtení a nebude uložen."_s
                              .arg(Shown(fileName))
                              .arg(fStoredVersion)
                              .arg(cDocumentVersion);
    } else if (exists && fLock && !QFileInfo(fileName).isWritable()) {
        fReadOnlyReason = u"Soubor „%1“ je jen pro čtení. Otevírám jej jen pro čtení."_s.arg(Shown(fileName));
    }

    result.locked = fLock != nullptr;
    result.readOnly = ReadOnly();
    result.readOnlyReason = fReadOnlyReason;
    return result;
}

void DocumentFile::ReadFile(const QString& source, bool check)
{
    if (source.isEmpty()) {
        fData = std::make_unique<tDataFile>();
        return;
    }
    if (!check) {
        fData = tDataFile::CreateFromFile(source);
        return;
    }
    // The document's own file is judged as the headless document judges it; what the lists
    // find follows when they read (NoteDamage).
    bool read = false;
    const QByteArray bytes = FileBytes(source, read);
    if (!read)
        KX_THROW(EFileError, u"Soubor „%1“ nelze přečíst."_s.arg(Shown(source)));
    fData = tDataFile::CreateFromBytes(bytes);
    tDokument::ZkontrolujSoubor(source, bytes, *fData);
    if (!fData->SectionExists(Desktop()) && !fData->SectionExists(Objekt()))
        ModelContext(*fData).Poskozeno(u"Dokument nemá záhlaví: chybí sekce „%1“ i „%2“."_s.arg(Desktop(), Objekt()));
}

void DocumentFile::NoteDamage()
{
    const QStringList& found = ModelContext(*fData).Poskozeni;
    if (found.isEmpty() || !fDamage.isEmpty())
        return;
    fDamage = u"Soubor „%1“ je poškozený:\n%2\n\nOtevírám jej jen pro čtení; uložit jej lze jen pod jménem, které "
              u"zvolíte příkazem „Uložit jako“."_s.arg(Shown(fFileName), found.join(u'\n'));
    fReadOnlyReason = fReadOnlyReason.isEmpty() ? fDamage : fReadOnlyReason + u"\n\n"_s + fDamage;
}

void DocumentFile::RestoreFromTwin()
{
    const QString twin = AutoSaveFileName(fFileName);
    if (QFileInfo(fFileName).isFile()) {
        // The document goes only once its history copy is there and reads back as the document.
        const QFileInfo info(fFileName);
        const QString folder = fOptions.historyDir.isEmpty()
                                   ? info.dir().filePath(QString::fromUtf16(HistoryFolderName))
                                   : fOptions.historyDir;
        bool ok = BackupFile(fFileName, false, {}, fOptions.historyDir);
        int n = 1;
        while (QFileInfo::exists(HistoryCopyName(folder, info.fileName(), n)))
            ++n;
        bool readFile = false, readCopy = false;
        ok = ok && n > 1
          && FileBytes(fFileName, readFile) == FileBytes(HistoryCopyName(folder, info.fileName(), n - 1), readCopy)
          && readFile && readCopy;
        if (!ok)
            KX_THROW(EFileError, u"Historickou kopii souboru „%1“ nelze vytvořit, soubor nebyl obnoven z automatického "
                                 u"uložení."_s.arg(Shown(fFileName)));
    }

    // Lock the twin's inode before it takes the document's name, then let the old one go.
    QString reason;
    auto lock = Lock::Take(twin, reason);
    if (!lock)
        KX_THROW(EFileError, reason);
    if (::rename(QFile::encodeName(twin).constData(), QFile::encodeName(WriteTarget(fFileName)).constData()) != 0)
        KX_THROW(EFileError, u"Soubor „%1“ nelze obnovit z automatického uložení: %2"_s.arg(Shown(fFileName),
                                                                                            ErrnoText(errno)));
    SyncFolderOf(fFileName);
    fLock = std::move(lock);
    BackupFile(fFileName, false, {}, fOptions.historyDir);
}

void DocumentFile::Read(IDocumentReader& reader)
{
    auto judged = qScopeGuard([this] { NoteDamage(); });
    if (fStoredVersion >= cDocumentVersion) {
        reader.ReadDesktop();
        reader.ReadObjekt();
        reader.ReadLists();
        return;
    }

    reader.Hint(u"Převádím na novou verzi souboru..."_s);
    tModelContext& context = ModelContext(*fData);
    context.PrevodVerze = true;
    auto clear = qScopeGuard([&] { context.PrevodVerze = false; });
    int typ = fData->ReadInteger(Objekt(), klic::TypObjektu.Name(), 0);
    if (typ > 1) {
        // A family house was a kind of object; it is a kind of building now.
        reader.ReadObjekt();
        reader.SetFirstBuildingType(2);
        typ = 0;
    }
    fData->WriteInteger(Objekt(), klic::TypVypoctu.Name(), typ);
    reader.ReadObjekt();
    reader.ReadLists();
    PrevedVerzi(reader, fStoredVersion, cDocumentVersion);
    clear.dismiss();
    context.PrevodVerze = false;
    fData->WriteInteger(Desktop(), klic::Verze.Name(), cDocumentVersion);
    reader.ReadDesktop();
}

void DocumentFile::PrevedVerzi(IDocumentReader& reader, int oldVersion, int newVersion)
{
    fInConvert = true;
    auto done = qScopeGuard([&] { fInConvert = false; });
    if (oldVersion <= 2) {
        fData->RenameExNames();
        fData->RenameAllNames(u"PopisObjektu"_s, u"PopisStavby"_s);
        fData->RenameAllNames(u"VyhodnoceniObjektu"_s, u"VyhodnoceniStavby"_s);
        fData->RenameAllNames(u"PopisBudovy"_s, u"PopisStavebnihoObjektu"_s);
        fData->RenameAllNames(u"VyhodnoceniBudovy"_s, u"VyhodnoceniStavebnihoObjektu"_s);
        reader.ReadInfoStavba();
    }
    // Documents older than the building objects kept the building data in "\Objekt\".
    reader.ReadCommonBuilding();
    for (int v = oldVersion; v < newVersion; ++v)
        reader.ConvertLists(v, v + 1);
    if (oldVersion < 4)
        for (const auto& [name, height] : reader.TopEditorHeights())
            fData->WriteInteger(Desktop(), name, height);
    reader.ReadSections(false);
}

DocumentFile::SaveAction DocumentFile::Decide(bool automatic) const
{
    if (automatic)
        return SaveAction::WriteTwin;
    if (!QFileInfo::exists(fFileName) && fFileName != fOptions.defaultFileName)
        return SaveAction::SaveAs;
    return SaveAction::WriteFile;
}

DocumentFile::SaveOutcome DocumentFile::SaveToFile(const QString& fileName, bool automatic, bool chosenName)
{
    if (IsProtocolName(fileName))
        return SaveOutcome::Skipped;
    if (automatic) {
        // A read-only window must not write the twin: under that name it is another window's.
        if (ReadOnly())
            return SaveOutcome::Skipped;
        try {
            WriteTwin(fileName);
            return SaveOutcome::TwinWritten;
        } catch (const std::exception&) {
            return SaveOutcome::Skipped;
        }
    }
    // A damaged document goes over its own file only by the user's Save As (its lock is ours).
    const bool damageOnly = !fDamage.isEmpty() && fReadOnlyReason == fDamage;
    if (fNewerVersion || (ReadOnly() && SamePath(fileName, fFileName) && !(chosenName && damageOnly)))
        KX_THROW(EFileError, fReadOnlyReason);
    return WriteFile(fileName);
}

void DocumentFile::WriteTwin(const QString& fileName)
{
    fData->SaveToFile(AutoSaveFileName(fileName));
}

DocumentFile::SaveOutcome DocumentFile::WriteFile(const QString& fileName)
{
    const bool same = SamePath(fileName, fFileName);
    const QByteArray bytes = fData->SaveToBytes();

    // Another file taken over by Save As is locked first, so that a window that has it open keeps it.
    std::unique_ptr<Lock> targetLock;
    const bool exists = QFileInfo(fileName).isFile();
    if (!same && exists) {
        QString reason;
        targetLock = Lock::Take(fileName, reason);
        if (!targetLock)
            KX_THROW(EFileError, u"Dokument nelze uložit: %1"_s.arg(reason));
    }

    if (exists) {
        bool read = false;
        if (same && FileBytes(fileName, read) == bytes && read) {
            RemoveFile(AutoSaveFileName(fileName));
            return SaveOutcome::Unchanged;
        }
        if (!BackupFile(fileName, false, {}, fOptions.historyDir))
            KX_THROW(EFileError, u"Historickou kopii souboru „%1“ nelze vytvořit, soubor nebyl uložen."_s.arg(
                                     Shown(fileName)));
    }
    auto lock = Lock::WriteReplacing(fileName, bytes);
    if (fData->LogEnabled()) {
        // The log is a developer's aid; the document is saved whatever happens to it.
        try {
            fData->WriteLogFile(fileName);
        } catch (const Exception&) {
        }
    }

    // A twin older than this save must never be offered back over it.
    RemoveFile(AutoSaveFileName(fileName));
    if (!same && !fLockedElsewhere)
        RemoveFile(AutoSaveFileName(fFileName));
    fLock = std::move(lock);
    fFileName = fileName;
    fLockedElsewhere = false;
    fReadOnlyReason.clear();
    fDamage.clear();
    return SaveOutcome::FileWritten;
}

void DocumentFile::Close()
{
    if (!fLockedElsewhere && !fFileName.isEmpty())
        RemoveFile(AutoSaveFileName(fFileName));
    fLock.reset();
}

} // namespace kx
