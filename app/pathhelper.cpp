/*
 * Builds the paths of the user's data files, creates their folder on demand and copies data in
 * from another folder. The getters for single files go through userDataFile(), which has getPath()
 * create the folder, so merely asking for a path can write to disk. Folder paths from getPath()
 * end in a slash, which lets a file name be appended directly and tells makePath() that the last
 * part is a folder.
 */
#include "pathhelper.h"

#include "app/producthelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString PathHelper::getPath(EPath kind, bool create)
{
    QString path;
    if (kind == UserData)
        path = QDir::homePath() + QStringLiteral("/.") + ProductHelper::productName() + QStringLiteral("/User Data/");

    // A kind without a folder keeps the path empty: nothing is created, and the caller gets the
    // empty string.
    if (!path.isEmpty()) {
        path = QDir::fromNativeSeparators(path);
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        if (create)
            makePath(path);
    }
    return path;
}

bool PathHelper::makePath(const QString& path)
{
    // The trailing slash decides: "/a/b/" stands for the folder /a/b, while "/a/b" is taken as a
    // file and yields /a.
    const QString folder = QDir::cleanPath(path.endsWith(QLatin1Char('/')) ? path : QFileInfo(path).absolutePath());
    QStringList missing;
    // Climbs to the nearest existing ancestor, parents placed first: if only /a exists, /a/b/c
    // gives /a/b, then /a/b/c. The root is its own parent, which ends the climb there.
    for (QString at = folder; !QFileInfo::exists(at) && at != QFileInfo(at).absolutePath();
         at = QFileInfo(at).absolutePath())
        missing.prepend(at);
    // Every folder made here is the user's alone: together they hold all of the user's tasks.
    for (const QString& each : missing)
        QDir().mkdir(each, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Judges the result rather than each mkdir, so a folder that another process made meanwhile
    // counts as success.
    return QFileInfo(folder).isDir();
}

QString PathHelper::userDataFile(const QString& name)
{
    return getPath(UserData, true) + name;
}

QString PathHelper::databaseFile()
{
    return userDataFile(QStringLiteral("database.xml"));
}

QString PathHelper::syncAccountFile()
{
    return userDataFile(QStringLiteral("sync-account.json"));
}

QString PathHelper::syncStateFile()
{
    return userDataFile(QStringLiteral("sync-state.json"));
}

QString PathHelper::settingsFile()
{
    return userDataFile(QStringLiteral("settings.ini"));
}

QString PathHelper::logFile()
{
    return userDataFile(QStringLiteral("log.txt"));
}

QString PathHelper::metricsFile()
{
    return userDataFile(QStringLiteral("metrics.xml"));
}

QString PathHelper::trashFile()
{
    return userDataFile(QStringLiteral("trash.xml"));
}

QString PathHelper::archiveFile()
{
    return userDataFile(QStringLiteral("archived.xml"));
}

QString PathHelper::executablePath()
{
    return QCoreApplication::applicationFilePath();
}

bool PathHelper::isDataFolderValid(const QString& folderPath)
{
    return QFileInfo(QDir(folderPath).filePath(QStringLiteral("database.xml"))).isFile();
}

bool PathHelper::importData(const QString& fromFolder, const QString& toFolder)
{
    // Without the slash makePath() would create only the parent of the target.
    const QString target = toFolder.endsWith(QLatin1Char('/')) ? toFolder : toFolder + QLatin1Char('/');
    if (!makePath(target))
        return false;

    const QDir from(fromFolder);
    const QDir to(target);
    for (const QString& name : {QStringLiteral("database.xml"), QStringLiteral("settings.ini")}) {
        const QString source = from.filePath(name);
        const QString destination = to.filePath(name);
        // A file already in the target is kept, and one absent from the source is skipped.
        if (QFileInfo::exists(source) && !QFileInfo::exists(destination))
            QFile::copy(source, destination);
    }
    return true;
}
