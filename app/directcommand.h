#pragma once

#include "app/commandreply.h"
#include "app/commandrequest.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

// A command carried out on the database file while no program runs: the caller holds the
// instance lock. The storage loads the file, the command runs on it, and a change is written the
// way the program writes it; a command that fails, or a database that cannot be read, is left as it was.
class DirectCommand
{
    Q_DECLARE_TR_FUNCTIONS(DirectCommand)

public:
    explicit DirectCommand(const QString& databaseFile);

    // passwordFromInput: for a sync when no secret service answers.
    CommandReply run(const CommandRequest& request, bool quickAdd,
                     const std::function<QString()>& passwordFromInput = {}) const;

private:
    QString m_databaseFile;
};
