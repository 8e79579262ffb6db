#pragma once

#include <gtest/gtest.h>

#include <QFile>

#include "documents/batch_sheet.h"

// The program's own templates as db/templates holds them.
inline QString template_file(const QString& name) {
  QFile file(QStringLiteral(MIXWRIGHT_SOURCE_DIR) + "/db/templates/" + name + ".html");
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return QString::fromUtf8(file.readAll());
}

inline DocumentTemplates default_templates() {
  return {template_file("syrup"), template_file("blend"), template_file("infusion"),
          template_file("summary"), template_file("pallet_card")};
}
