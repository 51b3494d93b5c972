/*
 * Saves metrics, settings and tasks, in that order, when the session manager asks for it. Each is
 * written only if its singleton already exists, so a request during start-up or shutdown saves
 * just what is there.
 */
#include "odvapp.h"

#include "app/loghelper.h"
#include "app/pathhelper.h"
#include "app/programsettings.h"
#include "app/taskcore.h"
#include "app/usermetrics.h"

#include <QSessionManager>

OdvApp::OdvApp(const QString& id, int& argc, char** argv)
    : SingleApplication(id, argc, argv)
{
    // A direct connection finishes the saving before the signal returns to the session manager.
    connect(this, &QGuiApplication::commitDataRequest, this, &OdvApp::commitData, Qt::DirectConnection);
}

OdvApp::~OdvApp() = default;

void OdvApp::commitData(QSessionManager& manager)
{
    Q_UNUSED(manager)
    saveSessionState();
}

void OdvApp::saveSessionState()
{
    LOG_DEBUG(QStringLiteral("in"));
    // Nothing here may create a service that start-up has not made.
    if (dynamic_singleton<UserMetrics>::exists())
        dynamic_singleton<UserMetrics>::object()->save(PathHelper::metricsFile());
    if (dynamic_singleton<ProgramSettings>::exists())
        dynamic_singleton<ProgramSettings>::object()->save(PathHelper::settingsFile());
    if (dynamic_singleton<TaskCore>::exists()) {
        // TaskCore may exist without a store, hence the second check.
        if (const auto storage = TaskCore::store())
            storage->commitNow();
    }
    LOG_DEBUG(QStringLiteral("out"));
    if (dynamic_singleton<logging::LogHelper>::exists())
        dynamic_singleton<logging::LogHelper>::object()->flush();
}
