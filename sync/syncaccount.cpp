/*
 * Keeps the sync account as a JSON file and finds links by group or by list. load() builds a
 * separate account, drops links it cannot use and takes the rest over only when a server and a
 * user are there. save() writes the same keys that load() reads, so a change to one needs the same
 * change in the other.
 */
#include "sync/syncaccount.h"

#include "app/pathhelper.h"
#include "sync/jsonfile.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Far above any real account file: a larger one is not read at all.
const qint64 maxFileBytes = 4 * 1024 * 1024;

} // namespace

const SyncAccount::Link* SyncAccount::linkOf(const FocusGroup::Id& group) const
{
    // The pointer goes into m_links and holds only until that list changes or the account is
    // assigned.
    for (const Link& link : m_links)
        if (link.group == group)
            return &link;
    return nullptr;
}

const SyncAccount::Link* SyncAccount::linkOfList(const QUrl& list) const
{
    // Addresses are compared exactly as they stand: "/cal/work" and "/cal/work/" are two different
    // lists here.
    for (const Link& link : m_links)
        if (link.list == list)
            return &link;
    return nullptr;
}

bool SyncAccount::load(const QString& path)
{
    *this = SyncAccount();
    const std::optional<QJsonObject> file = JsonFile::read(path, maxFileBytes);
    if (!file)
        return false;
    const QJsonObject& root = *file;
    SyncAccount read;
    read.m_server = QUrl(root.value(QStringLiteral("server")).toString());
    read.m_user = root.value(QStringLiteral("user")).toString();
    read.m_home = QUrl(root.value(QStringLiteral("home")).toString());
    // A missing value or one that is not a number gives the default. So does anything below 1: a
    // stored 0 or -3 becomes 5.
    read.m_intervalMinutes = root.value(QStringLiteral("interval_minutes")).toInt(ms_defaultIntervalMinutes);
    if (read.m_intervalMinutes < 1)
        read.m_intervalMinutes = ms_defaultIntervalMinutes;
    for (const QJsonValue& value : root.value(QStringLiteral("links")).toArray()) {
        const QJsonObject object = value.toObject();
        Link link;
        link.group = FocusGroup::Id(object.value(QStringLiteral("group")).toString());
        link.list = QUrl(object.value(QStringLiteral("list")).toString());
        link.displayName = object.value(QStringLiteral("name")).toString();
        // A group or list twice would sync one list with two groups.
        if (link.group.isNull() || !link.list.isValid() || read.linkOf(link.group) || read.linkOfList(link.list))
            continue;
        // The checks look at the links read so far, so of two entries with the same group or list
        // the first in the file wins. One bad entry costs only itself, not the whole file.
        read.m_links.append(link);
    }
    // Without a server and a user the file counts as unreadable, and this object stays in the
    // unset state given to it at the start.
    if (!read.isSet())
        return false;
    *this = read;
    return true;
}

bool SyncAccount::save(const QString& path) const
{
    // A link whose list has no address yet is written too, but load() drops it, so makeLists() has
    // to fill the addresses before saving.
    QJsonArray links;
    for (const Link& link : m_links)
        links.append(QJsonObject{{QStringLiteral("group"), link.group.toString(QUuid::WithoutBraces)},
                                 {QStringLiteral("list"), link.list.toString()},
                                 {QStringLiteral("name"), link.displayName}});
    const QJsonObject root{{QStringLiteral("server"), m_server.toString()},
                           {QStringLiteral("user"), m_user},
                           {QStringLiteral("home"), m_home.toString()},
                           {QStringLiteral("interval_minutes"), m_intervalMinutes},
                           {QStringLiteral("links"), links}};
    return JsonFile::write(path, root);
}

QString SyncAccount::defaultPath()
{
    return PathHelper::syncAccountFile();
}

bool SyncAccount::operator==(const SyncAccount& other) const
{
    return m_server == other.m_server && m_user == other.m_user && m_home == other.m_home && m_links == other.m_links
        && m_intervalMinutes == other.m_intervalMinutes;
}
