#pragma once

#include <QString>

// The folder of the program's own files (the logo, the companion program, db/ with the
// schema, templates and demo data), with a trailing separator: share/mixwright beside
// the bin/ of an installed program, otherwise the executable's own folder (the build
// tree, or a workstation's program folder).
QString program_files_folder(const QString& executable_folder);
