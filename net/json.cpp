/*
 * Converts between JSON text and QVariant trees, recursively in both directions. For reading,
 * parse starts a cursor that the parsers share by reference: parseValue peeks at the next token
 * and hands over to the parser for that kind, which consumes the token itself and leaves the
 * cursor just behind the value. For writing, serialize chooses the form by the stored type and
 * calls itself for elements and members. A failure travels up through the success flag, which
 * callers check after a nested call before they use its result.
 */
#include "json.h"

#include <cmath>

namespace QtJson {

namespace {

const QString whitespace = QStringLiteral(" \t\n\r");
// Only gathers the characters of a number; whether they form one is left to the conversion in
// parseNumber.
const QString numberChars = QStringLiteral("0123456789+-.eE");

// Four hexadecimal digits and nothing else: no sign, blank or "0x" that a number parser would allow.
ushort hexCode(QStringView digits)
{
    // Builds the code digit by digit: "00e9" goes 0, 0, 14, 14 * 16 + 9 = 233. Four digits reach
    // at most 65535, which just fits a ushort.
    ushort code = 0;
    for (const QChar c : digits) {
        const int digit = QStringView(u"0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            return 0;
        code = ushort(code * 16 + digit);
    }
    return code;
}

bool isTypeOf(const QVariant& value, std::initializer_list<int> typeIds)
{
    // Compares the exact stored type. Asking canConvert instead would also accept types that
    // merely have a conversion, such as a string for a number.
    for (const int id : typeIds) {
        if (value.typeId() == id)
            return true;
    }
    return false;
}

// Members in the container's own order: iteration order for a hash, key order for a map.
template <class Container> QList<QPair<QString, QVariant>> membersOf(const Container& container)
{
    // Copied into one list type so that hashes and maps can share serializeMembers.
    QList<QPair<QString, QVariant>> members;
    for (auto it = container.cbegin(); it != container.cend(); ++it)
        members << qMakePair(it.key(), it.value());
    return members;
}

} // namespace

QVariant Json::parse(const QString& json)
{
    bool success = true;
    // Without the flag a failure cannot be told from a JSON null or an empty container.
    return parse(json, success);
}

QVariant Json::parse(const QString& json, bool& success)
{
    success = true;
    // A null string counts as success and gives an invalid variant; an empty but non-null one has
    // no token and fails in parseValue.
    if (json.isNull())
        return QVariant();
    int index = 0;
    return parseValue(json, index, success, 0);
}

QByteArray Json::serialize(const QVariant& data)
{
    bool success = true;
    // The flag can be dropped here without loss: a success yields at least one character, so an
    // empty result means failure.
    return serialize(data, success);
}

QByteArray Json::serialize(const QVariant& data, bool& success)
{
    success = true;
    QByteArray str;
    // The exact types must be tested before the canConvert branches at the end: a QString can
    // convert to long too, and would otherwise be written as a number.
    if (!data.isValid()) {
        str = "null";
    } else if (isTypeOf(data, {QMetaType::QVariantList, QMetaType::QStringList})) {
        QList<QByteArray> values;
        const QVariantList list = data.toList();
        for (const QVariant& element : list) {
            // One element that cannot be written fails the whole list; the text gathered so far is
            // discarded at the return.
            values << serialize(element, success);
            if (!success)
                break;
        }
        str = "[ " + join(values, ", ") + " ]";
    } else if (data.typeId() == QMetaType::QVariantHash) {
        str = serializeMembers(membersOf(data.toHash()), success);
    } else if (data.typeId() == QMetaType::QVariantMap) {
        str = serializeMembers(membersOf(data.toMap()), success);
    } else if (isTypeOf(data, {QMetaType::QString, QMetaType::QByteArray})) {
        str = sanitizeString(data.toString()).toUtf8();
    } else if (isTypeOf(data, {QMetaType::Double, QMetaType::Float})) {
        const double value = data.toDouble();
        // inf and nan have no JSON form.
        if (!std::isfinite(value)) {
            success = false;
        } else {
            // A double needs at most 17 significant digits to be read back unchanged, so 20 lose
            // nothing.
            str = QByteArray::number(value, 'g', 20);
            // 3.0 is printed as "3" and becomes "3.0" here, so that parseNumber finds the point
            // and gives a double again instead of an integer.
            if (!str.contains('.') && !str.contains('e'))
                str += ".0";
        }
    } else if (data.typeId() == QMetaType::Bool) {
        str = data.toBool() ? "true" : "false";
    } else if (isTypeOf(data, {QMetaType::ULongLong, QMetaType::ULong})) {
        // unsigned long is 64 bits wide here too: through a signed integer its top half would turn negative.
        str = QByteArray::number(data.toULongLong());
    } else if (isTypeOf(data,
                        {QMetaType::Int, QMetaType::UInt, QMetaType::LongLong, QMetaType::Long, QMetaType::Short,
                         QMetaType::UShort, QMetaType::Char, QMetaType::SChar, QMetaType::UChar, QMetaType::QChar})) {
        // The character types go out as numbers as well: a QChar holding 'A' is written as 65.
        str = QByteArray::number(data.toLongLong());
    } else if (data.canConvert<long>()) {
        // Enumerations, for one: their text form may well be empty.
        str = QByteArray::number(data.toLongLong());
    } else if (data.canConvert<QString>()) {
        str = sanitizeString(data.toString()).toUtf8();
    } else {
        success = false;
    }
    return success ? str : QByteArray();
}

QByteArray Json::serializeMembers(const QList<QPair<QString, QVariant>>& members, bool& success)
{
    QList<QByteArray> pairs;
    for (const auto& member : members) {
        // On failure the loop stops with success false, and serialize, which called this, throws
        // the partial text away.
        const QByteArray value = serialize(member.second, success);
        if (!success)
            break;
        pairs << sanitizeString(member.first).toUtf8() + " : " + value;
    }
    return "{ " + join(pairs, ", ") + " }";
}

QVariant Json::parseValue(const QString& json, int& index, bool& success, int depth)
{
    // The peek leaves the token in place, since the parsers for strings, numbers and containers
    // step over its start themselves. The three literals have no parser, so their cases call
    // nextToken to move on.
    switch (lookAhead(json, index)) {
    case TokenString:
        return parseString(json, index, success);
    case TokenNumber:
        return parseNumber(json, index);
    case TokenCurlyOpen:
        // Only containers add to the depth: in "[[1]]" the outer array has depth 1, the inner one
        // 2, and the number adds nothing.
        return parseObject(json, index, success, depth + 1);
    case TokenSquaredOpen:
        return parseArray(json, index, success, depth + 1);
    case TokenTrue:
        nextToken(json, index);
        return QVariant(true);
    case TokenFalse:
        nextToken(json, index);
        return QVariant(false);
    case TokenNull:
        nextToken(json, index);
        return QVariant();
    default:
        success = false;
        return QVariant();
    }
}

QVariant Json::parseObject(const QString& json, int& index, bool& success, int depth)
{
    // Answers come from the network: a deep nest must not run the stack out.
    if (depth > maxDepth) {
        success = false;
        return QVariantMap();
    }
    QVariantMap map;
    // Steps over the opening brace that parseValue has only peeked at.
    nextToken(json, index);
    for (;;) {
        skipCommas(json, index);
        const EToken token = lookAhead(json, index);
        if (token == TokenCurlyClose) {
            nextToken(json, index);
            return map;
        }
        // Either the text has ended or the next character starts no token; both leave the object
        // unclosed.
        if (token == TokenNone)
            break;

        const QVariant key = parseString(json, index, success);
        if (!success)
            break;
        if (nextToken(json, index) != TokenColon)
            break;
        const QVariant value = parseValue(json, index, success, depth);
        if (!success)
            break;
        // A repeated key keeps its last value. The map sorts by key, so the order of the text is
        // not kept.
        map[key.toString()] = value;
    }
    // Reached only by a break. The members read so far are dropped, so that no caller takes half
    // an object for a whole one.
    success = false;
    return QVariantMap();
}

QVariant Json::parseArray(const QString& json, int& index, bool& success, int depth)
{
    if (depth > maxDepth) {
        success = false;
        return QVariantList();
    }
    QVariantList list;
    nextToken(json, index);
    for (;;) {
        skipCommas(json, index);
        const EToken token = lookAhead(json, index);
        if (token == TokenSquaredClose) {
            nextToken(json, index);
            return list;
        }
        if (token == TokenNone)
            break;

        // The depth goes on unchanged because parseValue adds the one for a nested container. A
        // stray "}" or ":" ends up in its default case and fails the array.
        const QVariant value = parseValue(json, index, success, depth);
        if (!success)
            break;
        list << value;
    }
    success = false;
    return QVariantList();
}

QVariant Json::parseString(const QString& json, int& index, bool& success)
{
    QString s;
    eatWhitespace(json, index);
    ++index; // the opening quotation mark, taken on trust
    while (index < json.size()) {
        // The index moves on before the character is examined, so at the closing quotation mark it
        // already stands behind the string.
        const QChar c = json[index++];
        if (c == QLatin1Char('"'))
            return s;
        if (c != QLatin1Char('\\')) {
            s += c;
            continue;
        }
        // The text ends right after a backslash: there is nothing to escape, and the string counts
        // as unclosed.
        if (index >= json.size())
            break;
        const QChar escaped = json[index++];
        switch (escaped.unicode()) {
        case '"':
        case '\\':
        case '/':
            s += escaped;
            break;
        case 'b':
            s += QChar(8);
            break;
        case 'f':
            s += QChar(12);
            break;
        case 'n':
            s += QChar(10);
            break;
        case 'r':
            s += QChar(13);
            break;
        case 't':
            s += QChar(9);
            break;
        case 'u': {
            if (json.size() - index < 4) {
                success = false;
                return QVariant();
            }
            // Adds one UTF-16 unit. A character beyond 16 bits is written as two such escapes,
            // whose halves join up in the string as they are appended in turn.
            s += QChar(hexCode(QStringView(json).mid(index, 4)));
            index += 4;
            break;
        }
        default:
            break;
        }
    }
    success = false;
    return QVariant();
}

QVariant Json::parseNumber(const QString& json, int& index)
{
    eatWhitespace(json, index);
    // The last index is inclusive, hence the + 1 below: in "[12,3]" the number starts at 1 and
    // ends at 2, so two characters are taken and the index moves to 3.
    const int lastIndex = lastIndexOfNumber(json, index);
    const QString number = json.mid(index, lastIndex - index + 1);
    index = lastIndex + 1;

    // Malformed numbers read as 0 of their kind.
    if (number.contains(QLatin1Char('.')))
        return QVariant(number.toDouble());
    // The sign chooses the type: "-3" becomes a signed 64-bit value, "3" an unsigned one, so that
    // large positive numbers up to 18446744073709551615 fit.
    if (number.startsWith(QLatin1Char('-')))
        return QVariant(number.toLongLong());
    return QVariant(number.toULongLong());
}

int Json::lastIndexOfNumber(const QString& json, int index)
{
    int lastIndex = index;
    while (lastIndex < json.size() && numberChars.contains(json[lastIndex]))
        ++lastIndex;
    return lastIndex - 1;
}

void Json::eatWhitespace(const QString& json, int& index)
{
    while (index < json.size() && whitespace.contains(json[index]))
        ++index;
}

Json::EToken Json::lookAhead(const QString& json, int index)
{
    // The index was passed by value, so nextToken advances only this copy and the caller's cursor
    // stays put.
    return nextToken(json, index);
}

Json::EToken Json::nextToken(const QString& json, int& index)
{
    // Blanks are consumed even when no token follows, but an unknown character is left where it
    // is.
    eatWhitespace(json, index);
    if (index >= json.size())
        return TokenNone;

    const QChar c = json[index];
    switch (c.unicode()) {
    case '{':
        ++index;
        return TokenCurlyOpen;
    case '}':
        ++index;
        return TokenCurlyClose;
    case '[':
        ++index;
        return TokenSquaredOpen;
    case ']':
        ++index;
        return TokenSquaredClose;
    case ':':
        ++index;
        return TokenColon;
    case ',':
        ++index;
        return TokenComma;
    case '"':
        // Only the quotation mark is consumed, not the string; likewise just the first character
        // of a number below. Callers that want the value must therefore peek first and let
        // parseString or parseNumber start at the token.
        ++index;
        return TokenString;
    default:
        break;
    }
    if (c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
        ++index;
        return TokenNumber;
    }

    // startsWith checks the length too, so a literal cut off by the end of the text does not match
    // and gives TokenNone.
    const QStringView rest = QStringView(json).mid(index);
    if (rest.startsWith(QLatin1String("true"))) {
        index += 4;
        return TokenTrue;
    }
    if (rest.startsWith(QLatin1String("false"))) {
        index += 5;
        return TokenFalse;
    }
    if (rest.startsWith(QLatin1String("null"))) {
        index += 4;
        return TokenNull;
    }
    return TokenNone;
}

void Json::skipCommas(const QString& json, int& index)
{
    // Stops in front of the first token that is no comma, and does nothing when there is none to
    // skip.
    while (lookAhead(json, index) == TokenComma)
        nextToken(json, index);
}

QByteArray join(const QList<QByteArray>& list, const QByteArray& separator)
{
    QByteArray result;
    for (const QByteArray& part : list) {
        // Tests the result, not the position, so empty parts at the start bring no separator with
        // them.
        if (!result.isEmpty())
            result += separator;
        result += part;
    }
    return result;
}

QString sanitizeString(QString str)
{
    // The backslash has to come first: later, it would double the backslashes that the other
    // replacements put in, and a line feed would end up as an escaped backslash followed by "n".
    str.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    str.replace(QLatin1String("\""), QLatin1String("\\\""));
    str.replace(QLatin1String("\b"), QLatin1String("\\b"));
    str.replace(QLatin1String("\f"), QLatin1String("\\f"));
    str.replace(QLatin1String("\n"), QLatin1String("\\n"));
    str.replace(QLatin1String("\r"), QLatin1String("\\r"));
    str.replace(QLatin1String("\t"), QLatin1String("\\t"));
    // arg is called once and does not rescan what it inserts, so a "%1" inside the text stays as
    // it is.
    return QStringLiteral("\"%1\"").arg(str);
}

} // namespace QtJson
