#pragma once

#include <QLineEdit>

// Recipe names are written in capitals: what is typed into `edit` turns to capitals as it
// is typed, the cursor staying where it was.
inline void capitals_as_typed(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
}
