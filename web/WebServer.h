#pragma once

#include <QHttpServer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

#include "config/WebSettings.h"
#include "web/ConnectionCap.h"
#include "web/RaceService.h"

namespace zun::web {

// The race web service on the network: the page from the program's resources over HTTP (or
// HTTPS with the configured certificate), the browsers' WebSockets to the RaceService, and
// the 10 ms beat that runs it. It holds no more browser connections than its settings allow,
// from one address and from all.
class WebServer : public QObject {
    Q_OBJECT
  public:
    // resourcePrefix: where the page's files are in the program's resources (":/page").
    WebServer(RaceService& service, QString resourcePrefix, QObject* parent = nullptr);
    ~WebServer() override;

    // Starts listening; the port listened on, or an error text.
    struct Started {
        quint16 port = 0;
        QString error;
    };
    Started listen(const config::WebSettings& settings);

    // What pupils type to reach the page, shown with its QR code.
    void setJoinAddress(const QString& url) { joinAddress_ = url; }

  private:
    void acceptSockets();

    RaceService& service_;
    QString prefix_;
    QString joinAddress_;
    QHttpServer http_;
    ConnectionCap cap_{{config::WebSettings::kDefaultMaxConnectionsPerAddress,
                        config::WebSettings::kDefaultMaxConnections}};
    QTimer beat_;
};

}  // namespace zun::web
