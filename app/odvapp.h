#pragma once

#include "app/singleapplication.h"

class QSessionManager;

// The application object: saves all state when the desktop session ends.
class OdvApp : public SingleApplication
{
    Q_OBJECT

public:
    OdvApp(const QString& id, int& argc, char** argv);
    ~OdvApp() override;

public Q_SLOTS:
    void commitData(QSessionManager& manager);

public:
    // What the session's save request writes: everything, since the event loop may never return.
    void saveSessionState();
};
