#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace net {

// A WebDAV multistatus answer (RFC 4918, 207) as far as a CalDAV client reads it: for each
// resource its href and the properties the server found, with the texts and hrefs inside them.
// Malformed XML, too deep nesting or too many resources give no resources at all.
class DavMultistatus
{
public:
    struct Property
    {
        QString nameSpace;
        QString name;
        // The text directly inside (a display name, an ETag, calendar data).
        QString text;
        // Every href inside, in order (a principal, a home set).
        QStringList hrefs;
        // The elements inside other than hrefs, as "namespace name" (resource types), and the
        // "name" attributes of CalDAV "comp" elements (supported components).
        QStringList children;
        QStringList components;
    };

    struct Resource
    {
        QString href;
        // The status of the response itself, when it has one (a deleted resource in a sync report).
        int status = 0;
        QList<Property> properties;

        const Property* property(const QString& nameSpace, const QString& name) const;
    };

    static const int maxResources = 200000;

    bool parse(const QByteArray& xml);
    const QList<Resource>& resources() const { return m_resources; }
    // The sync token of a sync-collection report (RFC 6578).
    const QString& syncToken() const { return m_syncToken; }

    static const QString ms_dav;
    static const QString ms_calDav;

private:
    QList<Resource> m_resources;
    QString m_syncToken;
};

// The number in an HTTP status line ("HTTP/1.1 404 Not Found"); 0 when there is none.
int davStatusCode(const QString& statusLine);

} // namespace net
