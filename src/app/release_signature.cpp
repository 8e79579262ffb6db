#include "app/release_signature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <memory>

namespace {
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, ContextFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

constexpr qsizetype kPublicKeySize = 32;
constexpr qsizetype kSignatureSize = 64;

const unsigned char* bytes(const QByteArray& b) {
  return reinterpret_cast<const unsigned char*>(b.constData());
}

std::optional<QByteArray> strict_base64(const QByteArray& text, qsizetype size) {
  const auto decoded = QByteArray::fromBase64Encoding(
      text.trimmed(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.size() != size) return std::nullopt;
  return decoded.decoded;
}

Key read_private_key(const QByteArray& pem) {
  Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
  if (!bio) return {};
  Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return {};
  return key;
}

std::optional<QString> key_line(EVP_PKEY* key) {
  QByteArray raw(kPublicKeySize, '\0');
  size_t size = raw.size();
  if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(raw.data()), &size) != 1 ||
      size != size_t(kPublicKeySize))
    return std::nullopt;
  return QString::fromLatin1(raw.toBase64());
}
}  // namespace

std::optional<QByteArray> decode_public_key(const QString& line) {
  return strict_base64(line.toLatin1(), kPublicKeySize);
}

bool signature_verifies(const QByteArray& data, const QByteArray& signature_file,
                        const QByteArray& public_key) {
  const auto signature = strict_base64(signature_file, kSignatureSize);
  if (!signature || public_key.size() != kPublicKeySize) return false;
  Key key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(public_key), public_key.size()));
  DigestContext context(EVP_MD_CTX_new());
  if (!key || !context) return false;
  // Ed25519 signs the message itself: no digest is named.
  if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(context.get(), bytes(*signature), signature->size(), bytes(data),
                          data.size()) == 1;
}

std::optional<KeyPair> make_key_pair() {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
  Bio bio(BIO_new(BIO_s_mem()));
  if (!key || !bio ||
      PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    return std::nullopt;
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  const auto line = key_line(key.get());
  if (!line || size <= 0) return std::nullopt;
  return KeyPair{QByteArray(data, size), *line};
}

std::optional<QString> public_key_of(const QByteArray& private_pem) {
  const Key key = read_private_key(private_pem);
  if (!key) return std::nullopt;
  return key_line(key.get());
}

std::optional<QByteArray> sign_data(const QByteArray& data, const QByteArray& private_pem) {
  const Key key = read_private_key(private_pem);
  DigestContext context(EVP_MD_CTX_new());
  if (!key || !context ||
      EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    return std::nullopt;
  QByteArray signature(kSignatureSize, '\0');
  size_t size = signature.size();
  if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     bytes(data), data.size()) != 1 ||
      size != size_t(kSignatureSize))
    return std::nullopt;
  return signature.toBase64() + '\n';
}

namespace {
QString mode_text(mode_t mode) { return QString::number(mode & 07777, 8).rightJustified(3, '0'); }

// Why what `st` describes may be changed by someone other than its owner (this user or root).
QString others_may_change(const struct stat& st, const QString& what) {
  if (st.st_uid != geteuid() && st.st_uid != 0)
    return QStringLiteral("%1 belongs to another user (uid %2)").arg(what).arg(st.st_uid);
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    return QStringLiteral("%1 can be changed by other users (mode %2)")
        .arg(what, mode_text(st.st_mode));
  return {};
}

QString untrusted(const QString& why) {
  return why + QStringLiteral(
                   ", so its key is not trusted: make it writable by its owner only "
                   "(chmod go-w).");
}

// The folders whose owner decides what the file holds: the one it is named in, and the
// one it is in when it is reached through a link.
QString folder_refusal(const QString& path) {
  QStringList folders{QFileInfo(path).absolutePath()};
  const QString real = QFileInfo(path).canonicalFilePath();
  if (!real.isEmpty() && QFileInfo(real).absolutePath() != folders[0])
    folders << QFileInfo(real).absolutePath();
  for (const QString& folder : folders) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) continue;
    if (const QString why = others_may_change(st, QStringLiteral("the folder %1 of the release "
                                                                 "key file %2")
                                                      .arg(folder, path));
        !why.isEmpty())
      return untrusted(why);
  }
  return {};
}
}  // namespace

QString key_file_refusal(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  if (const QString why =
          others_may_change(st, QStringLiteral("the release key file %1").arg(path));
      !why.isEmpty())
    return untrusted(why);
  return folder_refusal(path);
}

TrustedKey trusted_release_key(const QString& configured, const QString& program_folder,
                               const QString& configured_in) {
  if (!configured.trimmed().isEmpty()) {
    if (!configured_in.isEmpty())
      if (const QString why = key_file_refusal(configured_in); !why.isEmpty()) return {{}, why};
    return {decode_public_key(configured), {}};
  }
  const QString path = program_folder + kInstalledKeyFile;
  QFile installed(path);
  if (!installed.open(QIODevice::ReadOnly)) return {};
  // Judged by what was opened, so the file cannot be swapped between the look and the read.
  struct stat st {};
  if (::fstat(installed.handle(), &st) != 0 || !S_ISREG(st.st_mode))
    return {{},
            QStringLiteral("the release key file %1 is not a plain file, so it is not "
                           "trusted.")
                .arg(path)};
  if (const QString why =
          others_may_change(st, QStringLiteral("the release key file %1").arg(path));
      !why.isEmpty())
    return {{}, untrusted(why)};
  if (const QString why = folder_refusal(path); !why.isEmpty()) return {{}, why};
  return {decode_public_key(QString::fromLatin1(installed.read(4096))), {}};
}
