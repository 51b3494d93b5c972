#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace QtJson {

// A small JSON reader and writer over QVariant trees. The reader forgives stray commas,
// trailing text and malformed numbers, but fails on broken strings, missing colons and
// nesting deeper than maxDepth. The writer uses one fixed, space-padded form.
class Json
{
public:
    Json() = delete;

    static const int maxDepth = 512;

    static QVariant parse(const QString& json);
    static QVariant parse(const QString& json, bool& success);
    static QByteArray serialize(const QVariant& data);
    static QByteArray serialize(const QVariant& data, bool& success);

private:
    enum EToken
    {
        TokenNone,
        TokenCurlyOpen,
        TokenCurlyClose,
        TokenSquaredOpen,
        TokenSquaredClose,
        TokenColon,
        TokenComma,
        TokenString,
        TokenNumber,
        TokenTrue,
        TokenFalse,
        TokenNull,
    };

    static QVariant parseValue(const QString& json, int& index, bool& success, int depth);
    static QVariant parseObject(const QString& json, int& index, bool& success, int depth);
    static QVariant parseArray(const QString& json, int& index, bool& success, int depth);
    static QVariant parseString(const QString& json, int& index, bool& success);
    static QVariant parseNumber(const QString& json, int& index);
    static int lastIndexOfNumber(const QString& json, int index);
    static void eatWhitespace(const QString& json, int& index);
    static EToken lookAhead(const QString& json, int index);
    static EToken nextToken(const QString& json, int& index);
    static void skipCommas(const QString& json, int& index);
    static QByteArray serializeMembers(const QList<QPair<QString, QVariant>>& members, bool& success);
};

QByteArray join(const QList<QByteArray>& list, const QByteArray& separator);
QString sanitizeString(QString str);

} // namespace QtJson
