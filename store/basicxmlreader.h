#pragma once

#include <QString>
#include <QXmlStreamReader>

// Base of the program's pull-style XML readers: a logged failure that stops the stream, a strict
// reader of text-only elements, and a walk over the children of an element.
class BasicXmlReader : public QXmlStreamReader
{
protected:
    BasicXmlReader() = default;

    // Logs "Xml reader failed: " and the message, then stops the stream with that error.
    void _fail(const QString& message);

    // Called right after an element's start: reads its content up to and including its end
    // element. Text (several text or CDATA pieces are joined) goes to out; an empty element leaves
    // out unchanged; an element, comment or anything else inside fails the read. Returns whether
    // the stream is free of errors.
    bool _readNextText(QString& out);

    // Moves to the next start element inside the current element. Elements the caller does not
    // read are entered, so that their children count as children of the current element. Start
    // with depth 0 right after the current element's start; when the caller reads a child through
    // its end element, it calls _childDone(depth). Returns false at the current element's end or
    // on an error.
    bool _nextChild(int& depth);
    static void _childDone(int& depth) { --depth; }
};
