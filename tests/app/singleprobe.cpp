// A later start in miniature, as the program makes it: exits 0 when the running instance took the
// message, 3 when it could not be delivered, 4 when no other instance runs, 5 when no instance
// answered and this start took the lock over.
#include "app/singleapplication.h"

int main(int argc, char** argv)
{
    SingleApplication app(QStringLiteral(ODV_TEST_APP_ID), argc, argv);
    if (!app.isRunning())
        return 4;
    const QString message = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("show");
    if (app.sendMessage(message, 2000))
        return 0;
    return app.takeOverStaleLock() ? 5 : 3;
}
