#include "store/option_file_safety.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& text,
                   QFile::Permissions permissions) {
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  f.close();
  EXPECT_TRUE(QFile::setPermissions(path, permissions));
  return path;
}

TEST(OptionFileSafety, WritableByOthersIsIgnoredReadableWithAPasswordIsWarnedOf) {
  QTemporaryDir dir;
  const auto owner = QFile::ReadOwner | QFile::WriteOwner;
  struct Case {
    const char* name;
    QByteArray text;
    QFile::Permissions permissions;
    bool ignored;
    bool warned;
  } cases[] = {
      {"world-writable", "[client]\nhost=evil\n", owner | QFile::ReadOther | QFile::WriteOther,
       true, true},
      {"readable-password", "[client]\nuser=u\n  Password = secret\n", owner | QFile::ReadGroup,
       false, true},
      {"readable-no-password", "[client]\nuser=u\n", owner | QFile::ReadOther, false, false},
      {"private-password", "[client]\npassword=secret\n", owner, false, false},
  };
  for (const Case& c : cases) {
    const QString path = write_file(dir, c.name, c.text, c.permissions);
    const OptionFileSafety safety = judge_option_file(path);
    EXPECT_EQ(safety.ignore, c.ignored) << c.name;
    EXPECT_EQ(safety.warning.has_value(), c.warned) << c.name;
    if (safety.warning) EXPECT_TRUE(safety.warning->contains(path)) << c.name;

    ConnectionSettings settings;
    settings.option_file = path;
    const SafeConnectionSettings safe = with_safe_option_files(settings, {});
    EXPECT_EQ(safe.settings.option_file.isEmpty(), c.ignored) << c.name;
    EXPECT_EQ(safe.warnings.size(), c.warned ? 1 : 0) << c.name;
  }
  EXPECT_FALSE(judge_option_file(dir.filePath("missing")).warning);
}

}  // namespace
