/*
 * Splits a byte buffer into XML tokens on demand: the caller asks next() for one token at a time
 * and then reads its name, attributes or text. Names and values are views of the raw bytes;
 * character data and references are checked and decoded only when attributeValue() or text() is
 * called, so a token that was returned may still hold a value that is refused. The names of open
 * elements are kept on a small stack to match end tags. A breach in the markup goes through
 * _refuse(), and the scanner stays refused from then on.
 */
#include "writtenxmlscanner.h"

#include <QByteArray>

#include <cstring>

namespace {

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Length of a well-formed UTF-8 sequence for a character every XML reader takes alike, 0 when it
// is not one (overlong forms, surrogates, U+FFFE, U+FFFF and the C1 controls are refused).
int utf8Length(const unsigned char* p, const unsigned char* end)
{
    const unsigned c = p[0];
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only begin overlong forms.
    if (c < 0xC2)
        return 0;
    if (c < 0xE0) {
        if (end - p < 2 || (p[1] & 0xC0) != 0x80)
            return 0;
        const unsigned code = ((c & 0x1F) << 6) | (p[1] & 0x3F);
        // C2 9F gives 0x9F, a C1 control, and is refused; C2 A0 gives 0xA0 and passes with length
        // 2.
        return code >= 0xA0 ? 2 : 0;
    }
    if (c < 0xF0) {
        if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
            return 0;
        const unsigned code = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        return code >= 0x800 && (code < 0xD800 || code > 0xDFFF) && code < 0xFFFE ? 3 : 0;
    }
    if (c < 0xF5) {
        if (end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
            return 0;
        const unsigned code = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        return code >= 0x10000 && code <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

char entityValue(QByteArrayView name)
{
    static const struct
    {
        const char* name;
        char value;
    } entities[] = {{"amp", '&'},   {"lt", '<'},  {"gt", '>'},   {"quot", '"'},
                    {"apos", '\''}, {"#9", '\t'}, {"#10", '\n'}, {"#13", '\r'}};
    for (const auto& entity : entities) {
        if (name == QByteArrayView(entity.name))
            return entity.value;
    }
    // 0 can mean "unknown" because no entry in the table stands for a NUL character.
    return 0;
}

// Attribute values refuse raw white space other than the blank: a full reader normalises it.
bool decode(QByteArrayView raw, bool attribute, QString& out)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(raw.data());
    const auto* const end = begin + raw.size();
    // The first pass checks every byte and notes whether there is an ampersand; without one the
    // bytes are converted directly and the second pass is skipped.
    bool plain = true;
    for (const unsigned char* p = begin; p < end;) {
        const unsigned char c = *p;
        if (c >= 0x20 && c < 0x7F) {
            if (c == '&')
                plain = false;
            else if (c == '<' || c == '>')
                return false;
            ++p;
        } else if ((c == '\t' || c == '\n') && !attribute) {
            ++p;
        } else if (c >= 0x80) {
            const int length = utf8Length(p, end);
            if (length == 0)
                return false;
            p += length;
        } else {
            // Reached by a raw carriage return, DEL, the other control characters, and a tab or
            // line feed in an attribute.
            return false;
        }
    }
    if (plain) {
        out = QString::fromUtf8(raw);
        return true;
    }
    QByteArray decoded;
    decoded.reserve(raw.size());
    for (const unsigned char* p = begin; p < end;) {
        const auto* amp = static_cast<const unsigned char*>(std::memchr(p, '&', size_t(end - p)));
        if (!amp)
            amp = end;
        decoded.append(reinterpret_cast<const char*>(p), amp - p);
        if (amp == end)
            break;
        // The longest references in the table, &quot; and &apos;, take six bytes, so a semicolon
        // further away cannot end a known one.
        const qsizetype room = qMin<qsizetype>(end - amp, 6);
        const auto* semicolon = static_cast<const unsigned char*>(std::memchr(amp, ';', size_t(room)));
        if (!semicolon)
            return false;
        const char value = entityValue(QByteArrayView(amp + 1, semicolon - amp - 1));
        if (value == 0)
            return false;
        decoded.append(value);
        p = semicolon + 1;
    }
    out = QString::fromUtf8(decoded);
    return true;
}

} // namespace

// Nothing is copied: the caller's buffer must outlive the scanner and the views it hands out.
WrittenXmlScanner::WrittenXmlScanner(const char* data, qsizetype size)
    : m_begin(data)
    , m_at(data)
    , m_end(data + size)
{
}

bool WrittenXmlScanner::attributeValue(int i, QString& out) const
{
    return decode(m_attributes[i].value, true, out);
}

bool WrittenXmlScanner::isWhitespace() const
{
    // Looks at the raw bytes, so a reference such as &#10; counts as content although it decodes
    // to white space.
    for (const char c : m_text) {
        if (!isSpace(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool WrittenXmlScanner::text(QString& out) const
{
    return decode(m_text, false, out);
}

WrittenXmlScanner::Token WrittenXmlScanner::_refuse()
{
    m_at = m_end;
    // The negative depth is what makes each later next() return Refused at once.
    m_depth = -1;
    return Refused;
}

bool WrittenXmlScanner::_readName(QByteArrayView& name)
{
    const char* const start = m_at;
    if (m_at == m_end || !isNameChar(static_cast<unsigned char>(*m_at)) || (*m_at >= '0' && *m_at <= '9'))
        return false;
    while (m_at < m_end && isNameChar(static_cast<unsigned char>(*m_at)))
        ++m_at;
    // Success guarantees that m_at points at a delimiter inside the buffer, so next() may read
    // *m_at after it without a bounds check.
    if (m_at == m_end || (*m_at != ' ' && *m_at != '>' && *m_at != '/' && *m_at != '='))
        return false;
    name = QByteArrayView(start, m_at - start);
    return true;
}

WrittenXmlScanner::Token WrittenXmlScanner::next()
{
    if (m_depth < 0)
        return Refused;
    if (!m_started) {
        m_started = true;
        static const char* const declarations[] = {
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
            "<?xml version=\"1.0\"?>",
        };
        // Any other declaration is left in place, and its question mark then fails as the start of
        // a name.
        const QByteArrayView bytes(m_at, m_end - m_at);
        for (const char* declaration : declarations) {
            if (bytes.startsWith(QByteArrayView(declaration))) {
                m_at += qstrlen(declaration);
                break;
            }
        }
    }
    // An empty element such as <g/> is reported as a start and, on the following call, an end; the
    // start pushed its name, which is popped here.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_name = m_open[--m_depth];
        return EndElement;
    }
    if (m_at == m_end)
        return m_depth == 0 ? Finished : _refuse();
    if (*m_at != '<') {
        const auto* lt = static_cast<const char*>(std::memchr(m_at, '<', size_t(m_end - m_at)));
        if (!lt)
            lt = m_end;
        m_text = QByteArrayView(m_at, lt - m_at);
        m_at = lt;
        return Text;
    }
    ++m_at;
    if (m_at < m_end && *m_at == '/') {
        ++m_at;
        if (!_readName(m_name) || *m_at != '>' || m_depth == 0 || m_name != m_open[m_depth - 1])
            return _refuse();
        ++m_at;
        --m_depth;
        return EndElement;
    }
    if (!_readName(m_name))
        return _refuse();
    m_attributeCount = 0;
    for (;;) {
        if (m_at == m_end)
            return _refuse();
        if (*m_at == '>') {
            ++m_at;
            break;
        }
        if (*m_at == '/') {
            if (m_end - m_at < 2 || m_at[1] != '>')
                return _refuse();
            m_at += 2;
            m_pendingEnd = true;
            break;
        }
        if (*m_at != ' ')
            return _refuse();
        while (m_at < m_end && *m_at == ' ')
            ++m_at;
        // Blanks may stand before the closing > or />; the top of the loop handles those.
        if (m_at < m_end && (*m_at == '>' || *m_at == '/'))
            continue;
        if (m_attributeCount == ms_maxAttributes)
            return _refuse();
        Attribute& attribute = m_attributes[m_attributeCount];
        if (!_readName(attribute.name) || m_end - m_at < 2 || m_at[0] != '=' || m_at[1] != '"')
            return _refuse();
        m_at += 2;
        const auto* quote = static_cast<const char*>(std::memchr(m_at, '"', size_t(m_end - m_at)));
        if (!quote)
            return _refuse();
        attribute.value = QByteArrayView(m_at, quote - m_at);
        m_at = quote + 1;
        // The new attribute sits in its slot but is not counted yet, so it is compared only with
        // the earlier ones.
        for (int i = 0; i < m_attributeCount; ++i) {
            if (m_attributes[i].name == attribute.name)
                return _refuse();
        }
        ++m_attributeCount;
    }
    // Eight elements may be open at once; a ninth is refused before it would be written past
    // m_open. An empty element needs a slot too.
    if (m_depth == ms_maxDepth)
        return _refuse();
    m_open[m_depth++] = m_name;
    return StartElement;
}
