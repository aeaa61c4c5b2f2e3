// Fake desktop services for the tests of holding off the screensaver: each on a session-bus
// connection of its own, recording every call and answering as the test says.
#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx::test {

enum TAnswer { anReply, anError, anLate, anNever };

// One fake service on a connection of its own (so that calls travel through the bus), at
// one object path and its sub-paths. It records every call and answers as told.
class TFakeService : public QDBusVirtualObject {
 public:
  struct TCall {
    QString Path, Interface, Member;
    QList<QVariant> Args;
  };

  TFakeService(const QString& service, const QString& path, TAnswer answer)
      : FName(QStringLiteral("fake-%1").arg(++Serial())),
        FBus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, FName)),
        FService(service),
        FAnswer(answer) {
    EXPECT_TRUE(FBus.isConnected());
    EXPECT_TRUE(FBus.registerVirtualObject(path, this, QDBusConnection::SubPath));
    EXPECT_TRUE(FBus.registerService(service));
  }
  ~TFakeService() override {
    // The name is given up before the next test's service asks for it.
    FBus.unregisterService(FService);
    QDBusConnection::disconnectFromBus(FName);
  }

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    Calls.push_back({message.path(), message.interface(), message.member(), message.arguments()});
    QDBusMessage reply;
    const QString member = message.member();
    if (member == QLatin1String("Inhibit") && message.path().endsWith(QLatin1String("desktop")))
      reply = message.createReply(QVariant::fromValue(QDBusObjectPath(kRequest)));
    else if (member == QLatin1String("Inhibit"))
      reply = message.createReply(QVariant::fromValue(kCookie));
    else
      reply = message.createReply();
    const bool answersInhibit = member == QLatin1String("Inhibit");
    if (answersInhibit && FAnswer == anError)
      reply = message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                       QStringLiteral("not today"));
    if (answersInhibit && FAnswer == anLate) {
      Late = reply;
      return true;
    }
    if (answersInhibit && FAnswer == anNever) return true;
    connection.send(reply);
    return true;
  }

  // Sends the answer that was held back.
  void AnswerNow() { FBus.send(Late); }

  std::vector<std::string> Members() const {
    std::vector<std::string> out;
    for (const TCall& c : Calls) out.push_back(c.Member.toStdString());
    return out;
  }

  static constexpr uint32_t kCookie = 4711;
  static inline const QString kRequest =
      QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/vx1");
  std::vector<TCall> Calls;
  QDBusMessage Late;

 private:
  static int& Serial() {
    static int serial = 0;
    return serial;
  }
  QString FName;
  QDBusConnection FBus;
  QString FService;
  TAnswer FAnswer;
};

inline std::unique_ptr<TFakeService> FakeScreenSaver(TAnswer answer = anReply) {
  return std::make_unique<TFakeService>(QStringLiteral("org.freedesktop.ScreenSaver"),
                                        QStringLiteral("/org/freedesktop/ScreenSaver"), answer);
}

inline std::unique_ptr<TFakeService> FakePortal(TAnswer answer = anReply) {
  return std::make_unique<TFakeService>(QStringLiteral("org.freedesktop.portal.Desktop"),
                                        QStringLiteral("/org/freedesktop/portal/desktop"), answer);
}

}  // namespace vx::test
