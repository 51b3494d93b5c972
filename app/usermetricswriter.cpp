/*
 * Writes the id as a small XML document that the matching reader accepts, since both use the same
 * element names.
 */
#include "usermetricswriter.h"

#include "app/usermetrics.h"

#include <QXmlStreamWriter>

using namespace _userMetrics::xml_names;

bool UserMetricsWriter::write(QIODevice* device, const UserMetrics& metrics)
{
    if (!device)
        return false;
    QXmlStreamWriter writer(device);
    writer.writeStartDocument();
    writer.writeStartElement(docRoot);
    // An id that does not exist yet is written as an empty element; saving does not create one.
    writer.writeTextElement(installationIdNode, metrics.currentInstallationId());
    writer.writeEndElement();
    writer.writeEndDocument();
    return !writer.hasError();
}
