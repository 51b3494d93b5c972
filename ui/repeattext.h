#pragma once

#include <QCoreApplication>
#include <QString>

// A repeat rule in the interface's words ("Every 2 weeks on Mon, Thu").
class RepeatText
{
    Q_DECLARE_TR_FUNCTIONS(RepeatText)

public:
    // Empty rule: "Does not repeat".
    static QString describe(const QString& rule, bool fromCompletion);
};
