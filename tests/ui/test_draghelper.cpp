/*
 * Checks how drags are numbered, carried through mime data and resolved back to their shared
 * DragGroup. startDrag registers a group and returns a number, createMimeData writes that number
 * as text, and dragGroup or dropGroup leads back to the group until dragDone ends the drag. The
 * static calls share one DragHelper singleton, so cleanup destroys it after each test; drags left
 * live by one test would otherwise shift the numbers in the next.
 */
#include "ui/draghelper.h"

#include <QMimeData>
#include <QtTest>

#include <memory>

class TestDragHelper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void numbering();
    void lookup_data();
    void lookup();
    void dragDoneUnknown();
    void dropData();
    void taskLists();
};

void TestDragHelper::init()
{
    // Fails if something has created the helper ahead of the test, since the numbers expected
    // below count from 0.
    QVERIFY(!dynamic_singleton<DragHelper>::exists());
}

void TestDragHelper::cleanup()
{
    dynamic_singleton<DragHelper>::destroy();
}

void TestDragHelper::numbering()
{
    auto first = std::make_shared<DragGroup>(DragGroup::TaskDrag);
    const int id = DragHelper::startDrag(first);
    QCOMPARE(id, 0);
    std::unique_ptr<QMimeData> data(DragHelper::createMimeData(id));
    QCOMPARE(data->formats(), QStringList({QStringLiteral("odv/drag-id")}));
    QCOMPARE(data->data(QStringLiteral("odv/drag-id")), QByteArray("0"));

    // A second drag while the first is live gets the next number; both resolve.
    auto second = std::make_shared<DragGroup>(DragGroup::GroupDrag);
    QCOMPARE(DragHelper::startDrag(second), 1);
    QCOMPARE(DragHelper::dragGroup(0), first);
    QCOMPARE(DragHelper::dragGroup(1), second);

    DragHelper::dragDone(0);
    QVERIFY(!DragHelper::dragGroup(0));
    // The freed 0 is not given out again while drag 1 is live, so a late lookup of 0 can't reach a
    // newer drag.
    QCOMPARE(DragHelper::startDrag(first), 2);
    DragHelper::dragDone(1);
    DragHelper::dragDone(2);

    // Once no drag is live, numbering starts again: every single drag carries "0".
    QCOMPARE(DragHelper::startDrag(second), 0);
    std::unique_ptr<QMimeData> again(DragHelper::createMimeData(0));
    QCOMPARE(again->data(DragHelper::dragMimeType()), QByteArray("0"));
}

void TestDragHelper::lookup_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("found");

    QTest::newRow("registered") << QByteArray("12") << true;
    QTest::newRow("not registered") << QByteArray("11") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("abc") << false;
    QTest::newRow("trailing junk") << QByteArray("12x") << false;
    QTest::newRow("fraction") << QByteArray("12.0") << false;
    QTest::newRow("hexadecimal") << QByteArray("0xc") << false;
    // Twenty digits exceed even a 64-bit integer, so the conversion has to fail and not wrap to
    // some live number.
    QTest::newRow("too large") << QByteArray("99999999999999999999") << false;
}

void TestDragHelper::lookup()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, found);

    auto group = std::make_shared<DragGroup>(DragGroup::TaskDrag);
    // Drags 0 to 12 are registered and 11 is then ended: "12" leads to group, while "11" is a
    // well-formed number with nothing behind it.
    for (int i = 0; i < 13; ++i)
        DragHelper::startDrag(i == 12 ? group : std::make_shared<DragGroup>(DragGroup::TaskDrag));
    DragHelper::dragDone(11);

    QCOMPARE(DragHelper::dragGroup(data), found ? group : DragHelper::DragGroupPtr());
}

void TestDragHelper::dragDoneUnknown()
{
    auto group = std::make_shared<DragGroup>(DragGroup::TaskDrag);
    const int id = DragHelper::startDrag(group);
    // Ending 1 or -1, which were never given out, must leave the live drag 0 alone.
    DragHelper::dragDone(id + 1);
    DragHelper::dragDone(-1);
    QCOMPARE(DragHelper::dragGroup(id), group);
}

void TestDragHelper::dropData()
{
    auto group = std::make_shared<DragGroup>(DragGroup::TaskDrag);
    const int id = DragHelper::startDrag(group);

    std::unique_ptr<QMimeData> ours(DragHelper::createMimeData(id));
    ours->setText(QStringLiteral("a task"));
    QCOMPARE(DragHelper::dropGroup(ours.get()), group);

    // Plain text "0" equals the number of the live drag but has the wrong format, so it must not
    // count as one.
    QMimeData textOnly;
    textOnly.setText(QStringLiteral("0"));
    QVERIFY(!DragHelper::dropGroup(&textOnly));
    QVERIFY(!DragHelper::dropGroup(nullptr));

    // Data of a drag that has ended (or of another process) is foreign.
    DragHelper::dragDone(id);
    QVERIFY(!DragHelper::dropGroup(ours.get()));
}

void TestDragHelper::taskLists()
{
    const QUuid inbox = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();

    DragGroup drag(DragGroup::TaskDrag);
    QCOMPARE(drag.m_outcome, 0);
    QVERIFY(!drag.m_addInstead);
    QVERIFY(drag.m_groupId.isNull());
    // c goes in before a; each source group keeps its tasks in the order they were added.
    drag.addTask(inbox, c);
    drag.addTask(other, b);
    drag.addTask(inbox, a);

    QCOMPARE(drag.m_tasks.size(), 2);
    QCOMPARE(drag.m_tasks.value(inbox), QList<QUuid>({c, a}));
    QCOMPARE(drag.m_tasks.value(other), QList<QUuid>({b}));
}

QTEST_MAIN(TestDragHelper)
#include "test_draghelper.moc"
