#pragma once

#include "app/commandrequest.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QString>

// What the program was started to do, read from its raw arguments (whose bytes must be UTF-8).
class CommandArguments
{
    Q_DECLARE_TR_FUNCTIONS(CommandArguments)

public:
    enum Kind
    {
        // The program itself: no command, or only options for its windows.
        Program,
        Show,
        QuickAdd,
        Help,
        Version,
        Task,
        UsageError,
    };

    // Decided from the first argument alone, before any application object exists.
    static bool needsDisplay(int argc, char** argv);
    static CommandArguments parse(const QByteArrayList& arguments);
    static QString helpText();
    static QString versionText();

    Kind m_kind = Program;
    CommandRequest m_request;
    // For a usage error: what is wrong.
    QString m_problem;

private:
    static CommandArguments _parseAccount(const QStringList& words, CommandArguments& result);
};
