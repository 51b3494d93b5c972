/*
 * Checks the JSON reader and writer against tables of texts and values, with type as well as value
 * taking part in the comparison. Qt Test runs a slot once for each row that its _data partner
 * fills; a row of the parse table holds the text, the expected success and the expected tree, a
 * row of the serialize table the value and its exact bytes. Parsed trees go through sameTree,
 * which the round trip uses too, so numbers have to come back with the type they were written
 * with.
 */
#include "net/json.h"

#include <QPoint>
#include <QTest>

#include <limits>

namespace {

// Equal values of equal types all the way down: 3 the unsigned integer is not 3 the double.
bool sameTree(const QVariant& a, const QVariant& b)
{
    // The types have to be compared before the values, because QVariant's own == converts between
    // numeric types and would call quint64(3) equal to 3.0.
    if (a.typeId() != b.typeId() || a.isValid() != b.isValid())
        return false;
    // Lists and maps are walked by hand for the same reason: their own == would compare the
    // elements with QVariant's, letting a nested 1 match 1.0.
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i) {
            if (!sameTree(x[i], y[i]))
                return false;
        }
        return true;
    }
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        // QMap returns its keys sorted, so equal key lists mean equal key sets, and the lookup in
        // y below cannot fall back to a default value.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!sameTree(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    return a == b;
}

QVariantList list(std::initializer_list<QVariant> items)
{
    return QVariantList(items);
}

enum class Colour
{
    Red = 7,
};

} // namespace

class TestJson : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void parseRefusesDeepNesting();
    void serialize_data();
    void serialize();
    void roundTrip();
};

void TestJson::parse_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QVariant>("value");

    QVariantMap twoMembers;
    twoMembers[QStringLiteral("a")] = quint64(1);
    twoMembers[QStringLiteral("b")] = QStringLiteral("x");
    QVariantMap repeated;
    repeated[QStringLiteral("k")] = quint64(2);

    // A null text succeeds with an invalid value, but text that is empty without being null fails,
    // so the parser has to tell the two apart.
    QTest::newRow("null text") << QString() << true << QVariant();
    QTest::newRow("empty text") << QString("") << false << QVariant();
    QTest::newRow("blank text") << QString(" \t\r\n") << false << QVariant();
    QTest::newRow("empty object") << QString("{}") << true << QVariant(QVariantMap());
    QTest::newRow("empty array") << QString("[ ]") << true << QVariant(QVariantList());
    QTest::newRow("extra commas") << QString("[1,,2,]") << true << QVariant(list({quint64(1), quint64(2)}));
    QTest::newRow("leading commas in object")
        << QString("{,,\"a\":1}") << true << QVariant(QVariantMap{{QStringLiteral("a"), quint64(1)}});
    QTest::newRow("members without comma") << QString("{\"a\":1 \"b\":\"x\"}") << true << QVariant(twoMembers);
    QTest::newRow("repeated key keeps the last") << QString("{\"k\":1,\"k\":2}") << true << QVariant(repeated);
    // The value counts in failing rows too. A failure within an object gives an empty map and
    // within an array an empty list, whatever was read before: "[1, 2" loses both elements. A
    // failure outside a container gives an invalid variant.
    QTest::newRow("missing colon") << QString("{\"a\" 1}") << false << QVariant(QVariantMap());
    QTest::newRow("unclosed object") << QString("{\"a\":1") << false << QVariant(QVariantMap());
    QTest::newRow("unclosed array") << QString("[1, 2") << false << QVariant(QVariantList());
    QTest::newRow("bad element fails the array") << QString("[1, }]") << false << QVariant(QVariantList());
    QTest::newRow("unterminated string") << QString("\"abc") << false << QVariant();
    QTest::newRow("text ends after backslash") << QString("\"abc\\") << false << QVariant();
    QTest::newRow("short unicode escape") << QString("\"\\u00\"") << false << QVariant();
    QTest::newRow("trailing word ignored") << QString("[1] garbage") << true << QVariant(list({quint64(1)}));
    QTest::newRow("negative integer") << QString("-3") << true << QVariant(qint64(-3));
    QTest::newRow("unsigned integer") << QString("3") << true << QVariant(quint64(3));
    QTest::newRow("double") << QString("3.0") << true << QVariant(3.0);
    QTest::newRow("exponent with point") << QString("1.5e3") << true << QVariant(1500.0);
    // Without a decimal point the number is read as an unsigned integer. 1e5 is no such integer,
    // so the row expects 0 of that type with success still true.
    QTest::newRow("exponent without point is 0") << QString("1e5") << true << QVariant(quint64(0));
    QTest::newRow("lone minus is 0") << QString("[-]") << true << QVariant(list({qint64(0)}));
    QTest::newRow("plus sign is no value") << QString("+1") << false << QVariant();
    QTest::newRow("keywords") << QString("[true,false,null]") << true << QVariant(list({true, false, QVariant()}));
    QTest::newRow("keyword case matters") << QString("True") << false << QVariant();
    QTest::newRow("truncated keyword") << QString("[tru]") << false << QVariant(QVariantList());
    QTest::newRow("unicode escape") << QString("\"x\\u0041y\"") << true << QVariant(QStringLiteral("xAy"));
    QTest::newRow("bad hex is code 0") << QString("\"\\uzzzz\"") << true << QVariant(QString(QChar(0)));
    QTest::newRow("upper-case hex") << QString("\"\\u00C9\"") << true << QVariant(QStringLiteral("\u00c9"));
    // QString's hexadecimal conversion would accept a 0x prefix, a sign and surrounding blanks and
    // read 41 here, the letter A. These rows demand that all four characters be hexadecimal
    // digits, or the code is 0.
    QTest::newRow("hex prefix is code 0") << QString("\"\\u0x41\"") << true << QVariant(QString(QChar(0)));
    QTest::newRow("sign is code 0") << QString("\"\\u+041\"") << true << QVariant(QString(QChar(0)));
    QTest::newRow("blanks are code 0") << QString("\"\\u 41 \"") << true << QVariant(QString(QChar(0)));
    // The unknown escape \q leaves nothing behind, so nine escapes give eight characters.
    QTest::newRow("escapes") << QString("\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\q\"") << true
                             << QVariant(QStringLiteral("\"\\/\b\f\n\r\t"));
    QTest::newRow("closing bracket is no value") << QString("]") << false << QVariant();
}

void TestJson::parse()
{
    QFETCH(QString, json);
    QFETCH(bool, success);
    QFETCH(QVariant, value);

    // Starts as the opposite of what is expected, so a parser that left it unset would fail the
    // row.
    bool ok = !success;
    const QVariant result = QtJson::Json::parse(json, ok);
    QCOMPARE(ok, success);
    QVERIFY2(sameTree(result, value), qPrintable(QtJson::Json::serialize(result)));
}

void TestJson::parseRefusesDeepNesting()
{
    const int limit = QtJson::Json::maxDepth;
    bool ok = false;
    const QVariant atLimit =
        QtJson::Json::parse(QString(limit, QLatin1Char('[')) + QString(limit, QLatin1Char(']')), ok);
    QVERIFY(ok);
    QCOMPARE(atLimit.typeId(), int(QMetaType::QVariantList));

    // Far deeper than any stack would take if each level recursed without a limit.
    const int deep = 1000000;
    QtJson::Json::parse(QString(deep, QLatin1Char('[')) + QString(deep, QLatin1Char(']')), ok);
    QVERIFY(!ok);
    QtJson::Json::parse(QString(limit + 1, QLatin1Char('[')) + QString(limit + 1, QLatin1Char(']')), ok);
    QVERIFY(!ok);
}

void TestJson::serialize_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("json");

    QVariantMap map;
    map[QStringLiteral("b")] = 2;
    map[QStringLiteral("a")] = 1;
    // QHash has no fixed order, so one member is the most whose text can be predicted.
    QVariantHash oneMember;
    oneMember[QStringLiteral("k")] = QStringList{QStringLiteral("x")};

    QTest::newRow("invalid is null") << QVariant() << QByteArray("null");
    QTest::newRow("map in key order") << QVariant(map) << QByteArray("{ \"a\" : 1, \"b\" : 2 }");
    QTest::newRow("hash") << QVariant(oneMember) << QByteArray("{ \"k\" : [ \"x\" ] }");
    QTest::newRow("empty hash") << QVariant(QVariantHash()) << QByteArray("{  }");
    QTest::newRow("empty list") << QVariant(QVariantList()) << QByteArray("[  ]");
    QTest::newRow("list") << QVariant(list({1, true, QVariant()})) << QByteArray("[ 1, true, null ]");
    QTest::newRow("quotation mark") << QVariant(QStringLiteral("say \"hi\"")) << QByteArray("\"say \\\"hi\\\"\"");
    QTest::newRow("escaped controls") << QVariant(QStringLiteral("a\\b\b\f\n\r\t/"))
                                      << QByteArray("\"a\\\\b\\b\\f\\n\\r\\t/\"");
    QTest::newRow("non-ASCII as UTF-8") << QVariant(QStringLiteral("\u00e9")) << QByteArray("\"\xc3\xa9\"");
    QTest::newRow("byte array") << QVariant(QByteArray("raw")) << QByteArray("\"raw\"");
    // The point has to stay, since a bare 2 would be parsed back as an unsigned integer.
    QTest::newRow("whole double") << QVariant(2.0) << QByteArray("2.0");
    QTest::newRow("half") << QVariant(0.5) << QByteArray("0.5");
    QTest::newRow("twenty digits") << QVariant(0.1) << QByteArray("0.10000000000000000555");
    // 1e22 has 23 digits before the point, more than the twenty kept, so it takes the exponent
    // form.
    QTest::newRow("exponent") << QVariant(1e22) << QByteArray("1e+22");
    QTest::newRow("false") << QVariant(false) << QByteArray("false");
    QTest::newRow("unsigned 64") << QVariant(quint64(18446744073709551615ULL)) << QByteArray("18446744073709551615");
    // unsigned long is 32 bits wide on some platforms and 64 on others, so the expected text is
    // computed.
    QTest::newRow("unsigned long") << QVariant::fromValue(std::numeric_limits<unsigned long>::max())
                                   << QByteArray::number(std::numeric_limits<unsigned long>::max());
    QTest::newRow("signed 64") << QVariant(qint64(-9000000000LL)) << QByteArray("-9000000000");
    QTest::newRow("convertible to text") << QVariant(QUrl(QStringLiteral("http://a.example/")))
                                         << QByteArray("\"http://a.example/\"");
    QTest::newRow("enumeration as its number") << QVariant::fromValue(Colour::Red) << QByteArray("7");
    // One element that has no text form fails the whole list; the 1 before it is not returned.
    QTest::newRow("point fails") << QVariant(list({1, QPoint(1, 2)})) << QByteArray();
    QTest::newRow("point in a map fails") << QVariant(QVariantMap{{QStringLiteral("p"), QPoint()}}) << QByteArray();
    QTest::newRow("infinity fails") << QVariant(qInf()) << QByteArray();
}

void TestJson::serialize()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, json);

    bool ok = json.isNull();
    const QByteArray result = QtJson::Json::serialize(value, ok);
    QCOMPARE(result, json);
    // QCOMPARE treats a null and an empty byte array as equal, so nullness needs a check of its
    // own.
    QCOMPARE(result.isNull(), json.isNull());
    QCOMPARE(ok, !json.isNull());
}

void TestJson::roundTrip()
{
    QVariantMap inner;
    // The types match what parse picks: signed for a minus sign, unsigned for plain digits, double
    // for a decimal point. A plain int here would come back as another type and fail sameTree.
    inner[QStringLiteral("n")] = qint64(-7);
    inner[QStringLiteral("s")] = QStringLiteral("tab\there \"q\" \u00e9");
    QVariantMap tree;
    tree[QStringLiteral("list")] = list({quint64(1), 2.5, QVariant(), inner});
    tree[QStringLiteral("yes")] = true;

    bool ok = false;
    const QVariant back = QtJson::Json::parse(QString::fromUtf8(QtJson::Json::serialize(tree)), ok);
    QVERIFY(ok);
    QVERIFY(sameTree(back, tree));
}

QTEST_GUILESS_MAIN(TestJson)
#include "test_json.moc"
