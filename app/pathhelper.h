#pragma once

#include <QString>

// The per-user data folder and the files in it.
class PathHelper
{
public:
    enum EPath
    {
        Application = 0,
        Documents = 1,
        Temporary = 2,
        UserData = 3,
    };

    PathHelper() = delete;

    static QString getPath(EPath kind, bool create);
    static bool makePath(const QString& path);

    static QString databaseFile();
    static QString settingsFile();
    static QString logFile();
    static QString metricsFile();
    static QString trashFile();
    static QString archiveFile();
    // The CalDAV account and its links (the password is never in it).
    static QString syncAccountFile();
    // What was last agreed with the CalDAV server, per list and per task.
    static QString syncStateFile();

    static QString executablePath();
    static bool isDataFolderValid(const QString& folderPath);
    static bool importData(const QString& fromFolder, const QString& toFolder);

private:
    static QString userDataFile(const QString& name);
};
