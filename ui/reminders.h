#pragma once

#include "store/reminderschedule.h"
#include "store/todotask.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QTime>

#include <memory>

class DayWatcher;
class DesktopNotifications;
class MainWindow;
class QAction;
class QMenu;
class TaskStorage;

// Tells the user when tasks fall due: one desktop notification for what comes together (with
// "Done", "Snooze 10 minutes" and "Open"), the tray's balloon where no notification service answers,
// nothing where there is no tray either. Follows the settings "general.reminders" and
// "general.all_day_reminder_time", and remembers up to when it reminded, so that what falls due
// while the program is not running comes once at the next start.
class Reminders : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 ms_snoozeMsecs = 10 * 60 * 1000;
    // The names listed in one notification; the rest are counted.
    static constexpr int ms_listedNames = 5;

    Reminders(std::shared_ptr<TaskStorage> storage, MainWindow* window,
              ReminderSchedule::Clock clock = &QDateTime::currentDateTime);
    ~Reminders() override;

    ReminderSchedule* schedule() const { return m_schedule.get(); }
    DesktopNotifications* notifications() const { return m_notifications; }
    // The notifications on screen that the service has confirmed.
    QList<uint> shownNotifications() const { return m_shown.keys(); }
    // The reminders' entries of the program menu: on or off, and the time of day for all-day tasks.
    QMenu* menu() const { return m_menu; }

    void setEnabled(bool on);
    void setAllDayTime(const QTime& time);
    void retranslate();
    // A click on the tray's balloon: shows the first task it named.
    void openBalloonTasks();

signals:
    // A reminder went out: through the service (its id), else the tray (id 0); for tests.
    void notified(uint id, const QList<TodoTask::Id>& tasks);

private:
    struct Notice
    {
        QString title;
        QString body;
    };

    void _buildMenu();
    void _updateMenu();
    void _onDue(const QList<TodoTask::Id>& tasks, bool missed);
    void _onAction(uint id, const QString& key);
    Notice _notice(const QList<TodoTask::Id>& tasks, bool missed) const;
    QString _nameOf(const TodoTask& task) const;
    void _showInTray(const Notice& notice, const QList<TodoTask::Id>& tasks);
    void _done(const QList<TodoTask::Id>& tasks);
    void _snooze(const QList<TodoTask::Id>& tasks);
    void _open(const QList<TodoTask::Id>& tasks);

    std::shared_ptr<TaskStorage> m_storage;
    MainWindow* m_window;
    std::unique_ptr<ReminderSchedule> m_schedule;
    DesktopNotifications* m_notifications;
    DayWatcher* m_dayWatcher;
    // The tasks of each notification still on screen.
    QHash<uint, QList<TodoTask::Id>> m_shown;
    // The tasks of the last balloon, which a click on it opens.
    QList<TodoTask::Id> m_trayTasks;
    QMenu* m_menu = nullptr;
    QAction* m_enabledAction = nullptr;
    QMenu* m_timeMenu = nullptr;
};
