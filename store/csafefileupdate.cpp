#include "csafefileupdate.h"

#include "app/loghelper.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

const int maxNewFileNumber = 1001;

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

} // namespace

CSafeFileUpdate::CSafeFileUpdate(const QString& target)
    : m_target(target)
    , m_newFile(target + QStringLiteral(".new"))
{
    int number = 0;
    while (exists(m_newFile)) {
        m_newFile = target + QStringLiteral(".new_") + QString::number(number);
        if (++number > maxNewFileNumber) {
            LOG_ERR(QStringLiteral("Eh-h... Houston, we have a problem!"));
            break;
        }
    }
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
    if (!exists(m_newFile) || !syncPath(m_newFile, 0))
        return false;

    if (exists(m_target) && !_makeBackup(m_target + QStringLiteral(".bak")))
        return false;

    // rename() replaces the target in one step: there is no instant without it.
    if (::rename(QFile::encodeName(m_newFile).constData(), QFile::encodeName(m_target).constData()) != 0)
        return false;
    if (!syncPath(folderOf(m_target), O_DIRECTORY))
        LOG_WARN(QStringLiteral("Failed to sync the folder of ") + m_target);
    return true;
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
