#pragma once

#include <QString>

// Element and attribute names of the database file, shared by its reader and writer. The same
// text serves several names; the enclosing element tells which one is meant. Literal strings, so
// that writing them allocates nothing.
namespace xml_names {

inline const QString docRoot = QStringLiteral("taskdb");
inline const QString docRootVersion = QStringLiteral("version");
// The write's generation, which the change journal names as the database it extends.
inline const QString generation = QStringLiteral("generation");
inline const QString groups = QStringLiteral("groups");
inline const QString group = QStringLiteral("g");
inline const QString group_name = QStringLiteral("name");
inline const QString group_id = QStringLiteral("id");
inline const QString group_icon = QStringLiteral("icon");
inline const QString group_tid = QStringLiteral("tid");
inline const QString tags = QStringLiteral("tags");
inline const QString tag = QStringLiteral("t");
inline const QString tasks = QStringLiteral("todos");
inline const QString task = QStringLiteral("t");
inline const QString task_id = QStringLiteral("id");
inline const QString task_name = QStringLiteral("name");
inline const QString task_notes = QStringLiteral("notes");
inline const QString task_tags = QStringLiteral("tags");
inline const QString task_duedate = QStringLiteral("due");
inline const QString task_completed = QStringLiteral("completed");
inline const QString task_timeCreate = QStringLiteral("tcrt");
inline const QString task_timeComplete = QStringLiteral("tcmpl");
inline const QString task_timeDelete = QStringLiteral("tdel");
// The RRULE value of a repeating task, and "yes" when it counts from the completion.
inline const QString task_repeatRule = QStringLiteral("rrule");
inline const QString task_repeatFromCompletion = QStringLiteral("rrcmpl");
inline const QString task_timeModify = QStringLiteral("tmod");
inline const QString task_calendarData = QStringLiteral("ical");

// The format version this program writes and the highest it reads.
inline constexpr unsigned formatVersion = 1;

} // namespace xml_names
