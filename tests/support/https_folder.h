#pragma once

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

// A certificate for 127.0.0.1 made with openssl for this test run.
struct TestCertificate {
  TestCertificate() {
    QProcess openssl;
    openssl.start(
        "openssl",
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem"), "-days", "2",
         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    openssl.waitForFinished(30000);
    QFile c(dir.filePath("cert.pem")), k(dir.filePath("key.pem"));
    if (c.open(QIODevice::ReadOnly)) certificate = QSslCertificate(c.readAll());
    if (k.open(QIODevice::ReadOnly)) key = QSslKey(k.readAll(), QSsl::Ec);
  }
  // This process's downloads trust it from now on.
  void trust() const {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(c);
  }
  QTemporaryDir dir;
  QSslCertificate certificate;
  QSslKey key;
};

// An update location on loopback: HTTPS answers from a table of paths. A path not in the
// table is a 404; a path marked to break off sends its length and then half its body; a
// silent location accepts and never answers.
class HttpsFolder {
 public:
  enum class Answer { Whole, BreakOff };
  explicit HttpsFolder(const TestCertificate& certificate) {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificate(certificate.certificate);
    c.setPrivateKey(certificate.key);
    server_.setSslConfiguration(c);
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) serve(s);
    });
  }
  QString address() const {
    return QStringLiteral("https://127.0.0.1:%1/").arg(server_.serverPort());
  }
  void put(const QString& path, const QByteArray& body, Answer answer = Answer::Whole) {
    files_[path] = {body, answer};
  }
  void remove(const QString& path) { files_.erase(path); }
  // Every path asked for, in order.
  std::vector<QString> requests;
  bool silent = false;

 private:
  void serve(QTcpSocket* socket) {
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
      buffer->append(socket->readAll());
      const qsizetype end = buffer->indexOf("\r\n\r\n");
      if (end < 0) return;
      const QList<QByteArray> line = buffer->left(buffer->indexOf("\r\n")).split(' ');
      const QString path = line.size() > 1 ? QString::fromUtf8(line[1]).mid(1) : QString();
      buffer->remove(0, end + 4);
      requests.push_back(path);
      if (silent) return;
      const auto file = files_.find(path);
      if (file == files_.end()) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      } else {
        const QByteArray& body = file->second.body;
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n");
        socket->write(file->second.answer == Answer::Whole ? body : body.left(body.size() / 2));
      }
      socket->disconnectFromHost();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
  struct File {
    QByteArray body;
    Answer answer;
  };
  QSslServer server_;
  std::map<QString, File> files_;
};

// A loopback port where nothing listens: every connection is refused.
inline quint16 refusing_port() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  return probe.serverPort();
}
