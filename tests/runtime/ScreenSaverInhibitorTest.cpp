// The screensaver inhibitor against fake desktop services on a private session bus: what
// reaches the services, in which order, with which cookie or request; falling back from
// one service to the next; answers that come late or never.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/ScreenSaverInhibitor.h"
#include "tests/runtime/FakeDesktopService.h"
#include "tests/support/WaitUntil.h"

namespace vx::test {
namespace {

// Handles events for a while, for messages that should not come.
void Settle(int ms = 300) {
  WaitUntil([] { return false; }, std::chrono::milliseconds(ms));
}

// Waits until the inhibitor has settled on a method (or on none).
bool Settled(const TScreenSaverInhibitor& inhibitor) {
  return WaitUntil([&] { return !inhibitor.Pending(); });
}

TEST(ScreenSaverInhibitor, ScreenSaverServiceGetsInhibitThenUnInhibitWithItsCookie) {
  auto saver = FakeScreenSaver();
  TScreenSaverInhibitor inhibitor;
  int changes = 0;
  inhibitor.OnChange = [&] { ++changes; };
  inhibitor.Inhibit(QStringLiteral("Slide show"));
  inhibitor.Inhibit(QStringLiteral("Slide show"));  // asked already: nothing more is sent
  EXPECT_TRUE(inhibitor.Inhibited());
  EXPECT_EQ(inhibitor.Method(), imNone);  // the answer has not come yet
  ASSERT_TRUE(WaitUntil([&] { return inhibitor.Method() == imScreenSaver; }));
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(saver->Calls.size(), 1u);
  const auto& inhibit = saver->Calls[0];
  EXPECT_EQ(inhibit.Interface, QStringLiteral("org.freedesktop.ScreenSaver"));
  EXPECT_EQ(inhibit.Member, QStringLiteral("Inhibit"));
  ASSERT_EQ(inhibit.Args.size(), 2);
  EXPECT_EQ(inhibit.Args[0].toString(), QStringLiteral("Pictavia"));
  EXPECT_EQ(inhibit.Args[1].toString(), QStringLiteral("Slide show"));

  inhibitor.Release();
  inhibitor.Release();  // released already: nothing more is sent
  EXPECT_FALSE(inhibitor.Inhibited());
  EXPECT_EQ(inhibitor.Method(), imNone);
  ASSERT_TRUE(WaitUntil([&] { return saver->Calls.size() >= 2; }));
  Settle();
  ASSERT_EQ(saver->Members(), (std::vector<std::string>{"Inhibit", "UnInhibit"}));
  ASSERT_EQ(saver->Calls[1].Args.size(), 1);
  EXPECT_EQ(saver->Calls[1].Args[0].toUInt(), TFakeService::kCookie);

  // Asked again, it asks the service again.
  inhibitor.Inhibit(QStringLiteral("Slide show"));
  ASSERT_TRUE(WaitUntil([&] { return inhibitor.Method() == imScreenSaver; }));
  EXPECT_EQ(saver->Members(), (std::vector<std::string>{"Inhibit", "UnInhibit", "Inhibit"}));
}

TEST(ScreenSaverInhibitor, DestroyingItReleases) {
  auto saver = FakeScreenSaver();
  auto inhibitor = std::make_unique<TScreenSaverInhibitor>();
  inhibitor->Inhibit(QStringLiteral("Slide show"));
  ASSERT_TRUE(WaitUntil([&] { return inhibitor->Method() == imScreenSaver; }));
  inhibitor.reset();
  ASSERT_TRUE(WaitUntil([&] { return saver->Calls.size() >= 2; }));
  EXPECT_EQ(saver->Members(), (std::vector<std::string>{"Inhibit", "UnInhibit"}));
  EXPECT_EQ(saver->Calls[1].Args.value(0).toUInt(), TFakeService::kCookie);
}

TEST(ScreenSaverInhibitor, PortalIsAskedWhenTheScreenSaverServiceFails) {
  // What the screensaver service does, and whether a portal is there: the method that ends
  // up holding, and what each service was sent in the end (after Release).
  const struct {
    const char* Name;
    bool HaveSaver;
    TAnswer Saver;
    bool HavePortal;
    TInhibitMethod Expected;
    std::vector<std::string> SaverCalls, PortalCalls;
  } cases[] = {
      {"service answers", true, anReply, true, imScreenSaver, {"Inhibit", "UnInhibit"}, {}},
      {"no service", false, anReply, true, imPortal, {}, {"Inhibit", "Close"}},
      {"service fails", true, anError, true, imPortal, {"Inhibit"}, {"Inhibit", "Close"}},
      {"service silent", true, anNever, true, imPortal, {"Inhibit"}, {"Inhibit", "Close"}},
      {"nothing there", false, anReply, false, imNone, {}, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto saver = k.HaveSaver ? FakeScreenSaver(k.Saver) : nullptr;
    auto portal = k.HavePortal ? FakePortal() : nullptr;
    TScreenSaverInhibitor inhibitor;
    // Long enough that a loaded machine's answer comes in time; only "service silent" waits it.
    inhibitor.SetCallTimeout(2000);
    inhibitor.Inhibit(QStringLiteral("Slide show"));
    ASSERT_TRUE(Settled(inhibitor));
    EXPECT_EQ(inhibitor.Method(), k.Expected) << InhibitMethodName(inhibitor.Method());
    EXPECT_TRUE(inhibitor.Inhibited());
    if (portal != nullptr && !portal->Calls.empty()) {
      const auto& inhibit = portal->Calls[0];
      EXPECT_EQ(inhibit.Interface, QStringLiteral("org.freedesktop.portal.Inhibit"));
      ASSERT_EQ(inhibit.Args.size(), 3);
      EXPECT_EQ(inhibit.Args[0].toString(), QString());  // no parent window
      EXPECT_EQ(inhibit.Args[1].toUInt(), 8u);           // idle
      const QVariantMap options = qdbus_cast<QVariantMap>(inhibit.Args[2]);
      EXPECT_EQ(options.value(QStringLiteral("reason")).toString(), QStringLiteral("Slide show"));
    }
    inhibitor.Release();
    // The release's calls may take a while on a loaded machine; then nothing more may come.
    WaitUntil(
        [&] {
          return (saver ? saver->Members() : std::vector<std::string>{}) == k.SaverCalls &&
                 (portal ? portal->Members() : std::vector<std::string>{}) == k.PortalCalls;
        },
        std::chrono::seconds(5));
    Settle();
    EXPECT_EQ(saver ? saver->Members() : std::vector<std::string>{}, k.SaverCalls);
    EXPECT_EQ(portal ? portal->Members() : std::vector<std::string>{}, k.PortalCalls);
    if (portal != nullptr && portal->Calls.size() == 2) {
      // The request that Inhibit returned is the one closed.
      EXPECT_EQ(portal->Calls[1].Path, TFakeService::kRequest);
      EXPECT_EQ(portal->Calls[1].Interface, QStringLiteral("org.freedesktop.portal.Request"));
    }
  }
}

TEST(ScreenSaverInhibitor, AnAnswerAfterReleaseIsReleasedAtOnce) {
  enum TThen { thRelease, thDestroy, thReleaseAndAskAgain };
  for (TThen then : {thRelease, thDestroy, thReleaseAndAskAgain}) {
    SCOPED_TRACE(then == thRelease ? "Release" : then == thDestroy ? "destroy" : "ask again");
    auto saver = FakeScreenSaver(anLate);
    auto inhibitor = std::make_unique<TScreenSaverInhibitor>();
    inhibitor->Inhibit(QStringLiteral("Slide show"));
    ASSERT_TRUE(WaitUntil([&] { return saver->Calls.size() == 1; }));
    EXPECT_TRUE(inhibitor->Pending());
    if (then == thDestroy)
      inhibitor.reset();
    else
      inhibitor->Release();
    if (then == thReleaseAndAskAgain) inhibitor->Inhibit(QStringLiteral("Slide show"));
    Settle(100);
    saver->AnswerNow();
    if (then == thReleaseAndAskAgain) {
      // The answer to the first request serves the second one: nothing is released.
      ASSERT_TRUE(WaitUntil([&] { return inhibitor->Method() == imScreenSaver; }));
      Settle();
      EXPECT_EQ(saver->Members(), std::vector<std::string>{"Inhibit"});
      continue;
    }
    ASSERT_TRUE(WaitUntil([&] { return saver->Calls.size() >= 2; }));
    Settle();
    EXPECT_EQ(saver->Members(), (std::vector<std::string>{"Inhibit", "UnInhibit"}));
    EXPECT_EQ(saver->Calls[1].Args.value(0).toUInt(), TFakeService::kCookie);
    if (inhibitor != nullptr) {
      EXPECT_FALSE(inhibitor->Pending());
      EXPECT_EQ(inhibitor->Method(), imNone);
    }
  }
}

}  // namespace
}  // namespace vx::test
