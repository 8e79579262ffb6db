#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/errors.h"
#include "store/option_files.h"

namespace {

TEST(HostList, EntriesInOrderWithTheirOwnPortOrTheDefault) {
  const std::vector<ServerAddress> hosts =
      parse_host_list(" db1:3307, db2 ,[::1]:3308,10.0.0.4:3309,", 3306);
  const std::vector<ServerAddress> expected = {
      {"db1", 3307}, {"db2", 3306}, {"::1", 3308}, {"10.0.0.4", 3309}};
  EXPECT_EQ(hosts, expected);
  EXPECT_TRUE(parse_host_list("", 3306).empty());
  for (const char* bad : {"db1:x", "db1:0", "db1:70000", ":3306"})
    EXPECT_THROW(parse_host_list(bad, 3306), AppError) << bad;
}

void write(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

TEST(OptionFiles, TheLastValueOfTheGroupsWinsAcrossFilesAndIncludes) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("conf.d");
  write(dir.filePath("conf.d/50-cluster.cnf"), "[mixwright]\nhosts = n1:1,n2:2  # the nodes\n");
  write(dir.filePath("conf.d/README"), "[mixwright]\nhosts=not-read\n");
  write(dir.filePath("my.cnf"),
        "[client]\nhosts=from-client\n[mysqld]\nhosts=server-only\n!includedir " +
            dir.filePath("conf.d").toUtf8() + "\n");
  write(dir.filePath("user.cnf"), "; the user's own\n[other]\nhosts=elsewhere\n");
  const QStringList groups = {"client", "mixwright"};
  EXPECT_EQ(option_value({dir.filePath("my.cnf"), dir.filePath("user.cnf")}, groups, "hosts"),
            "n1:1,n2:2");
  write(dir.filePath("user.cnf"), "[MIXWRIGHT]\nHosts='quoted:3'\n");
  EXPECT_EQ(
      option_value({dir.filePath("my.cnf"), dir.filePath("user.cnf"), dir.filePath("missing.cnf")},
                   groups, "hosts"),
      "quoted:3");
  write(dir.filePath("keys.cnf"), "[client]\nsome_key=1\n");
  EXPECT_EQ(option_value({dir.filePath("keys.cnf")}, groups, "some-key"), "1");
  EXPECT_FALSE(option_value({dir.filePath("keys.cnf")}, groups, "hosts").has_value());
}

}  // namespace
