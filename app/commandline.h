#pragma once

#include <QStringList>

// Classifies installer arguments: 1 for "--install", 2 for "--uninstall", 0 otherwise.
class CommandLine
{
public:
    CommandLine() = delete;

    static int init(const QStringList& arguments);
};
