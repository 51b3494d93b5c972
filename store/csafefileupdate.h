#pragma once

#include <QString>

class QFileDevice;

// Replaces a file so that a complete version always stands under its name: the caller writes the
// new content to newFile(), finishWrite() checks and closes it, and update() swaps it in, keeping
// the previous version as the target followed by ".bak".
class CSafeFileUpdate
{
public:
    // Chooses a temporary name that no file has yet; creates nothing.
    explicit CSafeFileUpdate(const QString& target);

    const QString& target() const { return m_target; }
    const QString& newFile() const { return m_newFile; }

    // Flushes and closes a file written on newFile(). False when the file is not open or any
    // write, the flush or the close failed: such a file must never be swapped in.
    static bool finishWrite(QFileDevice& file);

    // Syncs the temporary file, makes the backup, renames the temporary file over the target in
    // one step and syncs the folder. True when the new content stands under the target's name.
    bool update();

private:
    bool _makeBackup(const QString& backup) const;

    QString m_target;
    QString m_newFile;
};
