/*
 * Keeps what the last syncs agreed on as one JSON object: the tokens by list and, for each task,
 * its place and ETag on the server, the agreed copy and a fingerprint. load() and save() mirror
 * each other, so a field added to one must be added to the other.
 */
#include "sync/syncstate.h"

#include "app/pathhelper.h"
#include "sync/jsonfile.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The agreed copies of a hundred thousand tasks stay far below it.
const qint64 maxFileBytes = 512 * 1024 * 1024;

} // namespace

bool SyncState::load(const QString& path)
{
    *this = SyncState();
    const std::optional<QJsonObject> file = JsonFile::read(path, maxFileBytes);
    // The state was emptied above, so a failed read leaves nothing of what it held before.
    if (!file)
        return false;
    const QJsonObject& root = *file;
    SyncState read;
    // A missing key reads as empty, not as an error: a file with neither tokens nor tasks gives an
    // empty state and true.
    const QJsonObject tokens = root.value(QStringLiteral("tokens")).toObject();
    for (auto it = tokens.constBegin(); it != tokens.constEnd(); ++it)
        read.m_tokens.insert(it.key(), it.value().toString());
    for (const QJsonValue& value : root.value(QStringLiteral("tasks")).toArray()) {
        const QJsonObject object = value.toObject();
        const TodoTask::Id id(object.value(QStringLiteral("id")).toString());
        Entry entry;
        entry.list = QUrl(object.value(QStringLiteral("list")).toString());
        entry.href = QUrl(object.value(QStringLiteral("href")).toString());
        entry.etag = object.value(QStringLiteral("etag")).toString().toUtf8();
        entry.agreed = object.value(QStringLiteral("agreed")).toString().toUtf8();
        // Raw bytes, so hex in the file: the bytes 0x0a 0xff are stored as "0aff".
        entry.fingerprint = QByteArray::fromHex(object.value(QStringLiteral("fingerprint")).toString().toLatin1());
        // Drops this entry alone. An empty ETag or agreed copy does not drop it.
        if (id.isNull() || !entry.list.isValid() || !entry.href.isValid())
            continue;
        read.m_tasks.insert(id, entry);
    }
    *this = read;
    return true;
}

// The runner calls this on a worker thread, on a copy of its state, so it must use nothing but the
// members and the path.
bool SyncState::save(const QString& path) const
{
    QJsonObject tokens;
    for (auto it = m_tokens.constBegin(); it != m_tokens.constEnd(); ++it)
        tokens.insert(it.key(), it.value());
    QJsonArray tasks;
    for (auto it = m_tasks.constBegin(); it != m_tasks.constEnd(); ++it) {
        const Entry& entry = it.value();
        tasks.append(QJsonObject{{QStringLiteral("id"), it.key().toString(QUuid::WithoutBraces)},
                                 {QStringLiteral("list"), entry.list.toString()},
                                 {QStringLiteral("href"), entry.href.toString()},
                                 {QStringLiteral("etag"), QString::fromUtf8(entry.etag)},
                                 {QStringLiteral("agreed"), QString::fromUtf8(entry.agreed)},
                                 {QStringLiteral("fingerprint"), QString::fromLatin1(entry.fingerprint.toHex())}});
    }
    const QJsonObject root{{QStringLiteral("tokens"), tokens}, {QStringLiteral("tasks"), tasks}};
    return JsonFile::write(path, root);
}

QString SyncState::defaultPath()
{
    return PathHelper::syncStateFile();
}
