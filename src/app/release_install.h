#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the update location's `update.u` says: lines "version=", "file=" and "sha256=".
// The release file itself lies beside it, its signature beside that as file + ".sig".
struct ReleaseDescription {
  QString version, file, sha256;
};
ReleaseDescription parse_release(const QByteArray& description);
inline const QString kReleaseDescription = QStringLiteral("update.u");
inline const QString kSignatureSuffix = QStringLiteral(".sig");

// Whether version a ("1.2.0.7") is newer than version b.
bool version_is_newer(const QString& a, const QString& b);

// Why a fetched release may not be installed, as the end of a sentence ("its signature
// does not verify."); empty when it may: the file is the one described and its
// signature by `public_key` verifies over its exact bytes.
QString release_refusal(const ReleaseDescription& release, const QByteArray& body,
                        const QByteArray& signature_file, const QByteArray& public_key);

// Whether the program's file belongs to the system rather than to this user: under one
// of the system prefixes (a package's files), or owned by another user. Such a program
// never writes over itself.
bool installed_by_system(const QString& program_file, const QStringList& system_prefixes);
inline const QStringList kSystemPrefixes = {"/usr/", "/opt/",   "/bin/",  "/sbin/",
                                            "/lib/", "/lib64/", "/snap/", "/nix/"};

// Why `body` is not a program for this machine, as the end of a sentence; empty when it is
// an ELF executable of the running program's class, byte order and architecture
// (`own_header`: the start of the running program's file).
QString executable_refusal(const QByteArray& body, const QByteArray& own_header);
QByteArray running_program_header();

// Whether a program's answer to --version ("Mixwright 1.0.0.2") names `version`.
bool answers_version(const QByteArray& output, const QString& version);
inline const QString kVersionOption = QStringLiteral("--version");

// Writes `body` beside the program file as a new executable file of its own (for the check
// that it runs before it is installed). Returns its path, or empty with `why` set.
QString stage_release(const QString& program_file, const QByteArray& body, QString& why);

// Renames the staged file over the program file in one step, keeping the program it
// replaces beside it as program_file + ".previous". Returns why it failed, or empty; a
// failure leaves the program file as it was and removes the staged file.
QString install_staged_release(const QString& program_file, const QString& staged);
inline const QString kPreviousSuffix = QStringLiteral(".previous");
// The new release has started: the one kept beside it goes.
void forget_previous_release(const QString& program_file);
