// A later start in miniature, as the program makes it: exits 0 when the running instance took the
// message, 3 when it could not be delivered, 4 when no other instance runs, 5 when no instance
// answered and this start took the lock over. A request's answer is printed; 6 when an older
// instance took it for a plain message.
#include "app/singleapplication.h"

#include <cstdio>

int main(int argc, char** argv)
{
    SingleApplication app(QStringLiteral(ODV_TEST_APP_ID), argc, argv);
    if (!app.isRunning())
        return 4;
    const QString message = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("show");
    if (InstanceChannel::isRequest(message.toUtf8())) {
        const InstanceChannel::Answer answer = app.channel()->request(message.toUtf8(), 2000);
        std::fwrite(answer.reply.constData(), 1, size_t(answer.reply.size()), stdout);
        return answer.state == InstanceChannel::Answer::Answered     ? 0
            : answer.state == InstanceChannel::Answer::OlderInstance ? 6
                                                                     : 3;
    }
    if (app.sendMessage(message, 2000))
        return 0;
    return app.takeOverStaleLock() ? 5 : 3;
}
