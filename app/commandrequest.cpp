/*
 * Turns a command into a JSON message and back, and holds the rules its fields must meet.
 * toMessage() writes the fields the action uses; fromMessage() reads them, writes them again to
 * compare, and lets problem() judge the contents. The command line parser and the executor use
 * problem() too, so the same limits hold at both ends.
 */
#include "commandrequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// Indexed by Action, so the order must be that of the enum: "done" is at 2, as Done is. A new
// action needs its name here and a higher actionCount, or fromMessage() will not find it.
const char* const actionNames[] = {"add", "list", "done", "sync", "account-add"};
const int actionCount = 5;

} // namespace

// Fields that do not belong to the action are left out even when they are set. fromMessage()
// relies on that to notice surplus ones.
QByteArray CommandRequest::toMessage() const
{
    QJsonObject object{{QStringLiteral("command"), QLatin1String(actionNames[m_action])}};
    if (m_action == Add) {
        object.insert(QStringLiteral("text"), m_text);
        object.insert(QStringLiteral("due"), m_due);
    }
    if (m_action == Add || m_action == List)
        object.insert(QStringLiteral("group"), m_group);
    if (m_action == List) {
        object.insert(QStringLiteral("today"), m_today);
        object.insert(QStringLiteral("json"), m_json);
    }
    if (m_action == Done)
        object.insert(QStringLiteral("id"), m_id);
    if (m_action == AddAccount) {
        object.insert(QStringLiteral("server"), m_server);
        object.insert(QStringLiteral("user"), m_user);
        object.insert(QStringLiteral("password"), m_password);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<CommandRequest> CommandRequest::fromMessage(const QByteArray& message)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    CommandRequest request;
    const QString command = object.value(QStringLiteral("command")).toString();
    int action = 0;
    // An unknown or absent command runs the search up to 5, which is refused before it is cast to
    // an Action.
    while (action < actionCount && command != QLatin1String(actionNames[action]))
        ++action;
    if (action == actionCount)
        return std::nullopt;
    request.m_action = Action(action);

    // Every field the action has, of its type; no other field.
    const auto text = [&](const QString& key, QString& field) {
        // toString() gives an empty string for an absent key as well as for a number, so
        // isString() is what tells these from a text that is really empty.
        const QJsonValue value = object.value(key);
        field = value.toString();
        return value.isString();
    };
    const auto flag = [&](const QString& key, bool& field) {
        const QJsonValue value = object.value(key);
        field = value.toBool();
        return value.isBool();
    };
    bool ok = true;
    if (request.m_action == Add)
        ok = text(QStringLiteral("text"), request.m_text) && text(QStringLiteral("due"), request.m_due);
    if (request.m_action == Add || request.m_action == List)
        ok = ok && text(QStringLiteral("group"), request.m_group);
    if (request.m_action == List)
        ok = ok && flag(QStringLiteral("today"), request.m_today) && flag(QStringLiteral("json"), request.m_json);
    if (request.m_action == Done)
        ok = ok && text(QStringLiteral("id"), request.m_id);
    if (request.m_action == AddAccount)
        ok = ok && text(QStringLiteral("server"), request.m_server) && text(QStringLiteral("user"), request.m_user)
            && text(QStringLiteral("password"), request.m_password);
    // Writing the request again and comparing finds keys the action does not have, such as "due"
    // in a "done" message. QJsonObject keeps its keys sorted, so the order they were sent in makes
    // no difference.
    if (!ok || request.toMessage() != QJsonDocument(object).toJson(QJsonDocument::Compact)
        || !request.problem().isEmpty())
        return std::nullopt;
    return request;
}

// Replaces one for one, so the length stays the same: a carriage return and line feed between two
// words become two blanks.
QString CommandRequest::oneLine(QString text)
{
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text;
}

// The first rule broken gives the message. Length limits are tested for each action, as unused
// fields are normally empty and pass.
QString CommandRequest::problem() const
{
    if (m_action == Add && m_text.trimmed().isEmpty())
        return tr("The task's text is empty.");
    // A text of 32767 UTF-16 units passes, one of 32768 does not.
    if (m_text.size() > ms_maxTextLength)
        return tr("The task's text is %1 characters long; a task's name takes at most %2.")
            .arg(m_text.size())
            .arg(ms_maxTextLength);
    if (m_group.size() > ms_maxTextLength)
        return tr("The group's name is too long.");
    if (m_due.size() > ms_maxDueLength)
        return tr("The due date is too long.");
    if (m_action == Done && m_id.isEmpty())
        return tr("The task's id is empty.");
    if (m_id.size() > ms_maxIdLength)
        return tr("\"%1\" is not a task's id.").arg(m_id.left(ms_maxIdLength));
    if (m_action == AddAccount) {
        const QUrl server(m_server, QUrl::StrictMode);
        if (!server.isValid() || server.host().isEmpty()
            || (server.scheme() != QLatin1String("https") && server.scheme() != QLatin1String("http")))
            return tr("\"%1\" is not a server address (https://...).").arg(m_server.left(ms_maxDueLength));
        if (m_user.isEmpty())
            return tr("The user name is empty.");
    }
    // An empty password passes; the command line tool refuses it before sending.
    if (m_server.size() > ms_maxTextLength || m_user.size() > ms_maxTextLength || m_password.size() > ms_maxTextLength)
        return tr("The account's address, user name or password is too long.");
    return QString();
}
