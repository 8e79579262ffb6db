#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Ed25519 signatures over the exact bytes of a release or of the lot-number program,
// through OpenSSL's EVP interface. A public key is written as one line, the base64 of
// its 32 bytes; a signature file holds one line, the base64 of the 64-byte signature.
// Private keys are PKCS#8 PEM files, the form `openssl genpkey -algorithm ed25519` writes.

// The 32 key bytes of a key line, or nothing when the line is not such a key.
std::optional<QByteArray> decode_public_key(const QString& line);

// Whether `signature_file` (its text, as fetched) is a signature of `data` by `public_key`
// (32 bytes). Anything malformed is simply false.
bool signature_verifies(const QByteArray& data, const QByteArray& signature_file,
                        const QByteArray& public_key);

struct KeyPair {
  QByteArray private_pem;
  QString public_key;  // the key line
};
std::optional<KeyPair> make_key_pair();
// The key line of a private key, or nothing when the PEM is not an Ed25519 private key.
std::optional<QString> public_key_of(const QByteArray& private_pem);
// The signature file's text (base64 and a newline), or nothing for an unusable key.
std::optional<QByteArray> sign_data(const QByteArray& data, const QByteArray& private_pem);

// Why a key file must not be trusted, for the status line: others may change it (it or its
// folder is writable by the group or by everyone, or belongs to another user than this one
// or root). Empty when only its owner can change it.
QString key_file_refusal(const QString& path);

// The key the workstation trusts: the configured key line when there is one (`configured_in`
// names the settings file it was read from, empty for the environment), else the key line in
// `release-key.pub` installed in the program folder. Never anything fetched. Without a key,
// `refusal` says why a key on hand was not trusted (empty when there was none).
inline const QString kInstalledKeyFile = QStringLiteral("release-key.pub");
struct TrustedKey {
  std::optional<QByteArray> key;
  QString refusal;
};
TrustedKey trusted_release_key(const QString& configured, const QString& program_folder,
                               const QString& configured_in = {});
