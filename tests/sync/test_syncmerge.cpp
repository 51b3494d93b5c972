// The three-way merge of a task changed on both sides: each side's change holds, the same field
// changed on both takes the later change and keeps the other value in the notes.
#include "sync/syncmerge.h"

#include <QTest>

// Declared before the test's table uses it.
Q_DECLARE_METATYPE(SyncMerge::Side)

namespace {

// The two times are an hour apart. Where both sides changed the same field, the side carrying the
// later one is expected to win.
const QDateTime earlier(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
const QDateTime later(QDate(2024, 5, 1), QTime(11, 0), Qt::UTC);
const QString lostLine = QStringLiteral("Changed elsewhere at the same time:");

// Gives each side the same fixed id, because base, local and remote all stand for one task.
SyncMerge::Side side(const QString& name, const QString& notes, bool done, const QStringList& categories,
                     const QDateTime& modified)
{
    SyncMerge::Side out;
    out.record._setId(QUuid::fromString(u"{0b5a4f0e-3c1d-4e2f-8a9b-1c2d3e4f5a6b}"));
    out.record._setName(name);
    out.record._setNotes(notes);
    // A done side is completed at its own modification time, an open one at a null time.
    out.record._setCompleted(done, done ? modified : QDateTime());
    out.record._setTimeModify(modified);
    out.categories = categories;
    return out;
}

} // namespace

// Each row of merge_data() gives two sides and the expected outcome. merge() builds the common
// base itself and compares the merged fields one by one.
class TestSyncMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void merge_data()
    {
        QTest::addColumn<SyncMerge::Side>("local");
        QTest::addColumn<SyncMerge::Side>("remote");
        // False passes a null base to the merge.
        QTest::addColumn<bool>("withBase");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<bool>("conflicted");

        const QStringList work{QStringLiteral("Work")};
        // The base: "Call", no notes, open, in "Work".
        QTest::newRow("different fields: both kept")
            << side("Call Ann", QString(), false, work, later)
            << side("Call", QStringLiteral("at 5"), true, work, earlier) << true << "Call Ann"
            << "at 5" << true << work << false;
        // The merged notes were empty, so the lost name follows without a blank line before it.
        QTest::newRow("same field, remote later: remote wins, ours in the notes")
            << side("Call Ann", QString(), false, work, earlier) << side("Call Bob", QString(), false, work, later)
            << true << "Call Bob" << lostLine + "\nName: Call Ann" << false << work << true;
        // Name and notes both clash. "mine" stays on top, a blank line parts it from the lost
        // values, and the lost notes begin below their label.
        QTest::newRow("same field, local later: ours wins, theirs in the notes")
            << side("Call Ann", QStringLiteral("mine"), false, work, later)
            << side("Call Bob", QStringLiteral("theirs"), false, work, earlier) << true << "Call Ann"
            << "mine\n\n" + lostLine + "\nName: Call Bob\nNotes:\ntheirs" << false << work << true;
        // side() derives the completion time from the modification time, so the two differ here
        // (10:00 and 11:00). That alone must not count as a conflict.
        QTest::newRow("same change on both sides is no conflict")
            << side("Call Ann", QString(), true, work, earlier) << side("Call Ann", QString(), true, work, later)
            << true << "Call Ann" << QString() << true << work << false;
        // Local added "Home" and remote removed "Work": {Work} + Home - Work = {Home}. The removal
        // holds although local is later.
        QTest::newRow("categories merge as sets")
            << side("Call", QString(), false, {QStringLiteral("Work"), QStringLiteral("Home")}, later)
            << side("Call", QString(), false, {}, earlier) << true << "Call" << QString() << false
            << QStringList{QStringLiteral("Home")} << false;
        // With no base, a removal cannot be told from an addition, so the categories are united.
        QTest::newRow("no base: every difference is a conflict, nothing dropped")
            << side("Call Ann", QString(), false, work, earlier)
            << side("Call", QString(), false, {QStringLiteral("Home")}, later) << false << "Call"
            << lostLine + "\nName: Call Ann" << false << QStringList{QStringLiteral("Work"), QStringLiteral("Home")}
            << true;
    }

    void merge()
    {
        QFETCH(SyncMerge::Side, local);
        QFETCH(SyncMerge::Side, remote);
        QFETCH(bool, withBase);
        // The rows' expected values are worked out against this state, so changing it changes what
        // they mean.
        const SyncMerge::Side base = side(QStringLiteral("Call"), QString(), false, {QStringLiteral("Work")}, earlier);
        bool conflicted = false;
        const SyncMerge::Side merged = SyncMerge::merge(withBase ? &base : nullptr, local, remote, conflicted);
        QTEST(merged.record.name(), "name");
        QTEST(merged.record.notes(), "notes");
        QTEST(merged.record.completed(), "done");
        // Lists compare in order, so "Work" must come before "Home" in the row without a base.
        QTEST(merged.categories, "categories");
        QTEST(conflicted, "conflicted");
        QCOMPARE(merged.record.id(), local.record.id());
    }
};

QTEST_GUILESS_MAIN(TestSyncMerge)
#include "test_syncmerge.moc"
