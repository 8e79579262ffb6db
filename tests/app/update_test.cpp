#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "app/GuardedApplication.h"
#include "app/LinuxPlatform.h"
#include "app/MixwrightApp.h"
#include "app/TSplashscreen.h"
#include "app/companion.h"
#include "app/release_signature.h"
#include "app_harness.h"
#include "calculator/TCalculator.h"
#include "https_folder.h"
#include "test_database.h"
#include "eventually.h"

namespace {

// The certificate every update location of these tests presents; trusted by this process.
const TestCertificate& trusted_certificate() {
  static const TestCertificate c;
  static const bool trusted = (c.trust(), true);
  (void)trusted;
  return c;
}

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString sha256(const QByteArray& data) {
  return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

struct Keys {
  KeyPair plant = *make_key_pair();
  KeyPair stranger = *make_key_pair();
  QByteArray trusted() const { return *decode_public_key(plant.public_key); }
};

TEST(ReleaseSignature, VerifiesOnlyTheExactBytesWithThePlantsKey) {
  const Keys keys;
  const QByteArray data = "release bytes";
  const QByteArray signature = *sign_data(data, keys.plant.private_pem);
  EXPECT_TRUE(signature_verifies(data, signature, keys.trusted()));
  EXPECT_FALSE(signature_verifies(data + " ", signature, keys.trusted()));
  EXPECT_FALSE(
      signature_verifies(data, *sign_data(data, keys.stranger.private_pem), keys.trusted()));
  EXPECT_FALSE(signature_verifies(data, "", keys.trusted()));
  EXPECT_FALSE(signature_verifies(data, signature.left(40), keys.trusted()));
  EXPECT_EQ(public_key_of(keys.plant.private_pem), keys.plant.public_key);
  EXPECT_FALSE(public_key_of("not a key"));
  EXPECT_FALSE(decode_public_key("c2hvcnQ="));  // base64, but not 32 bytes

  // The configured key wins over the installed one; a configured key that is not a key
  // trusts nothing rather than falling back.
  QTemporaryDir folder;
  QFile installed(folder.filePath(kInstalledKeyFile));
  ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
  installed.write(keys.stranger.public_key.toLatin1() + "\n");
  installed.close();
  const QString f = folder.path() + "/";
  EXPECT_EQ(trusted_release_key(keys.plant.public_key, f).key, keys.trusted());
  EXPECT_EQ(trusted_release_key({}, f).key, decode_public_key(keys.stranger.public_key));
  EXPECT_FALSE(trusted_release_key("garbage", f).key);
  EXPECT_FALSE(trusted_release_key({}, "/nonexistent/").key);
  EXPECT_EQ(trusted_release_key({}, "/nonexistent/").refusal, "");
}

void write_file(const QString& path, const QByteArray& text, mode_t mode) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A key file, or the folder it is in, that others may write trusts nothing: anyone could
// have put their own key there. The status line names the file and its mode.
TEST(ReleaseSignature, AKeyFileOthersMayChangeIsNotTrusted) {
  const Keys keys;
  const struct {
    const char* what;
    mode_t file_mode, folder_mode;
    bool in_settings_file;
    const char* says;  // empty: trusted
  } cases[] = {
      {"installed key, 644 in a 755 folder", 0644, 0755, false, ""},
      {"installed key, 600 in a 700 folder", 0600, 0700, false, ""},
      {"installed key at 664", 0664, 0755, false, "can be changed by other users (mode 664)"},
      {"installed key at 666", 0666, 0755, false, "can be changed by other users (mode 666)"},
      {"installed key at 644 in a 777 folder", 0644, 0777, false,
       "can be changed by other users (mode 777)"},
      {"installed key at 644 in a 1777 folder", 0644, 01777, false, "(mode 1777)"},
      {"configured key in a settings file at 600", 0600, 0700, true, ""},
      {"configured key in a settings file at 664", 0664, 0755, true,
       "can be changed by other users (mode 664)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir top;
    const QString folder = top.filePath("program");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = folder + (c.in_settings_file ? "/mixwright.conf" : "/release-key.pub");
    write_file(file, c.in_settings_file ? "[update]\n" : keys.plant.public_key.toLatin1() + "\n",
               c.file_mode);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folder_mode), 0);
    const TrustedKey trusted =
        c.in_settings_file ? trusted_release_key(keys.plant.public_key, "/nonexistent/", file)
                           : trusted_release_key({}, folder + "/");
    const bool trusts = QString(c.says).isEmpty();
    EXPECT_EQ(trusted.key, trusts ? std::optional(keys.trusted()) : std::nullopt);
    EXPECT_TRUE(trusted.refusal.contains(c.says)) << trusted.refusal.toStdString();
    if (!trusts) {
      EXPECT_TRUE(trusted.refusal.contains(c.folder_mode & 022 ? folder : file))
          << trusted.refusal.toStdString();
      EXPECT_TRUE(trusted.refusal.endsWith("make it writable by its owner only (chmod go-w)."));
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
  }
  // A key from the environment has no file to judge.
  EXPECT_EQ(trusted_release_key(keys.plant.public_key, "/nonexistent/").key, keys.trusted());
}

// A workstation's program in a folder of its own: a copy of /bin/true. The release is a
// program that answers --version with 99.0.0.1 and otherwise ends with 1, so an installed
// release can be told by running it.
struct Workstation {
  Workstation() { QFile::copy("/bin/true", program()); }
  QString program() const { return dir.filePath("mixwright"); }
  QString folder() const { return dir.path() + "/"; }
  QTemporaryDir dir;
  const QByteArray old_program = contents("/bin/true");
  const QByteArray release = contents(RELEASE_STUB);
};

TEST(ReleaseInstall, WhoseFileTheProgramIsDecidesWhetherItWritesOverItself) {
  Workstation w;
  QTemporaryDir elsewhere;
  const QString link = elsewhere.filePath("mixwright");
  ASSERT_TRUE(QFile::link(w.program(), link));
  EXPECT_FALSE(installed_by_system(w.program(), kSystemPrefixes));
  EXPECT_TRUE(installed_by_system(w.program(), {w.folder()}));
  EXPECT_TRUE(installed_by_system(link, {w.folder()}));  // a link into a system prefix
  EXPECT_TRUE(installed_by_system("/usr/bin/mixwright", kSystemPrefixes));
  EXPECT_TRUE(installed_by_system(w.folder() + "missing", kSystemPrefixes));
  if (geteuid() == 0) {  // only root can give the file to another user
    ASSERT_EQ(::chown(QFile::encodeName(w.program()).constData(), 65534, 65534), 0);
    EXPECT_TRUE(installed_by_system(w.program(), kSystemPrefixes));
  }
}

TEST(ReleaseInstall, AProgramStartedThroughALinkHasItsFileReplacedAndTheLinkKept) {
  Workstation w;
  QTemporaryDir elsewhere;
  const QString link = elsewhere.filePath("mixwright");
  ASSERT_TRUE(QFile::link(w.program(), link));
  QString why;
  const QString staged = stage_release(link, w.release, why);
  ASSERT_FALSE(staged.isEmpty()) << why.toStdString();
  EXPECT_EQ(QFileInfo(staged).absolutePath(), QFileInfo(w.program()).absolutePath());
  EXPECT_EQ(install_staged_release(link, staged), "");
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), w.program());
  EXPECT_EQ(contents(w.program()), w.release);
  EXPECT_EQ(contents(w.program() + kPreviousSuffix), w.old_program);
  forget_previous_release(link);
  EXPECT_FALSE(QFile::exists(w.program() + kPreviousSuffix));
}

UpdateSetup setup_for(const HttpsFolder& location, const Workstation& w,
                      std::optional<QByteArray> key) {
  UpdateSetup s;
  s.location = location.address();
  s.release_key = std::move(key);
  s.program_file = w.program();
  s.program_folder = w.folder();
  return s;
}

// What the update did: the lines it reported (one, when it is done).
std::vector<QString> perform(LinuxPlatform& platform) {
  QObject context;
  std::vector<QString> said;
  platform.perform_update(&context, [&](const QString& line) { said.push_back(line); });
  [&] { ASSERT_EVENTUALLY_WITHIN(!said.empty(), 10000); }();
  return said;
}

// How the plant published the release, and how this workstation is set up.
struct Publication {
  const char* what;
  enum {
    Signed,
    Garbage,
    StrangersKey,
    Unsigned,
    ChangedAfterSigning,
    BrokeOff,
    StrangerDescribes
  } signature;
  bool key_configured = true;
  bool under_system_prefix = false;
  const char* says = "";
  // What the plant signed in place of a program that runs here.
  enum { Release, Empty, Text, OtherMachine, OtherVersion, Silent } body = Release;
};

// The release, or what stands in its place.
QByteArray signed_body(const Publication& p, const QByteArray& release) {
  switch (p.body) {
    case Publication::Empty:
      return {};
    case Publication::Text:
      return "#!/bin/sh\necho Mixwright 99.0.0.1\n";
    case Publication::OtherMachine: {
      QByteArray other = release;  // e_machine: x86-64 (62) becomes AArch64 (183), or back
      const bool x86 = static_cast<unsigned char>(other[18]) == 62;
      other[18] = char(x86 ? 183 : 62);
      other[19] = 0;
      return other;
    }
    case Publication::OtherVersion:
      return contents("/bin/true");  // "true (GNU coreutils) 9.1"
    case Publication::Silent:
      return contents(RELEASE_STUB_SILENT);
    default:
      return release;
  }
}

void publish(HttpsFolder& location, const Publication& p, const QByteArray& plain_release,
             const Keys& keys) {
  const QByteArray release = signed_body(p, plain_release);
  QByteArray body = release, signature = *sign_data(release, keys.plant.private_pem);
  switch (p.signature) {
    case Publication::Garbage:
      signature = QByteArray(64, 'x').toBase64();
      break;
    case Publication::StrangersKey:
      signature = *sign_data(release, keys.stranger.private_pem);
      break;
    case Publication::ChangedAfterSigning:
      body[100] = char(body[100] ^ 1);  // and update.u states the changed file's checksum
      break;
    default:
      break;
  }
  const QByteArray description =
      "version=99.0.0.1\nfile=mixwright-99\nsha256=" + sha256(body).toLatin1() + "\n";
  location.put("update.u", description);
  location.put("update.u.sig", *sign_data(description, p.signature == Publication::StrangerDescribes
                                                           ? keys.stranger.private_pem
                                                           : keys.plant.private_pem));
  location.put("mixwright-99", body,
               p.signature == Publication::BrokeOff ? HttpsFolder::Answer::BreakOff
                                                    : HttpsFolder::Answer::Whole);
  if (p.signature != Publication::Unsigned) location.put("mixwright-99.sig", signature);
}

TEST(Update, OnlyAReleaseSignedByThePlantIsInstalledAndAnythingElseLeavesTheProgramAsItWas) {
  const Keys keys;
  const Publication cases[] = {
      {"signed by the plant", Publication::Signed, true, false,
       "Release 99.0.0.1 is installed: it runs from the next start."},
      {"a signature that is no signature", Publication::Garbage, true, false,
       "Release 99.0.0.1 was not installed: its signature does not verify with the trusted "
       "release key."},
      {"signed with another key", Publication::StrangersKey, true, false, "does not verify"},
      {"no signature published", Publication::Unsigned, true, false, "it has no signature."},
      {"the file changed after signing", Publication::ChangedAfterSigning, true, false,
       "does not verify"},
      {"the download breaks off half-way", Publication::BrokeOff, true, false,
       "its download did not arrive whole."},
      {"update.u not signed by the plant", Publication::StrangerDescribes, true, false,
       "update.u's signature does not verify with the trusted release key."},
      {"no key configured", Publication::Signed, false, false,
       "Release 99.0.0.1 is available but not installed: no release key is configured."},
      {"a program under a system prefix", Publication::Signed, true, true,
       "Release 99.0.0.1 is available: updates of this installation come through the "
       "package manager."},
      {"a signed empty file", Publication::Signed, true, false,
       "Release 99.0.0.1 was not installed: the file is empty.", Publication::Empty},
      {"a signed script", Publication::Signed, true, false,
       "Release 99.0.0.1 was not installed: the file is not a program (no ELF header).",
       Publication::Text},
      {"a signed program for another machine", Publication::Signed, true, false,
       "Release 99.0.0.1 was not installed: the file is a program for another kind of machine.",
       Publication::OtherMachine},
      {"a signed program of another version", Publication::Signed, true, false,
       "Release 99.0.0.1 was not installed: started with --version, it did not answer version "
       "99.0.0.1 (it answered \"true (GNU coreutils)",
       Publication::OtherVersion},
      {"a signed program that never answers", Publication::Signed, true, false,
       "Release 99.0.0.1 was not installed: started with --version, it did not answer within "
       "1 s.",
       Publication::Silent},
  };
  for (const Publication& c : cases) {
    SCOPED_TRACE(c.what);
    HttpsFolder location(trusted_certificate());
    Workstation w;
    publish(location, c, w.release, keys);
    UpdateSetup setup =
        setup_for(location, w, c.key_configured ? std::optional(keys.trusted()) : std::nullopt);
    if (c.under_system_prefix) setup.system_prefixes = {w.folder()};
    setup.version_check_ms = 1000;
    LinuxPlatform platform(setup);

    const std::vector<QString> said = perform(platform);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].contains(c.says)) << said[0].toStdString();
    const bool installed = c.signature == Publication::Signed && c.key_configured &&
                           !c.under_system_prefix && c.body == Publication::Release;
    EXPECT_EQ(contents(w.program()), installed ? w.release : w.old_program);
    // Neither without a key nor over a package is the release even fetched.
    const bool fetched = std::find(location.requests.begin(), location.requests.end(),
                                   "mixwright-99") != location.requests.end();
    EXPECT_EQ(fetched, c.key_configured && !c.under_system_prefix &&
                           c.signature != Publication::StrangerDescribes);
    if (!installed) {
      EXPECT_FALSE(QFile::exists(w.program() + kPreviousSuffix));
      EXPECT_EQ(QDir(w.folder()).entryList(QDir::Files), QStringList{"mixwright"});
      continue;
    }
    // The new program runs (it is /bin/false now); the old one waits beside it until the
    // new one has started once: not in this run, at the next start.
    EXPECT_EQ(QProcess::execute(w.program(), {}), 1);
    EXPECT_EQ(contents(w.program() + kPreviousSuffix), w.old_program);
    platform.program_started();
    EXPECT_TRUE(QFile::exists(w.program() + kPreviousSuffix));
    LinuxPlatform(setup).program_started();
    EXPECT_FALSE(QFile::exists(w.program() + kPreviousSuffix));
  }
}

TEST(Update, NothingNewerAtTheLocationInstallsAndSaysNothing) {
  const Keys keys;
  HttpsFolder location(trusted_certificate());
  Workstation w;
  location.put("update.u", "version=1.0.0.0\nfile=mixwright-1\nsha256=00\n");
  LinuxPlatform platform(setup_for(location, w, keys.trusted()));
  EXPECT_EQ(perform(platform), std::vector<QString>{QString()});
  EXPECT_EQ(location.requests, std::vector<QString>{"update.u"});
  EXPECT_EQ(contents(w.program()), w.old_program);
}

// The plant's tool makes the key, signs and describes the release; the workstation
// trusting the tool's key line installs it.
TEST(Update, TheSigningToolPublishesAReleaseTheWorkstationInstalls) {
  QTemporaryDir plant;
  auto tool = [](const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(MIXWRIGHT_SIGN_TOOL, args);
    p.waitForFinished(30000);
    if (out) *out = p.readAllStandardOutput();
    return p.exitCode();
  };
  const QString key = plant.filePath("plant.pem"), file = plant.filePath("mixwright-2");
  QByteArray key_line;
  ASSERT_EQ(tool({"new-key", key}, &key_line), 0);
  EXPECT_EQ(QFile::permissions(key) & (QFile::ReadGroup | QFile::ReadOther), 0);
  EXPECT_NE(tool({"new-key", key}), 0);  // a key is never overwritten
  EXPECT_EQ(contents(plant.filePath("plant.pub")), key_line);

  Workstation w;
  QFile::copy(RELEASE_STUB, file);
  ASSERT_EQ(tool({"release", key, file, "99.0.0.1"}), 0);
  EXPECT_EQ(tool({"verify", plant.filePath("plant.pub"), file}), 0);
  const std::optional<KeyPair> other = make_key_pair();
  EXPECT_EQ(tool({"verify", other->public_key, file}), 1);

  HttpsFolder location(trusted_certificate());
  for (const QString& name : {"update.u", "update.u.sig", "mixwright-2", "mixwright-2.sig"})
    location.put(name, contents(plant.filePath(name)));
  LinuxPlatform platform(setup_for(location, w, decode_public_key(QString::fromLatin1(key_line))));
  EXPECT_EQ(perform(platform),
            std::vector<QString>{"Release 99.0.0.1 is installed: it runs from the next start."});
  EXPECT_EQ(contents(w.program()), w.release);
}

// The program answers --version with its own version, without a display or a database, as
// an update's check of a new release starts it.
TEST(Update, TheProgramAnswersItsVersion) {
  QProcess program;
  QProcessEnvironment bare;
  bare.insert("PATH", "/usr/bin:/bin");
  program.setProcessEnvironment(bare);
  program.start(MIXWRIGHT_PROGRAM, {"--version"});
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitCode(), 0);
  const QByteArray answer = program.readAllStandardOutput();
  EXPECT_EQ(answer, "Mixwright " MIXWRIGHT_VERSION "\n");
  EXPECT_TRUE(answers_version(answer, MIXWRIGHT_VERSION));
  EXPECT_FALSE(answers_version(answer, "99.0.0.1"));
  EXPECT_FALSE(answers_version("Mixwright 99.0.0.1beta\n", "99.0.0.1"));
  EXPECT_TRUE(answers_version("Mixwright 99.0.0.1\n", "99.0.0.1.0"));
}

// Records what it would start instead of starting it.
struct RecordingPlatform : LinuxPlatform {
  using LinuxPlatform::LinuxPlatform;
  bool start_program(const QString& path) override {
    started.push_back(path);
    return true;
  }
  std::vector<QString> started;
};

TEST(Companion, AFetchedCopyStartsOnlyWhenThePlantSignedItAndMatchesAConfiguredChecksum) {
  const Keys keys;
  const QByteArray program = contents("/bin/true");
  const struct {
    const char* what;
    decltype(Publication::signature) signature;
    bool key_configured;
    QString pin;
    const char* says;
  } cases[] = {
      {"signed by the plant", Publication::Signed, true, "", ""},
      {"signed, and the configured checksum", Publication::Signed, true, sha256(program).toUpper(),
       ""},
      {"signed, but another checksum configured", Publication::Signed, true, sha256("other"),
       "its SHA-256 is not the configured one."},
      {"a signature that is no signature", Publication::Garbage, true, "",
       "its signature does not verify"},
      {"signed with another key", Publication::StrangersKey, true, "",
       "its signature does not verify"},
      {"no signature published", Publication::Unsigned, true, "", "it has no signature."},
      {"the file changed after signing", Publication::ChangedAfterSigning, true, "",
       "its signature does not verify"},
      {"the download breaks off half-way", Publication::BrokeOff, true, "",
       "it could not be fetched."},
      {"no key configured, only a matching checksum", Publication::Signed, false, sha256(program),
       "no release key is configured to check it."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HttpsFolder location(trusted_certificate());
    Workstation w;
    QFile::remove(w.program());
    QByteArray body = program;
    QByteArray signature = *sign_data(program, keys.plant.private_pem);
    if (c.signature == Publication::Garbage) signature = QByteArray(64, 'x').toBase64();
    if (c.signature == Publication::StrangersKey)
      signature = *sign_data(program, keys.stranger.private_pem);
    if (c.signature == Publication::ChangedAfterSigning) body[100] = char(body[100] ^ 1);
    location.put(kCompanionDownload, body,
                 c.signature == Publication::BrokeOff ? HttpsFolder::Answer::BreakOff
                                                      : HttpsFolder::Answer::Whole);
    if (c.signature != Publication::Unsigned)
      location.put(kCompanionDownload + kSignatureSuffix, signature);
    RecordingPlatform platform(setup_for(location, w, std::nullopt));

    QObject context;
    std::vector<bool> busy;
    std::vector<QString> said;
    start_companion(
        platform,
        {location.address(), c.key_configured ? std::optional(keys.trusted()) : std::nullopt,
         c.pin},
        &context, [&](bool b) { busy.push_back(b); },
        [&](const QString& line) { said.push_back(line); });
    ASSERT_EVENTUALLY_WITHIN(!said.empty(), 10000);
    ASSERT_EQ(said.size(), 1u);
    const QString companion = w.folder() + kCompanionProgram;
    const bool starts = QString(c.says).isEmpty();
    EXPECT_EQ(said[0].isEmpty(), starts) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(c.says)) << said[0].toStdString();
    EXPECT_EQ(platform.started, starts ? std::vector<QString>{companion} : std::vector<QString>{});
    EXPECT_EQ(contents(companion), starts ? program : QByteArray());
    if (starts) {
      EXPECT_TRUE(QFileInfo(companion).isExecutable());
    }
    // Nothing of the download is left behind; without a key nothing is fetched at all.
    EXPECT_EQ(QDir(w.folder()).entryList(QDir::Files),
              starts ? QStringList{kCompanionProgram} : QStringList{});
    EXPECT_EQ(location.requests.empty(), !c.key_configured);
    EXPECT_EQ(busy, (c.key_configured ? std::vector<bool>{true, false} : std::vector<bool>{}));
  }
}

// The whole program over the real platform and a location on loopback.
class RealStart : public ::testing::Test {
 protected:
  RealStart() {
    add_admin(LinuxPlatform(UpdateSetup{}).login_name());
    QFile::copy(QStringLiteral(MIXWRIGHT_SOURCE_DIR "/assets/lgo.jpg"), logo());
    if (auto* guarded = dynamic_cast<GuardedApplication*>(qApp))
      guarded->on_error = [](const QString& m) {
        ADD_FAILURE() << "an error crossed Qt's event code: " << m.toStdString();
      };
  }
  ~RealStart() override {
    if (auto* guarded = dynamic_cast<GuardedApplication*>(qApp)) guarded->on_error = nullptr;
  }
  void add_admin(const QString& login) {
    db.connection().execute(
        "INSERT INTO users_recipe (name, level, scale, ml, mr, mt, mb, d_point, blocked, "
        "def_printer) VALUES (:N, 'admin', '1.35', '1', '1', '1', '1', '0.00', 'NOT', 'cho')",
        {{"N", login}});
  }
  QString logo() const { return w.folder() + "lgo.jpg"; }
  // Starts the program with `location` as its update location until the calculator is
  // shown; the program stays for the test to look at.
  MixwrightApp& start(const QString& location, int download_timeout_ms = 10000) {
    UpdateSetup setup;
    setup.location = location;
    setup.program_file = w.program();
    setup.program_folder = w.folder();
    setup.timeout_ms = download_timeout_ms;
    app.reset();  // the program before goes first: it holds the platform
    platform = std::make_unique<LinuxPlatform>(setup);
    AppSettings settings;
    settings.update_location = location;
    app = std::make_unique<MixwrightApp>(*platform, settings, db.settings(), Regional::c_locale());
    app->end_program = [] {};
    seam(*app).splash().Timer1.setInterval(1);
    app->start();
    [&] { ASSERT_EVENTUALLY_WITHIN(app->startup_done(), 30000); }();
    return *app;
  }

  TestDatabase db{true};
  Workstation w;
  std::unique_ptr<LinuxPlatform> platform;
  std::unique_ptr<MixwrightApp> app;
};

// The calculator's company logo, found as a screen reader finds it.
QPixmap shown_logo(MixwrightApp& a) {
  for (const QLabel* label : seam(a).calculator().findChildren<QLabel*>())
    if (label->accessibleName() == "Company logo") return label->pixmap();
  return {};
}

TEST_F(RealStart, TheCalculatorIsShownWhileTheReleaseCheckHostAcceptsAndNeverAnswers) {
  HttpsFolder location(trusted_certificate());
  location.silent = true;
  QElapsedTimer clock;
  clock.start();
  MixwrightApp& a = start(location.address(), 60000);
  EXPECT_LT(clock.elapsed(), 30000);  // a download may take a minute; nothing waited for one
  EXPECT_TRUE(seam(a).calculator().isVisible());
  // The question reaches the host and stays unanswered, with the calculator in use.
  ASSERT_EVENTUALLY(std::find(location.requests.begin(), location.requests.end(), "update.u") !=
              location.requests.end());
  EXPECT_TRUE(a.release_check_pending());
}

TEST_F(RealStart, AFailedLogoFetchKeepsTheEarlierLogoAndTheNextStartReachesTheCalculator) {
  const QByteArray earlier = contents(logo());
  TestCertificate untrusted;
  HttpsFolder empty_location(trusted_certificate()), trusted_location(trusted_certificate()),
      untrusted_location(untrusted);
  trusted_location.put("lgo.jpg", "<html>maintenance</html>");  // an answer, not a picture
  const struct {
    const char* what;
    QString location;
  } cases[] = {
      {"404", empty_location.address()},
      {"connection refused", QStringLiteral("https://127.0.0.1:%1/").arg(refusing_port())},
      {"untrusted certificate", untrusted_location.address()},
      {"not a picture", trusted_location.address()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int run = 0; run < 2; ++run) {
      MixwrightApp& a = start(c.location);
      ASSERT_EVENTUALLY_WITHIN(!a.logo_fetch_pending(), 10000);
      EXPECT_EQ(contents(logo()), earlier);
      EXPECT_EQ(QDir(w.folder()).entryList(QDir::Files), QStringList({"lgo.jpg", "mixwright"}));
      EXPECT_FALSE(shown_logo(a).isNull());
      EXPECT_EQ(seam(a).calculator().statusBar()->currentMessage(), "");
    }
  }
}

TEST_F(RealStart, AFetchedLogoReplacesTheOldOneAndWithoutAnyTheBuiltInPictureIsShown) {
  HttpsFolder location(trusted_certificate());
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  QBuffer served;
  served.open(QIODevice::WriteOnly);
  red.save(&served, "JPG");
  location.put("lgo.jpg", served.data());
  MixwrightApp& a = start(location.address());
  ASSERT_EVENTUALLY_WITHIN(!a.logo_fetch_pending(), 10000);
  EXPECT_EQ(contents(logo()), served.data());
  EXPECT_EQ(shown_logo(a).size(), QSize(40, 20));

  QFile::remove(logo());
  location.remove("lgo.jpg");
  MixwrightApp& b = start(location.address());
  EXPECT_FALSE(shown_logo(b).isNull());
  ASSERT_EVENTUALLY_WITHIN(!b.logo_fetch_pending(), 10000);
  EXPECT_EQ(
      seam(b).calculator().statusBar()->currentMessage(),
      "No company logo could be had (looked for " + logo() + "): the built-in picture is shown.");
  EXPECT_FALSE(QFile::exists(logo()));
}

}  // namespace

namespace {

// "Lot numbers" through the menu over the fake platform: a second press while the fetch
// is on its way fetches nothing more, and what became of the fetch is in the status line.
TEST(LotNumbers, ASecondPressWhileTheFetchIsOnItsWayFetchesNothingMore) {
  const Keys keys;
  TestDatabase db(true);
  add_user(db.connection(), "john.smith", "view", "NOT");
  AppSettings settings;
  settings.update_location = "https://updates.example/";
  settings.release_key = keys.plant.public_key;
  AppHarness h(db, settings);
  h.start();
  ASSERT_TRUE(h.app->startup_done());
  const QByteArray program = "#!/bin/sh\n";
  h.platform.served[settings.update_location + kCompanionDownload] = program;
  QAction* lot_numbers = h.seam().calculator().menu_action(MenuAction::LotNumbers);
  auto companion_fetches = [&] {
    return std::count_if(h.platform.fetched.begin(), h.platform.fetched.end(),
                         [](const QString& s) { return s.contains(kCompanionDownload); });
  };

  lot_numbers->trigger();  // signed: no signature served yet
  lot_numbers->trigger();
  EXPECT_EQ(companion_fetches(), 2);  // the program and its signature, once
  ASSERT_EVENTUALLY_EQ(h.seam().calculator().statusBar()->currentMessage(),
               "The lot-number program was not started: it has no signature.");
  EXPECT_TRUE(h.platform.started.empty());

  h.platform.served[settings.update_location + kCompanionDownload + kSignatureSuffix] =
      *sign_data(program, keys.plant.private_pem);
  lot_numbers->trigger();
  ASSERT_EVENTUALLY_EQ(h.platform.started,
               std::vector<QString>{h.platform.program_folder() + kCompanionProgram});
  EXPECT_EQ(companion_fetches(), 4);
}

}  // namespace

namespace {

// The program folder's key file at 664: "Lot numbers" fetches nothing and the status line
// names the file and its mode.
TEST(LotNumbers, AKeyFileOthersMayChangeIsNamedInTheStatusLineAndNothingIsFetched) {
  const Keys keys;
  TestDatabase db(true);
  add_user(db.connection(), "john.smith", "view", "NOT");
  AppSettings settings;
  settings.update_location = "https://updates.example/";
  AppHarness h(db, settings);
  const QString key_file = h.platform.program_folder() + kInstalledKeyFile;
  write_file(key_file, keys.plant.public_key.toLatin1() + "\n", 0664);
  h.start();
  ASSERT_TRUE(h.app->startup_done());
  h.seam().calculator().menu_action(MenuAction::LotNumbers)->trigger();
  ASSERT_EVENTUALLY_EQ(h.seam().calculator().statusBar()->currentMessage(),
               "The lot-number program was not started: the release key file " + key_file +
                   " can be changed by other users (mode 664), so its key is not trusted: make "
                   "it writable by its owner only (chmod go-w).");
  EXPECT_EQ(std::count_if(h.platform.fetched.begin(), h.platform.fetched.end(),
                          [](const QString& s) { return s.contains(kCompanionDownload); }),
            0);
  EXPECT_TRUE(h.platform.started.empty());
}

}  // namespace
