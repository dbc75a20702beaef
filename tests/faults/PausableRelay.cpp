/*
 * Relays each loopback connection to the target port from this thread's own event loop. run
 * accepts clients, opens one upstream socket per client, and a 2 ms timer copies bytes both ways
 * unless paused. The constructor waits until run publishes the listening port, and the destructor
 * stops the loop and joins the thread.
 */
#include "PausableRelay.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <vector>

namespace zun::testing {

PausableRelay::PausableRelay(int targetPort) : targetPort_(targetPort) {
    start();
    // Spins until run stores the port, or until the thread ends because listen failed, which
    // leaves port at 0.
    while (port_.load() == 0 && isRunning()) {
        QThread::yieldCurrentThread();
    }
}

PausableRelay::~PausableRelay() {
    quit();
    wait();
}

void PausableRelay::run() {
    QTcpServer server;
    struct Pair {
        std::unique_ptr<QTcpSocket> client;
        std::unique_ptr<QTcpSocket> upstream;
    };
    std::vector<Pair> pairs;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* c = server.nextPendingConnection()) {
            // Detached from the server so that the unique_ptr in pairs alone owns and deletes it.
            c->setParent(nullptr);
            auto up = std::make_unique<QTcpSocket>();
            up->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(targetPort_));
            pairs.push_back({std::unique_ptr<QTcpSocket>(c), std::move(up)});
        }
    });
    // Polled rather than driven by readyRead, so that bytes held back while paused move on
    // as soon as the pause ends.
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [&] {
        if (paused_.load()) {
            return;
        }
        for (Pair& p : pairs) {
            // Client bytes stay queued until the upstream connection completes.
            if (p.upstream->state() != QAbstractSocket::ConnectedState) {
                continue;
            }
            if (p.client->bytesAvailable() > 0) {
                p.upstream->write(p.client->readAll());
            }
            if (p.upstream->bytesAvailable() > 0) {
                p.client->write(p.upstream->readAll());
            }
            // A close on either side closes the other; pairs stay in the vector.
            if (p.client->state() == QAbstractSocket::UnconnectedState) {
                p.upstream->disconnectFromHost();
            } else if (p.upstream->state() == QAbstractSocket::UnconnectedState) {
                p.client->disconnectFromHost();
            }
        }
    });
    pump.start(2);
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        return;
    }
    // Stored only after listen succeeds, which releases the constructor's wait.
    port_.store(server.serverPort());
    exec();
}

}  // namespace zun::testing
