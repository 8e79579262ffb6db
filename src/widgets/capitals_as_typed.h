#pragma once

#include <QLineEdit>

// What is typed into `edit` turns to capitals as it is typed, the cursor staying where it
// was. Only typing does: a text the program puts into the field keeps its case.
inline void capitals_as_typed(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
}
