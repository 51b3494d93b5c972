#pragma once

#include <QByteArrayView>
#include <QString>

// A scanner over the bytes of exactly the XML the program's own writer makes: UTF-8, elements with
// plain names and double-quoted attributes, the five predefined entities and the writer's
// character references (tab, line feed, carriage return). It refuses everything else (a DOCTYPE,
// CDATA, comments, processing instructions other than the declaration, other encodings, other
// references, raw carriage returns, characters a full reader might treat differently): the caller
// then reads the file with a full XML reader, which decides.
class WrittenXmlScanner
{
public:
    enum Token
    {
        StartElement,
        EndElement,
        Text,
        Finished,
        Refused
    };

    WrittenXmlScanner(const char* data, qsizetype size);

    Token next();
    // Bytes from the start read so far.
    qsizetype offset() const { return m_at - m_begin; }
    // Of the current start or end element.
    QByteArrayView name() const { return m_name; }
    int attributeCount() const { return m_attributeCount; }
    QByteArrayView attributeName(int i) const { return m_attributes[i].name; }
    // Decodes a value of the current start element; false when it is outside the writer's form.
    bool attributeValue(int i, QString& out) const;
    // Of the current text: whether it is only white space, and its decoded content.
    bool isWhitespace() const;
    bool text(QString& out) const;

private:
    static constexpr int ms_maxDepth = 8;
    static constexpr int ms_maxAttributes = 4;
    struct Attribute
    {
        QByteArrayView name;
        QByteArrayView value;
    };

    Token _refuse();
    bool _readName(QByteArrayView& name);

    const char* const m_begin;
    const char* m_at;
    const char* const m_end;
    bool m_started = false;
    bool m_pendingEnd = false;
    QByteArrayView m_name;
    QByteArrayView m_text;
    Attribute m_attributes[ms_maxAttributes];
    int m_attributeCount = 0;
    QByteArrayView m_open[ms_maxDepth];
    int m_depth = 0;
};
