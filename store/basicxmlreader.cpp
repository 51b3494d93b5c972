#include "basicxmlreader.h"

#include "app/loghelper.h"

void BasicXmlReader::_fail(const QString& message)
{
    LOG_ERR(QStringLiteral("Xml reader failed: ") + message);
    raiseError(message);
}

bool BasicXmlReader::_readNextText(QString& out)
{
    QString text;
    bool hasText = false;
    while (!hasError()) {
        const TokenType token = readNext();
        if (token == Characters) {
            // The first piece is copied at its size: appending to an empty string would round its
            // block up to a power of two, a third more memory for a database's names and notes.
            if (hasText)
                text += this->text();
            else
                text = this->text().toString();
            hasText = true;
        } else if (token == EndElement) {
            if (hasText) {
                text.squeeze();
                out = text;
            }
            return true;
        } else if (token != Invalid) {
            _fail(QString());
        }
    }
    return false;
}

bool BasicXmlReader::_nextChild(int& depth)
{
    while (!hasError() && !atEnd()) {
        const TokenType token = readNext();
        if (token == StartElement) {
            ++depth;
            return true;
        }
        if (token == EndElement && --depth < 0)
            return false;
    }
    return false;
}
