#pragma once

#include <QLatin1String>

// Element and attribute names of the database file, shared by its reader and writer. The same
// text serves several names; the enclosing element tells which one is meant.
namespace xml_names {

inline constexpr QLatin1String docRoot("taskdb");
inline constexpr QLatin1String docRootVersion("version");
inline constexpr QLatin1String groups("groups");
inline constexpr QLatin1String group("g");
inline constexpr QLatin1String group_name("name");
inline constexpr QLatin1String group_id("id");
inline constexpr QLatin1String group_icon("icon");
inline constexpr QLatin1String group_tid("tid");
inline constexpr QLatin1String tags("tags");
inline constexpr QLatin1String tag("t");
inline constexpr QLatin1String tasks("todos");
inline constexpr QLatin1String task("t");
inline constexpr QLatin1String task_id("id");
inline constexpr QLatin1String task_name("name");
inline constexpr QLatin1String task_notes("notes");
inline constexpr QLatin1String task_tags("tags");
inline constexpr QLatin1String task_duedate("due");
inline constexpr QLatin1String task_completed("completed");
inline constexpr QLatin1String task_timeCreate("tcrt");
inline constexpr QLatin1String task_timeComplete("tcmpl");
inline constexpr QLatin1String task_timeDelete("tdel");

// The format version this program writes and the highest it reads.
inline constexpr unsigned formatVersion = 1;

} // namespace xml_names
