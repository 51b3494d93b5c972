#include "csafefileupdate.h"

#include "app/loghelper.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int maxNewFileNumber = 1001;
// As many links as the system itself follows in one path.
const int maxLinkHops = 40;

bool exists(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// fsync of a file or a folder by path; retried when a signal interrupts it.
bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    ::close(fd);
    return result == 0;
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// A rename over a link would replace the link and leave the file it points at stale.
QString followLinks(const QString& path)
{
    QString at = path;
    for (int hop = 0; hop < maxLinkHops && QFileInfo(at).isSymLink(); ++hop)
        at = QFileInfo(at).symLinkTarget();
    return at;
}

} // namespace

CSafeFileUpdate::CSafeFileUpdate(const QString& target)
    : m_target(followLinks(target))
    , m_newFile(m_target + QStringLiteral(".new"))
{
    int number = 0;
    while (exists(m_newFile)) {
        m_newFile = m_target + QStringLiteral(".new_") + QString::number(number);
        if (++number > maxNewFileNumber) {
            LOG_ERR(QStringLiteral("Eh-h... Houston, we have a problem!"));
            break;
        }
    }
}

QString CSafeFileUpdate::backupOf(const QString& target)
{
    return followLinks(target) + QStringLiteral(".bak");
}

bool CSafeFileUpdate::replaceBackup(const QString& target)
{
    const QString file = followLinks(target);
    const QString backup = backupOf(target);
    if (!exists(backup))
        return true;
    // A link under a new name swapped over the backup: there is a backup at every instant.
    const QString fresh = backup + QStringLiteral(".new");
    QFile::remove(fresh);
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(fresh).constData()) != 0
        && !(QFile::copy(file, fresh) && syncPath(fresh, 0)))
        return false;
    if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(backup).constData()) != 0) {
        QFile::remove(fresh);
        return false;
    }
    syncPath(folderOf(backup), O_DIRECTORY);
    return true;
}

bool CSafeFileUpdate::syncFolderOf(const QString& path)
{
    return syncPath(folderOf(path), O_DIRECTORY);
}

bool CSafeFileUpdate::openNew(QFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool CSafeFileUpdate::finishWrite(QFileDevice& file)
{
    if (!file.isOpen())
        return false;
    bool ok = file.error() == QFileDevice::NoError;
    ok = file.flush() && ok;
    ok = file.error() == QFileDevice::NoError && ok;
    file.close();
    return file.error() == QFileDevice::NoError && ok;
}

bool CSafeFileUpdate::update()
{
    if (!exists(m_newFile))
        return false;
    const bool replacing = exists(m_target);
    if (replacing)
        _keepTargetMode();
    if (!syncPath(m_newFile, 0))
        return false;

    // The new file is complete and synced: changes are never lost for want of a backup.
    const QString backup = m_target + QStringLiteral(".bak");
    const bool backedUp = !replacing || _makeBackup(backup);

    // rename() replaces the target in one step: there is no instant without it.
    if (::rename(QFile::encodeName(m_newFile).constData(), QFile::encodeName(m_target).constData()) != 0)
        return false;
    if (!backedUp)
        LOG_WARN(QStringLiteral("Replaced ") + m_target + QStringLiteral(" without a backup: ") + backup
                 + QStringLiteral(" could not be made"));
    if (!syncPath(folderOf(m_target), O_DIRECTORY))
        LOG_WARN(QStringLiteral("Failed to sync the folder of ") + m_target);
    return true;
}

void CSafeFileUpdate::_keepTargetMode() const
{
    // A user who opened the file up, or closed it further, keeps that choice; failing, it stays private.
    struct stat status;
    if (::stat(QFile::encodeName(m_target).constData(), &status) == 0)
        ::chmod(QFile::encodeName(m_newFile).constData(), status.st_mode & 07777);
}

bool CSafeFileUpdate::_makeBackup(const QString& backup) const
{
    if (exists(backup) && !QFile::remove(backup))
        return false;
    // A hard link keeps the target in place while the backup appears; a copy where links fail.
    if (::link(QFile::encodeName(m_target).constData(), QFile::encodeName(backup).constData()) == 0)
        return true;
    return QFile::copy(m_target, backup) && syncPath(backup, 0);
}
