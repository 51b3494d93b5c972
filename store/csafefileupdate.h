#pragma once

#include <QString>

class QFile;
class QFileDevice;

// Replaces a file so that a complete version always stands under its name: the caller opens
// newFile() with openNew(), writes the new content, finishWrite() checks and closes it, and update()
// swaps it in, keeping the previous version as the target followed by ".bak". A target that is a
// symbolic link is written through to the file it points at; the link stays.
class CSafeFileUpdate
{
public:
    // Chooses a temporary name that no file has yet; creates nothing.
    explicit CSafeFileUpdate(const QString& target);

    // The file written, after following symbolic links.
    const QString& target() const { return m_target; }
    const QString& newFile() const { return m_newFile; }
    // Where update() keeps the previous version of a target.
    static QString backupOf(const QString& target);
    // Makes the backup the same as the target (after a write that deleted records for good, whose
    // previous version must not outlive it); true when it is.
    static bool replaceBackup(const QString& target);

    // Syncs the folder that holds the path, so that a file created or renamed there stays.
    static bool syncFolderOf(const QString& path);

    // Creates the file for writing, readable by the user only: it holds the user's private data.
    static bool openNew(QFile& file);

    // Flushes and closes a file written on newFile(). False when the file is not open or any
    // write, the flush or the close failed: such a file must never be swapped in.
    static bool finishWrite(QFileDevice& file);

    // Gives the temporary file the target's mode, syncs it, makes the backup, renames the temporary
    // file over the target in one step and syncs the folder. True when the new content stands under
    // the target's name. A backup that cannot be made costs a warning, never the new content.
    bool update();

private:
    void _keepTargetMode() const;
    bool _makeBackup(const QString& backup) const;

    QString m_target;
    QString m_newFile;
};
