#pragma once

#include <QString>
#include <QUuid>

// New random identifiers from the system's UUID generator.
class Unique
{
public:
    Unique() = delete;

    static QUuid generate();
    // The 36-character lower-case form without braces; empty for the null UUID.
    static QString toString(const QUuid& uuid);
};
