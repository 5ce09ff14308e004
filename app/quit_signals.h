#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QSocketNotifier;

// Brings SIGTERM, SIGINT and SIGHUP into the event loop, where the program can close as its
// window's close button closes it. The signal handler only writes the signal's number to a pipe; a
// socket notifier reads it on the event loop and emits received(). A signal that comes before
// there is an event loop waits in the pipe. One may exist at a time.
class QuitSignals final : public QObject {
    Q_OBJECT

public:
    // Catches the signals from now on, before there is an application object.
    QuitSignals();
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Reads the signals caught, those that came before too, on the application's event loop for
    // as long as the application object lives; it must exist.
    void listen();

signals:
    // SIGTERM, SIGINT or SIGHUP arrived.
    void received();

private:
    void drain();

    int pipe[2] = {-1, -1};
    // Owned by the application object, with which it ends.
    QPointer<QSocketNotifier> notifier;
    // The signals handled here, to give back to their default at the end.
    std::vector<int> installed;
};
