/*
 * Tells the user of due tasks and carries out the answers. The schedule reports tasks to _onDue,
 * which asks the desktop service for a notification and falls back to the tray balloon if that
 * fails. m_shown links each notification's id to its tasks until it is answered or closed, and
 * _onAction looks them up there. The menu mirrors the settings, so each setter stores its value
 * before calling _updateMenu.
 */
#include "ui/reminders.h"

#include "app/programsettings.h"
#include "store/taskstorage.h"
#include "store/undoscope.h"
#include "ui/desktopnotifications.h"
#include "ui/mainwindow.h"
#include "ui/systemtray.h"
#include "ui/trayicon.h"
#include "widgets/daywatcher.h"

#include <QActionGroup>
#include <QLocale>
#include <QMenu>
#include <QPointer>

namespace {

const QString doneKey = QStringLiteral("done");
const QString snoozeKey = QStringLiteral("snooze");
// The key a click on the notification itself sends.
const QString openKey = QStringLiteral("default");

// The times of day the menu offers for all-day tasks.
const int offeredHours[] = {6, 7, 8, 9, 10, 12};

ProgramSettings* settings()
{
    return dynamic_singleton<ProgramSettings>::object();
}

// startOfDay() rather than 00:00, as a clock change can skip midnight. A task due exactly at the
// start of a day counts as all-day.
bool isAllDay(const QDateTime& due)
{
    return due == due.date().startOfDay();
}

} // namespace

Reminders::Reminders(std::shared_ptr<TaskStorage> storage, MainWindow* window, ReminderSchedule::Clock clock)
    : QObject(window)
    , m_storage(std::move(storage))
    , m_window(window)
    , m_schedule(std::make_unique<ReminderSchedule>(m_storage.get(), std::move(clock)))
    , m_notifications(new DesktopNotifications(this))
    , m_dayWatcher(new DayWatcher(this))
{
    connect(m_schedule.get(), &ReminderSchedule::remindersDue, this, &Reminders::_onDue);
    connect(m_notifications, &DesktopNotifications::actionInvoked, this, &Reminders::_onAction);
    connect(m_notifications, &DesktopNotifications::closed, this, [this](uint id) { m_shown.remove(id); });
    // A wake, a set clock or another time zone: every reminder is worked out again.
    connect(m_dayWatcher, &DayWatcher::dayChanged, m_schedule.get(), &ReminderSchedule::rebuild);

    // Set before the start, so the first reminders are already worked out with this time. The
    // signals above are connected by then as well.
    m_schedule->setAllDayTime(settings()->m_allDayReminderTime);
    _buildMenu();
    if (settings()->m_reminders)
        m_schedule->start(settings()->m_remindedUntil);
}

Reminders::~Reminders()
{
    // Turned off, nothing is owed: the next start begins from the present.
    settings()->m_remindedUntil = m_schedule->isRunning() ? m_schedule->remindedUntil() : QDateTime::currentDateTime();
    // Their buttons would have nobody to answer them once the program is gone.
    m_notifications->closeBeforeExit(m_shown.keys());
    // The menu was made without a parent, so nothing else deletes it.
    delete m_menu;
}

void Reminders::setEnabled(bool on)
{
    settings()->m_reminders = on;
    // Switched on by hand, it starts without a stored moment, unlike at program start. One already
    // running is not restarted.
    if (on && !m_schedule->isRunning())
        m_schedule->start(QDateTime());
    else if (!on)
        m_schedule->stop();
    _updateMenu();
}

void Reminders::setAllDayTime(const QTime& time)
{
    if (!time.isValid())
        return;
    settings()->m_allDayReminderTime = time;
    m_schedule->setAllDayTime(time);
    _updateMenu();
}

void Reminders::_buildMenu()
{
    m_menu = new QMenu;
    // The texts are left empty here and filled in by retranslate, which also serves a change of
    // language.
    m_enabledAction = m_menu->addAction(QString(), this, [this](bool on) { setEnabled(on); });
    m_enabledAction->setCheckable(true);
    m_timeMenu = m_menu->addMenu(QString());
    retranslate();
    _updateMenu();
}

void Reminders::retranslate()
{
    m_menu->setTitle(tr("Reminders"));
    m_enabledAction->setText(tr("Remind of due tasks"));
    m_timeMenu->setTitle(tr("All-day tasks at"));
}

void Reminders::_updateMenu()
{
    m_enabledAction->setChecked(settings()->m_reminders);
    m_timeMenu->setEnabled(settings()->m_reminders);
    m_timeMenu->clear();
    QList<QTime> times;
    for (int hour : offeredHours)
        times.append(QTime(hour, 0));
    // A time set in the file shows among the offered ones.
    const QTime current = m_schedule->allDayTime();
    // A stored time of 7:30 is not offered, so it is added and sorted in between 7:00 and 8:00.
    if (!times.contains(current)) {
        times.append(current);
        std::sort(times.begin(), times.end());
    }
    // The group makes the times exclude each other, so one is ticked at a time.
    auto* group = new QActionGroup(m_timeMenu);
    for (const QTime& time : std::as_const(times)) {
        QAction* action = m_timeMenu->addAction(time.toString(ProgramSettings::timeFormat()), this,
                                                [this, time] { setAllDayTime(time); });
        action->setCheckable(true);
        action->setChecked(time == current);
        group->addAction(action);
    }
}

QString Reminders::_nameOf(const TodoTask& task) const
{
    const QString name = task.name().simplified();
    return name.isEmpty() ? tr("Unnamed task") : name;
}

// One task reminded of in time gets its name as the title. Several, or any missed, get a count as
// the title and a line for each task.
Reminders::Notice Reminders::_notice(const QList<TodoTask::Id>& tasks, bool missed) const
{
    const QString timeFormat = ProgramSettings::timeFormat();
    if (tasks.size() == 1 && !missed) {
        const TodoTask task = m_storage->get(tasks.first());
        const QDateTime due = task.timeDue().toLocalTime();
        return {_nameOf(task),
                isAllDay(task.timeDue()) ? tr("Due today") : tr("Due at %1").arg(due.time().toString(timeFormat))};
    }
    QStringList lines;
    for (const TodoTask::Id& id : tasks.mid(0, ms_listedNames)) {
        const TodoTask task = m_storage->get(id);
        const QDateTime due = task.timeDue().toLocalTime();
        QString when = QLocale().toString(due.date(), QLocale::ShortFormat);
        if (!isAllDay(task.timeDue()))
            when += QLatin1Char(' ') + due.time().toString(timeFormat);
        lines.append(tr("%1 (%2)").arg(_nameOf(task), when));
    }
    // If ms_listedNames were 5, seven tasks would give five lines and "and 2 more".
    if (tasks.size() > ms_listedNames)
        lines.append(tr("and %n more", nullptr, int(tasks.size() - ms_listedNames)));
    // Several come together unless they were missed: a single one missed still says so.
    const int count = int(tasks.size());
    QString title = tr("%n tasks due", nullptr, count);
    if (missed)
        title = count == 1 ? tr("1 reminder missed") : tr("%n reminders missed", nullptr, count);
    return {title, lines.join(QLatin1Char('\n'))};
}

void Reminders::_onDue(const QList<TodoTask::Id>& tasks, bool missed)
{
    const Notice notice = _notice(tasks, missed);
    // The service reads the body as markup: the user's names are escaped.
    const QList<DesktopNotifications::Action> actions = {
        {doneKey, tr("Done")}, {snoozeKey, tr("Snooze 10 minutes")}, {openKey, tr("Open")}};
    // The answer may come after this object is gone; the guarded pointer is then null and both
    // callbacks do nothing.
    QPointer<Reminders> self(this);
    m_notifications->notify(
        notice.title, notice.body.toHtmlEscaped(), actions,
        [self, tasks](uint id) {
            if (!self)
                return;
            self->m_shown.insert(id, tasks);
            emit self->notified(id, tasks);
        },
        [self, notice, tasks] {
            // The balloon gets the body as it is, without the escaping made for the service.
            if (self)
                self->_showInTray(notice, tasks);
        });
}

void Reminders::_showInTray(const Notice& notice, const QList<TodoTask::Id>& tasks)
{
    TrayIcon* tray = m_window->trayIcon();
    // Without a tray the counters of the group panel are all there is.
    if (!tray || !tray->isVisible() || !SystemTray::isAvailable())
        return;
    // A click on a balloon brings no id, so the tasks of the latest one are kept for
    // openBalloonTasks.
    m_trayTasks = tasks;
    tray->showReminder(notice.title, notice.body);
    // Id 0 tells listeners that the tray showed it, not the service.
    emit notified(0, tasks);
}

void Reminders::openBalloonTasks()
{
    _open(m_trayTasks);
}

void Reminders::_onAction(uint id, const QString& key)
{
    // Other programs' notifications send their actions on the same bus.
    const auto shown = m_shown.constFind(id);
    if (shown == m_shown.cend())
        return;
    // Copied, because erasing the entry would leave a reference dangling.
    const QList<TodoTask::Id> tasks = *shown;
    m_shown.erase(shown);
    if (key == doneKey)
        _done(tasks);
    else if (key == snoozeKey)
        _snooze(tasks);
    else if (key == openKey)
        _open(tasks);
    // Closed for any key, even one not handled above.
    m_notifications->close(id);
}

void Reminders::_done(const QList<TodoTask::Id>& tasks)
{
    // Lives until the method returns, so it spans every completion below.
    const UndoScope step(m_storage, QString());
    // Taken once, so that all the tasks get the same time of completion.
    const QDateTime now = QDateTime::currentDateTime();
    for (const TodoTask::Id& id : tasks)
        m_storage->completeTask(id, true, now);
}

void Reminders::_snooze(const QList<TodoTask::Id>& tasks)
{
    for (const TodoTask::Id& id : tasks)
        m_schedule->snooze(id, ms_snoozeMsecs);
}

void Reminders::_open(const QList<TodoTask::Id>& tasks)
{
    // The window can bring up one task, so the first stands for the rest.
    if (!tasks.isEmpty())
        m_window->showTask(tasks.first());
}
