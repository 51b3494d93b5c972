/*
 * Keeps the user's settings in memory and moves them to and from an INI file. The constructor
 * fills in defaults, load() overwrites them with what the file holds, and save() writes them back
 * with the running program's version. That stored version is what the upgrade check compares on
 * the next start, so load() has to come before upgradeSettings(). The date and time formats are
 * not stored in the file; they come from the system locale. The static getters answer from the
 * singleton object.
 */
#include "programsettings.h"

#include "app/pathhelper.h"
#include "app/platform.h"
#include "app/producthelper.h"
#include "app/productversion.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>

namespace {

const int defaultGroupPanelWidth = 190;
const QTime defaultReminderTime(9, 0);
// load() and save() share this format; a change makes times already stored in another form
// unreadable, and they fall back to the default.
const QString reminderTimeFormat = QStringLiteral("HH:mm");

} // namespace

ProgramSettings::ProgramSettings()
{
    // The plain bool and int fields have no initializers of their own, so without this call they
    // would hold indeterminate values until load().
    resetToDefaults();
}

void ProgramSettings::resetToDefaults()
{
    m_compactView = false;
    m_mainWindowFrame = QRect();
    m_groupPanelWidth = defaultGroupPanelWidth;
    m_openWindowOnStartup = true;
    m_runOnSystemStartup = true;
    m_showNotifications = true;
    m_quickAddPhrases = true;
    m_showDueLists = true;
    m_colorScheme = QStringLiteral("system");
    m_reminders = true;
    m_allDayReminderTime = defaultReminderTime;
    m_remindedUntil = QDateTime();
    m_dateFormat = QLocale::system().dateFormat(QLocale::ShortFormat);
    m_timeFormat = QLocale::system().timeFormat(QLocale::ShortFormat);
    // Cuts the seconds together with the separator before them: "HH:mm:ss" becomes "HH:mm", and
    // "h:mm:ss AP" becomes "h:mm AP".
    m_timeFormat.remove(QRegularExpression(QStringLiteral("[:.]ss")));
    // Empty only until load(), which puts "en_US" here when the file names no language.
    m_uiLanguage.clear();
    m_version.clear();
}

bool ProgramSettings::load(const QString& filePath)
{
    const QSettings file(filePath, QSettings::IniFormat);

    // Older files used keys without the "general." prefix; the current key wins when both exist.
    m_compactView = file.value(QStringLiteral("CompactView"), false).toBool();
    m_mainWindowFrame = file.value(QStringLiteral("WindowRect"), QRect()).toRect();
    m_groupPanelWidth = file.value(QStringLiteral("GroupPanelWidth"), defaultGroupPanelWidth).toInt();

    // The value just read under the old key is passed as the default. With GroupPanelWidth=240 and
    // no general.group_panel_width the width stays 240; with general.group_panel_width=200 present
    // as well it becomes 200.
    m_compactView = file.value(QStringLiteral("general.compact_view"), m_compactView).toBool();
    m_mainWindowFrame = file.value(QStringLiteral("general.main_window_frame"), m_mainWindowFrame).toRect();
    m_groupPanelWidth = file.value(QStringLiteral("general.group_panel_width"), m_groupPanelWidth).toInt();

    m_openWindowOnStartup = file.value(QStringLiteral("general.open_window_on_startup"), true).toBool();
    m_runOnSystemStartup = file.value(QStringLiteral("general.run_on_system_startup"), true).toBool();
    m_showNotifications = file.value(QStringLiteral("general.show_notifications"), true).toBool();
    m_quickAddPhrases = file.value(QStringLiteral("general.quick_add_phrases"), true).toBool();
    m_showDueLists = file.value(QStringLiteral("general.show_due_lists"), true).toBool();
    m_colorScheme = file.value(QStringLiteral("general.color_scheme"), QStringLiteral("system")).toString();
    m_reminders = file.value(QStringLiteral("general.reminders"), true).toBool();
    // A missing key gives empty text and "25:00" gives no valid time; both end as 09:00 through
    // the check below.
    m_allDayReminderTime =
        QTime::fromString(file.value(QStringLiteral("general.all_day_reminder_time")).toString(), reminderTimeFormat);
    if (!m_allDayReminderTime.isValid())
        m_allDayReminderTime = defaultReminderTime;
    // The flag tells a missing or non-numeric entry from a stored 0, which is a real moment, the
    // start of 1970.
    bool haveMoment = false;
    const qint64 remindedUntil = file.value(QStringLiteral("general.reminded_until")).toLongLong(&haveMoment);
    m_remindedUntil = haveMoment ? QDateTime::fromMSecsSinceEpoch(remindedUntil) : QDateTime();
    m_uiLanguage = file.value(QStringLiteral("general.ui_language"), QStringLiteral("en_US")).toString();
    // Stays empty when the file has no version, which isUpgradeNeeded() takes for a first run.
    m_version = file.value(QStringLiteral("version"), QString()).toString();
    // A file that does not exist also gets here, with the defaults in place, so true does not mean
    // that a file was found.
    return true;
}

void ProgramSettings::save(const QString& filePath) const
{
    // Only the running instance writes its settings: a lock beside them is what a killed run left,
    // and QSettings would wait for it until it is half a minute old.
    QFile::remove(filePath + QStringLiteral(".lock"));
    // Made private before the first write; the settings' own replace keeps the mode of the file.
    QFile(filePath).open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Values are collected in this object and reach the disk at the latest when it is destroyed at
    // the end of the method. Keys that are not set here keep their place in the file.
    QSettings file(filePath, QSettings::IniFormat);
    file.setValue(QStringLiteral("general.compact_view"), m_compactView);
    file.setValue(QStringLiteral("general.main_window_frame"), m_mainWindowFrame);
    file.setValue(QStringLiteral("general.group_panel_width"), m_groupPanelWidth);
    file.setValue(QStringLiteral("general.open_window_on_startup"), m_openWindowOnStartup);
    file.setValue(QStringLiteral("general.run_on_system_startup"), m_runOnSystemStartup);
    file.setValue(QStringLiteral("general.show_notifications"), m_showNotifications);
    file.setValue(QStringLiteral("general.quick_add_phrases"), m_quickAddPhrases);
    file.setValue(QStringLiteral("general.show_due_lists"), m_showDueLists);
    file.setValue(QStringLiteral("general.color_scheme"), m_colorScheme);
    file.setValue(QStringLiteral("general.reminders"), m_reminders);
    file.setValue(QStringLiteral("general.all_day_reminder_time"), m_allDayReminderTime.toString(reminderTimeFormat));
    // An invalid moment has no millisecond value worth storing, so the key is left untouched.
    if (m_remindedUntil.isValid())
        file.setValue(QStringLiteral("general.reminded_until"), m_remindedUntil.toMSecsSinceEpoch());
    file.setValue(QStringLiteral("general.ui_language"), m_uiLanguage);
    // Writes the running version, not m_version. The next start then sees no upgrade, while
    // isUpgradeNeeded() on this object keeps answering from what was loaded.
    file.setValue(QStringLiteral("version"), ProductHelper::productVersion().toString());
}

bool ProgramSettings::isUpgradeNeeded() const
{
    if (m_version.isEmpty())
        return true;
    const ProductVersion stored(m_version);
    // Unparsable text leaves -1 in each part. Checking the parts one by one also catches "2.-1.0",
    // which parses but would sort above 1.9.0.
    const bool valid = stored.m_major >= 0 && stored.m_minor >= 0 && stored.m_build >= 0;
    // With program version 1.3.0, a stored 1.2.9 asks for an upgrade; a stored 1.3.0 or 1.4.0 does
    // not.
    return !valid || stored < ProductHelper::productVersion();
}

// Passes the user's start-up choice to the desktop again after a version change. On this platform
// the call has no effect and returns false, and the result is not used.
void ProgramSettings::upgradeSettings()
{
    if (isUpgradeNeeded())
        platform::setProgramToRunAtStartup(PathHelper::executablePath(), m_runOnSystemStartup);
}

QString ProgramSettings::uiLanguage()
{
    return dynamic_singleton<ProgramSettings>::object()->m_uiLanguage;
}

QString ProgramSettings::dateFormat()
{
    return dynamic_singleton<ProgramSettings>::object()->m_dateFormat;
}

QString ProgramSettings::timeFormat()
{
    return dynamic_singleton<ProgramSettings>::object()->m_timeFormat;
}
