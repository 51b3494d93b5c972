// Kills a process that commits in a loop at random instants: every time, "database.xml" must load
// and hold either the state before the interrupted commit or the one after it.
#include "storetestutil.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace storetest;

namespace {

// The last number seen after each word of the writer's output; -1 if the word never came.
struct Run
{
    int ready = -1;
    int lastBegin = -1;
    int lastDone = -1;
};

// "ready 4", "begin 5", "done 5", "begin 6" give ready 4, lastBegin 6 and lastDone 5. Pieces
// without exactly two words, such as the empty one after the last newline, are skipped.
Run parse(const QByteArray& output)
{
    Run run;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2)
            continue;
        const int value = words.at(1).toInt();
        if (words.at(0) == "ready")
            run.ready = value;
        else if (words.at(0) == "begin")
            run.lastBegin = value;
        else if (words.at(0) == "done")
            run.lastDone = value;
    }
    return run;
}

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedCommitsLeaveOldOrNew()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("database.xml"));
        int stored = -1;
        int interrupted = 0;
        // All rounds share one folder, so each writer continues from what the last kill left.
        for (int round = 0; round < 220; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(ODV_CRASHWRITER_PATH), {dir.path()});
            QVERIFY(writer.waitForStarted());
            QByteArray output;
            // Waits for the "ready" line, so the kill cannot land while the first database is
            // being filled.
            while (!output.contains('\n') && writer.waitForReadyRead(10000))
                output += writer.readAllStandardOutput();
            QVERIFY2(output.startsWith("ready"), output.constData());
            QTest::qSleep(int(QRandomGenerator::global()->bounded(15)));
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            // Fetches what the writer printed before it died; without it a finished commit could
            // look interrupted.
            output += writer.readAllStandardOutput();

            const Run run = parse(output);
            interrupted += run.lastBegin > run.lastDone ? 1 : 0;
            // The writer must start from the very state this test read from the file in the round
            // before.
            QVERIFY(round == 0 || run.ready == stored);
            // Without any "done", the state the writer loaded is the last one known to be
            // complete.
            const int before = run.lastDone >= 0 ? run.lastDone : run.ready;
            TaskStorage storage(path);
            QCOMPARE(readBytes(storage, fileBytes(path)), 0);
            TaskStorageSnapsot snapshot;
            storage.takeSnapshot(snapshot);
            // 500 filler tasks and the one that carries the state.
            QCOMPARE(snapshot.m_taskTable.size(), 501);
            stored = -1;
            for (const TodoTask& task : snapshot.m_taskTable) {
                if (task.name().startsWith(QLatin1String("state ")))
                    stored = task.name().mid(6).toInt();
            }
            // With "done 5" and "begin 6" the file may hold 5 or 6, since the kill can fall
            // between the replacement and the "done" line. With "begin 5" and "done 5" only 5 is
            // right.
            QVERIFY2(stored == before || (stored == run.lastBegin && run.lastBegin > before),
                     qPrintable(QStringLiteral("round %1: stored %2, done %3, begun %4")
                                    .arg(round)
                                    .arg(stored)
                                    .arg(run.lastDone)
                                    .arg(run.lastBegin)));
        }
        // The kills must have hit commits in progress, or nothing was shown.
        QVERIFY(interrupted > 0);
        qInfo("%d of the kills interrupted a commit", interrupted);
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "test_crashsafety.moc"
