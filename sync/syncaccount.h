#pragma once

#include "store/focusgroup.h"

#include <QList>
#include <QString>
#include <QUrl>

// The CalDAV account the tasks sync with, and which group syncs with which task list. The password
// is never part of it: it lives in the desktop's secret service (PasswordStore).
class SyncAccount
{
public:
    struct Link
    {
        FocusGroup::Id group;
        // The task list (calendar collection) on the server.
        QUrl list;
        // The list's name on the server, as discovery or creation gave it.
        QString displayName;

        bool operator==(const Link& other) const
        {
            return group == other.group && list == other.list && displayName == other.displayName;
        }
    };

    static constexpr int ms_defaultIntervalMinutes = 5;

    // Whether an account was set up: a server and a user.
    bool isSet() const { return m_server.isValid() && !m_user.isEmpty(); }
    // The link of a group; null when the group does not sync.
    const Link* linkOf(const FocusGroup::Id& group) const;
    const Link* linkOfList(const QUrl& list) const;

    // Reads the account file; false (and an unset account) when it is missing or unreadable.
    bool load(const QString& path);
    // Writes it the way the database is written (complete under its name at any instant, 0600).
    bool save(const QString& path) const;
    // Where the account of this user's data folder is kept.
    static QString defaultPath();

    bool operator==(const SyncAccount& other) const;
    bool operator!=(const SyncAccount& other) const { return !(*this == other); }

    // The address the user gave (discovery starts there).
    QUrl m_server;
    QString m_user;
    // The calendar home discovery found (where new lists are made).
    QUrl m_home;
    // In the group panel's order when set up; the Inbox first when it syncs.
    QList<Link> m_links;
    // Minutes between syncs while the program runs.
    int m_intervalMinutes = ms_defaultIntervalMinutes;
};
