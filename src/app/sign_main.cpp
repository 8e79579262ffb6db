// The plant's signing tool: makes the release key pair, signs a release and the
// lot-number program, writes the release description and checks a signature the way
// the workstations do.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

#include "app/release_install.h"
#include "app/release_signature.h"

namespace {
const char* kUsage =
    "usage: mixwright-sign new-key KEY.pem        make a key pair: KEY.pem (secret), KEY.pub\n"
    "       mixwright-sign public-key KEY.pem     print the key line the workstations trust\n"
    "       mixwright-sign sign KEY.pem FILE...   write FILE.sig beside each FILE\n"
    "       mixwright-sign release KEY.pem FILE VERSION\n"
    "                                 FILE.sig, update.u and update.u.sig beside FILE\n"
    "       mixwright-sign verify KEYLINE|KEY.pub FILE   check FILE.sig\n";

int fail(const QString& message) {
  std::fprintf(stderr, "mixwright-sign: %s\n", qPrintable(message));
  return 1;
}

std::optional<QByteArray> read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

bool write(const QString& path, const QByteArray& data,
           QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.setPermissions(permissions) &&
         file.write(data) == data.size() && file.commit();
}

int sign_files(const QByteArray& key, const QStringList& files) {
  for (const QString& path : files) {
    const auto data = read(path);
    if (!data) return fail("cannot read " + path);
    const auto signature = sign_data(*data, key);
    if (!signature) return fail("the key is not an Ed25519 private key");
    if (!write(path + kSignatureSuffix, *signature))
      return fail("cannot write " + path + kSignatureSuffix);
    std::printf("%s\n", qPrintable(path + kSignatureSuffix));
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  const QString command = args.value(0);
  if (command == "new-key" && args.size() == 2) {
    const QString pem = args[1];
    const QString pub = QFileInfo(pem).path() + '/' + QFileInfo(pem).completeBaseName() + ".pub";
    if (QFile::exists(pem)) return fail(pem + " exists: a key is never overwritten");
    const auto pair = make_key_pair();
    if (!pair) return fail("no key could be made");
    if (!write(pem, pair->private_pem, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      return fail("cannot write " + pem);
    if (!write(pub, pair->public_key.toLatin1() + '\n')) return fail("cannot write " + pub);
    std::printf("%s\n", qPrintable(pair->public_key));
    return 0;
  }
  if (command == "public-key" && args.size() == 2) {
    const auto pem = read(args[1]);
    const auto line = pem ? public_key_of(*pem) : std::nullopt;
    if (!line) return fail(args[1] + " is not an Ed25519 private key");
    std::printf("%s\n", qPrintable(*line));
    return 0;
  }
  if (command == "sign" && args.size() >= 3) {
    const auto key = read(args[1]);
    if (!key) return fail("cannot read " + args[1]);
    return sign_files(*key, args.mid(2));
  }
  if (command == "release" && args.size() == 4) {
    const auto key = read(args[1]);
    const QString file = args[2], version = args[3];
    if (!key) return fail("cannot read " + args[1]);
    if (version.split('.').size() != 4) return fail("a version has four numbers: 1.0.0.2");
    if (const int failed = sign_files(*key, {file})) return failed;
    const QByteArray sha =
        QCryptographicHash::hash(*read(file), QCryptographicHash::Sha256).toHex();
    const QString description = QFileInfo(file).path() + '/' + kReleaseDescription;
    const QByteArray text = "version=" + version.toUtf8() +
                            "\nfile=" + QFileInfo(file).fileName().toUtf8() + "\nsha256=" + sha +
                            "\n";
    if (!write(description, text)) return fail("cannot write " + description);
    std::printf("%s\n", qPrintable(description));
    return sign_files(*key, {description});
  }
  if (command == "verify" && args.size() == 3) {
    const auto pub = read(args[1]);
    const auto key = decode_public_key(pub ? QString::fromLatin1(*pub) : args[1]);
    if (!key) return fail(args[1] + " is neither a key line nor a file holding one");
    const auto data = read(args[2]);
    const auto signature = read(args[2] + kSignatureSuffix);
    if (!data || !signature) return fail("cannot read " + args[2] + " and its .sig");
    if (!signature_verifies(*data, *signature, *key)) return fail("the signature does not verify");
    std::printf("the signature verifies\n");
    return 0;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
