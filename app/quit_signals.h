#pragma once

#include <QObject>
#include <vector>

class QSocketNotifier;

// Brings SIGTERM, SIGINT and SIGHUP into the event loop, where the program can close as its
// window's close button closes it. The signal handler only writes the signal's number to a pipe; a
// socket notifier reads it on the event loop and emits received(). One may exist at a time.
class QuitSignals final : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

signals:
    // SIGTERM, SIGINT or SIGHUP arrived.
    void received();

private:
    void drain();

    int pipe[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
    // The signals handled here, to give back to their default at the end.
    std::vector<int> installed;
};
