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

// The key the workstation trusts: the configured key line when there is one, else the key
// line in `release-key.pub` installed in the program folder; nothing when neither is a key.
// Never anything fetched.
inline const QString kInstalledKeyFile = QStringLiteral("release-key.pub");
std::optional<QByteArray> trusted_release_key(const QString& configured,
                                              const QString& program_folder);
