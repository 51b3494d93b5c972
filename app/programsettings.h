#pragma once

#include "app/dynamicsingleton.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QTime>

// The user's program settings, kept in "settings.ini". Fields are read and changed in place.
class ProgramSettings
{
public:
    bool load(const QString& filePath);
    void save(const QString& filePath) const;
    void resetToDefaults();
    void upgradeSettings();
    // True on a first run and on the first run after an upgrade.
    bool isUpgradeNeeded() const;

    static QString uiLanguage();
    static QString dateFormat();
    // The user's short time format, without seconds.
    static QString timeFormat();

    bool m_compactView;
    QRect m_mainWindowFrame;
    int m_groupPanelWidth;
    bool m_openWindowOnStartup;
    bool m_runOnSystemStartup;
    bool m_showNotifications;
    // Dates, times and repetitions typed into a new task's text become its due date and repeat.
    bool m_quickAddPhrases;
    // "Today" and "Upcoming" in the group panel.
    bool m_showDueLists;
    // "system" (the desktop's preference), "light" or "dark".
    QString m_colorScheme;
    // Reminders of due tasks, and the time of day of those of all-day tasks.
    bool m_reminders;
    QTime m_allDayReminderTime;
    // Every reminder up to this moment was given: what falls due later while the program is not
    // running comes at its next start.
    QDateTime m_remindedUntil;
    QString m_dateFormat;
    QString m_timeFormat;
    QString m_uiLanguage;
    QString m_version;

protected:
    ProgramSettings();
};
