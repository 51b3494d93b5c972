// iCalendar benchmark: importing files of 1,000, 10,000 and 30,000 tasks (13 MB, near the size limit) written in the
// style of another program (an alarm and a property of its own in each, one time zone), a second import of the same
// file (every task found, none added) and an export of what was imported; each against libical parsing the same text
// alone in the same run, and the peak memory of the whole run.
#include "benchfigures.h"
#include "ical/calendarimport.h"
#include "ical/calendarwriter.h"
#include "store/taskstorage.h"
#include "store/taskstoragesnapsot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <libical/ical.h>

#include <cstdio>
#include <functional>

using benchfigures::median;
using benchfigures::peakKilobytes;

namespace {

// The text depends on the count alone, so the same count gives the same bytes. The index goes into
// the UID, which keeps the UIDs within one file distinct.
QByteArray calendarOf(int tasks)
{
    // The zone has a STANDARD part and no DAYLIGHT part, so by the iCalendar rules +0100 holds in
    // summer too: a due time of 17:00 on 12 June is 16:00 UTC.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example Corp//Task App 7.2//EN\r\n"
                      "BEGIN:VTIMEZONE\r\nTZID:Custom Central Europe\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                      "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                      "END:STANDARD\r\nEND:VTIMEZONE\r\n";
    for (int i = 0; i < tasks; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The doubled backslashes leave the iCalendar escapes for a comma and a line break in the
        // text, so the description stays one content line. Real line breaks there would end the
        // property early.
        text += "BEGIN:VTODO\r\nUID:task-" + n
            + "@tasks.example\r\nDTSTAMP:20240420T101500Z\r\n"
              "CREATED:20240401T090000Z\r\nLAST-MODIFIED:20240419T171200Z\r\nSUMMARY:Task number "
            + n
            + " with a name of about forty\r\nDESCRIPTION:Notes of the task\\, over\\ntwo lines of text\r\n"
              "DUE;TZID=Custom Central Europe:20240612T170000\r\nPRIORITY:5\r\nCATEGORIES:Private\r\n"
              "X-TASKAPP-SORT:"
            + n
            + "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\n"
              "TRIGGER:-PT30M\r\nEND:VALARM\r\nEND:VTODO\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// Takes the middle of three runs, so one disturbed run does not count: 0.10, 0.11 and 0.40 s give
// 0.11 s.
double secondsOf(const std::function<void()>& step)
{
    std::vector<double> runs;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        step();
        runs.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    return median(runs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("   tasks  file MB  libical s  import s      x   again s      x  export s      x\n");
    // Both are filled when the loop reaches their size. Without 1000 and 10000 in the list, the
    // ratio printed at the end would have a zero in it.
    double importAt10k = 0;
    double importAt1k = 0;
    for (const int tasks : {1000, 10000, 30000}) {
        const QByteArray file = calendarOf(tasks);
        const double parse = secondsOf([&] {
            // Keeps libical from aborting the process on a parse error.
            icalerror_set_errors_are_fatal(0);
            // Freeing the parsed tree is part of the measured time. The parser reads up to the
            // terminating NUL, which QByteArray keeps behind its data.
            icalcomponent_free(icalparser_parse_string(file.constData()));
        });
        // Each import in a fresh store: the first adds every task.
        double import = 0;
        double again = 0;
        double exported = 0;
        {
            std::vector<double> imports;
            std::vector<double> agains;
            std::vector<double> exports;
            // The storage is declared after the folder and so is destroyed before the folder is
            // removed. Both happen after the last reading of the timer.
            for (int run = 0; run < 3; ++run) {
                QTemporaryDir dir;
                TaskStorage storage(dir.filePath(QStringLiteral("database.xml")));
                // A day in milliseconds, 86,400,000, far longer than a round, so that no periodic
                // commit falls into a measured step.
                storage.setCommitPeriod(24 * 3600 * 1000);
                storage.init();
                QElapsedTimer timer;
                timer.start();
                const CalendarImport::Result first =
                    CalendarImport::importBytes(storage, file, TaskStorage::ms_inboxId);
                imports.push_back(double(timer.nsecsElapsed()) / 1e9);
                timer.restart();
                const CalendarImport::Result second =
                    CalendarImport::importBytes(storage, file, TaskStorage::ms_inboxId);
                agains.push_back(double(timer.nsecsElapsed()) / 1e9);
                // Checked between a reading and the next restart, so the message costs no measured
                // time. A mismatch is printed and the run goes on.
                if (first.added != tasks || second.present != tasks)
                    std::printf("unexpected result: %d added, %d present\n", first.added, second.present);
                // The export's time includes taking the snapshot, not just building the text.
                timer.restart();
                TaskStorageSnapsot snapshot;
                storage.takeSnapshot(snapshot);
                const QByteArray written = CalendarWriter::build(snapshot, {TaskStorage::ms_inboxId});
                exports.push_back(double(timer.nsecsElapsed()) / 1e9);
                if (written.isEmpty())
                    std::printf("nothing written\n");
            }
            import = median(imports);
            again = median(agains);
            exported = median(exports);
        }
        if (tasks == 1000)
            importAt1k = import;
        if (tasks == 10000)
            importAt10k = import;
        // Each x column divides by the parse time of the same size: an import of 0.5 s against a
        // parse of 0.1 s shows 5.00.
        std::printf("%8d %8.1f %10.3f %9.3f %6.2f %9.3f %6.2f %9.3f %6.2f\n", tasks, double(file.size()) / 1e6, parse,
                    import, import / parse, again, again / parse, exported, exported / parse);
    }
    std::printf("import 10,000 / 1,000: %.2f (10 is linear)\n", importAt10k / importAt1k);
    // Read after the loop, so the 30,000 tasks are included. Divided by 1024 from kilobytes, while
    // the file sizes above count a million bytes as one MB.
    std::printf("peak of the run: %.1f MB\n", double(peakKilobytes()) / 1024.0);
    return 0;
}
