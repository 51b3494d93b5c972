/*
 * Carries termination signals out of the signal handler into the Qt event loop through a socket
 * pair. The handler writes the signal number to one end, and a notifier on the other end reads it,
 * announces it and ends the loop. The descriptors are shared by the whole process, so only one
 * object may be installed at a time.
 */
#include "terminationsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};
const int watchedSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int signalNumber)
{
    // write() may change errno, and the interrupted code could be about to read its own value.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    // Non-blocking ends keep the handler from hanging on a full buffer and let the read loop stop
    // once it is empty. On failure the signals keep their previous handling.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;

    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::_onReadable);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : watchedSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // The default handling returns before the sockets close, so a late signal cannot write to a
    // closed descriptor.
    for (int signalNumber : watchedSignals)
        ::signal(signalNumber, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::_onReadable()
{
    unsigned char byte = 0;
    // Several signals may be waiting by the time the loop gets here; each byte is reported
    // separately.
    while (::read(signalPipe[1], &byte, 1) == 1) {
        Q_EMIT received(byte);
        // exit(), not quit(): it also ends a modal loop that runs before the main one.
        QCoreApplication::exit(0);
    }
}
