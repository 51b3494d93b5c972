/*
 * Describes the status request: a GET, the inherited method, so the revision travels in the query,
 * as in /0/tasks/status/?revision=7 for 7.
 */
#include "statusreq.h"

namespace taskapi {

StatusReq::StatusReq(int revision)
    : m_revision(revision)
{
}

int StatusReq::taskType() const
{
    return TaskStatus;
}

QUrl StatusReq::url() const
{
    return urlForPath(QStringLiteral("/0/tasks/status/"));
}

QHash<QString, QVariant> StatusReq::payload() const
{
    QHash<QString, QVariant> fields;
    fields.insert(QStringLiteral("revision"), m_revision);
    return fields;
}

} // namespace taskapi
