#pragma once

#include "app/pathhelper.h"
#include "app/programsettings.h"
#include "app/taskcore.h"
#include "store/taskstorage.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/mainwindow.h"
#include "ui/systemtray.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

// The main window shown and active on the program's own storage, with two custom groups, Work
// (current) and Home. The database goes with the fixture.
class ShownWindow
{
public:
    // Once per test case: default settings and a tray, so that closing hides.
    static void prepare()
    {
        dynamic_singleton<ProgramSettings>::object()->resetToDefaults();
        SystemTray::setAvailableForTesting(true);
    }

    ShownWindow()
    {
        m_ready = QDir().mkpath(QFileInfo(PathHelper::databaseFile()).absolutePath())
            && dynamic_singleton<TaskCore>::object()->init() == TaskStorage::ErrorNone;
        if (!m_ready)
            return;
        m_work = storage()->createGroup(QStringLiteral("Work"), QString());
        m_home = storage()->createGroup(QStringLiteral("Home"), QString());
        m_window = std::make_unique<MainWindow>(nullptr);
        m_window->show();
        m_ready = QTest::qWaitForWindowActive(m_window.get());
        m_window->groupPanel()->setCurrentGroup(m_work);
    }

    ~ShownWindow()
    {
        m_window.reset();
        dynamic_singleton<TaskCore>::destroy();
        QFile::remove(PathHelper::databaseFile());
    }

    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    bool ready() const { return m_ready; }
    MainWindow* window() const { return m_window.get(); }
    std::shared_ptr<TaskStorage> storage() const { return TaskCore::store(); }
    const FocusGroup::Id& work() const { return m_work; }
    const FocusGroup::Id& home() const { return m_home; }

private:
    bool m_ready = false;
    std::unique_ptr<MainWindow> m_window;
    FocusGroup::Id m_work;
    FocusGroup::Id m_home;
};
