/*
 * Turns the XML of a multistatus answer into a flat list of resources in one forward pass. parse
 * follows the tokens with flags for the enclosing elements and hands each element inside a prop to
 * readProperty, which consumes it up to its end tag. The properties wait in a list until their
 * propstat closes, because the status that decides about them may follow them. Leaving the loop
 * early is how parse refuses an answer: the reader then stands before its end, and the last check
 * empties the results.
 */
#include "net/davmultistatus.h"

#include <QXmlStreamReader>

namespace net {

const QString DavMultistatus::ms_dav = QStringLiteral("DAV:");
const QString DavMultistatus::ms_calDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");

namespace {

// Deeper than any server nests a property is not an answer but an attack on the stack.
const int maxDepth = 64;

bool isDav(const QXmlStreamReader& reader, QLatin1String name)
{
    // Compares the resolved namespace, not the prefix, so "D:href" and "d:href" match alike when
    // both prefixes stand for "DAV:".
    return reader.namespaceUri() == DavMultistatus::ms_dav && reader.name() == name;
}

// Reads one property element whole: its own text, the hrefs and element names inside.
bool readProperty(QXmlStreamReader& reader, DavMultistatus::Property& property)
{
    property.nameSpace = reader.namespaceUri().toString();
    property.name = reader.name().toString();
    // Counts the elements open inside the property, which itself is 0. With one child the count
    // goes 0, 1, 0, and the property's own end tag takes it to -1, which ends the read.
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > maxDepth)
                return false;
            if (isDav(reader, QLatin1String("href"))) {
                // readElementText also consumes the end tag, so the loop never sees it and the
                // depth has to be taken back here.
                property.hrefs.append(reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
                --depth;
                continue;
            }
            if (reader.namespaceUri() == DavMultistatus::ms_calDav && reader.name() == QLatin1String("comp"))
                property.components.append(reader.attributes().value(QLatin1String("name")).toString().toUpper());
            property.children.append(reader.namespaceUri().toString() + QLatin1Char(' ') + reader.name().toString());
        } else if (token == QXmlStreamReader::EndElement) {
            if (--depth < 0)
                return true;
        } else if (token == QXmlStreamReader::Characters && depth == 0) {
            // Text may come in several pieces, hence the appending. It is not trimmed, unlike an
            // href.
            property.text += reader.text();
        }
    }
    return false;
}

} // namespace

const DavMultistatus::Property* DavMultistatus::Resource::property(const QString& nameSpace, const QString& name) const
{
    // The first match wins. The pointer leads into this resource's own list and is good only while
    // that list is unchanged.
    for (const Property& found : properties) {
        if (found.name == name && found.nameSpace == nameSpace)
            return &found;
    }
    return nullptr;
}

bool DavMultistatus::parse(const QByteArray& xml)
{
    m_resources.clear();
    m_syncToken.clear();
    QXmlStreamReader reader(xml);
    bool inMultistatus = false;
    // Points into m_resources. A response is appended only while this is null, so the list cannot
    // grow and move its elements under a pointer in use.
    Resource* resource = nullptr;
    bool inPropstat = false;
    bool inProp = false;
    QList<Property> found;
    QString propstatStatus;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // No server needs a document type; its entities could only make the answer grow.
        if (token == QXmlStreamReader::DTD)
            break;
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > maxDepth)
                break;
            if (!inMultistatus) {
                if (!isDav(reader, QLatin1String("multistatus")) || depth != 1)
                    break;
                inMultistatus = true;
            } else if (!resource && isDav(reader, QLatin1String("response"))) {
                // One response too many fails the whole answer; the list is not cut short.
                if (m_resources.size() >= maxResources)
                    break;
                m_resources.append(Resource());
                resource = &m_resources.last();
            } else if (!resource && isDav(reader, QLatin1String("sync-token"))) {
                m_syncToken = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                --depth;
            } else if (resource && inProp) {
                // Tested before href and status, so that a property with one of those names is
                // read as a property and not as part of the response.
                Property property;
                if (!readProperty(reader, property))
                    break;
                --depth;
                found.append(property);
            } else if (resource && isDav(reader, QLatin1String("href")) && !inPropstat) {
                resource->href = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                --depth;
            } else if (resource && isDav(reader, QLatin1String("status"))) {
                const QString line = reader.readElementText(QXmlStreamReader::SkipChildElements);
                --depth;
                if (inPropstat)
                    propstatStatus = line;
                else
                    resource->status = davStatusCode(line);
            } else if (resource && isDav(reader, QLatin1String("propstat"))) {
                inPropstat = true;
                found.clear();
                propstatStatus.clear();
            } else if (inPropstat && isDav(reader, QLatin1String("prop"))) {
                inProp = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            // readProperty has swallowed the properties whole, so this end tag is that of the
            // enclosing prop.
            if (inProp && isDav(reader, QLatin1String("prop"))) {
                inProp = false;
            } else if (inPropstat && isDav(reader, QLatin1String("propstat"))) {
                inPropstat = false;
                // Only what the server found: a 404 propstat lists what it lacks.
                const int code = davStatusCode(propstatStatus);
                // A propstat without a readable status has code 0, so its properties are dropped
                // as well.
                if (resource && code >= 200 && code < 300)
                    resource->properties += found;
                found.clear();
            } else if (resource && isDav(reader, QLatin1String("response"))) {
                resource = nullptr;
            }
        }
    }
    // All or nothing: broken or cut-off XML sets the error, a missing root leaves inMultistatus
    // false, and an early break leaves the reader short of its end.
    if (reader.hasError() || !inMultistatus || !reader.atEnd()) {
        m_resources.clear();
        m_syncToken.clear();
        return false;
    }
    return true;
}

int davStatusCode(const QString& statusLine)
{
    // simplified trims the line and folds runs of blanks, so " HTTP/1.1  404 Not Found" still has
    // "404" as its second part. A code outside 100 to 599 gives 0.
    const QStringList parts = statusLine.simplified().split(QLatin1Char(' '));
    if (parts.size() < 2 || !parts[0].startsWith(QLatin1String("HTTP/")))
        return 0;
    bool ok = false;
    const int code = parts[1].toInt(&ok);
    return ok && code >= 100 && code <= 599 ? code : 0;
}

} // namespace net
