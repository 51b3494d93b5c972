/*
 * Reads the metrics document from a device and hands the id it finds to the metrics object.
 */
#include "usermetricsreader.h"

#include "app/usermetrics.h"

using namespace _userMetrics::xml_names;

UserMetricsReader::UserMetricsReader(UserMetrics& metrics)
    : m_metrics(metrics)
{
}

bool UserMetricsReader::read(QIODevice* device)
{
    if (!device)
        return false;
    setDevice(device);
    while (!atEnd() && !hasError()) {
        if (readNext() != StartElement)
            continue;
        // A root element with another name is an error, which makes read() return false.
        if (name() == docRoot)
            _readRoot();
        else
            _fail(QString());
    }
    return !hasError();
}

void UserMetricsReader::_readRoot()
{
    QString id;
    int depth = 0;
    while (_nextChild(depth)) {
        if (name() != installationIdNode)
            continue;
        // A later id replaces an earlier one, also when it is empty.
        QString text;
        _readNextText(text);
        id = text;
        _childDone(depth);
    }
    // An error inside the root leaves the present id alone. A root without an id sets an empty
    // one, and installationId() then makes a new one when asked.
    if (!hasError())
        m_metrics.setInstallationId(id);
}
