#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "test_database.h"

namespace {

// Three workstations signing one unknown login in at the same moment, each a process of its
// own: one row. Each is refused, as a new user, or as the blocked user that the first one
// added a moment before; none fails on the key.
TEST(FirstSignIn, ThreeWorkstationsAtOnceLeaveOneRow) {
  TestDatabase db;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    const QString login = QStringLiteral("new.person.%1").arg(round);
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1000;
    std::vector<std::unique_ptr<QProcess>> workstations;
    for (int i = 0; i < 3; ++i) {
      auto p = std::make_unique<QProcess>();
      p->setProcessChannelMode(QProcess::MergedChannels);
      p->start(FIRST_SIGN_IN_PATH,
               {"--database", db.name(), "--login", login, "--start-ms", QString::number(start)});
      workstations.push_back(std::move(p));
    }
    QStringList said;
    for (auto& p : workstations) {
      p->waitForFinished(60000);
      said << QString::fromUtf8(p->readAll()).trimmed();
    }
    EXPECT_EQ(said.count("new") + said.count("blocked"), 3) << said.join(" | ").toStdString();
    EXPECT_GE(said.count("new"), 1) << said.join(" | ").toStdString();
    EXPECT_EQ(db.connection()
                  .select("SELECT COUNT(*) FROM users_recipe WHERE name = :N", {{"N", login}})
                  .value(0, 0),
              "1");
  }
}

}  // namespace
