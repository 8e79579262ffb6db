#!/usr/bin/env bash
# The window check itself, over small source trees: a header the check must refuse or
# let pass, window sources that keep state in a label, and a copy of a real window.
# Usage: window_check_test.sh SOURCE_DIR
set -euo pipefail
check="$1/scripts/check-windows.sh"
tree=$(mktemp -d /tmp/window-check.XXXXXX)
trap 'rm -rf "$tree"' EXIT
failures=0
verdict() {  # expected(pass|fail) what
  if bash "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$1" ]; then
    printf 'FAIL: expected %s, got %s for: %s\n' "$1" "$got" "$2" >&2
    failures=$((failures + 1))
  fi
}
expect() {  # expected(pass|fail) header-text [source-text [form-text]]
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/calculator"
  printf '%s\n' "$2" >"$tree/calculator/TExample.h"
  [ $# -ge 3 ] && printf '%s\n' "$3" >"$tree/calculator/TExample.cpp"
  [ $# -ge 4 ] && printf '%s\n' "$4" >"$tree/calculator/TExample.ui"
  verdict "$1" "$2${3:+ / $3}"
}
expect fail $'class TExample : public QWidget {\n public:\n  TExample();\n  QPushButton* button1;\n};'
expect fail $'class TExample : public QWidget {\n public:\n  QLabel *Label1, *Label2;  // shown\n private:\n};'
expect fail $'class TExample : public QWidget {\n  friend class Spy;\n private:\n  QPushButton* button1;\n};'
expect pass $'class TExample : public QWidget {\n public:\n  QAction* menu_action(int a) const;\n private:\n  QPushButton* button1;\n};'
expect pass $'class TExample : public QWidget {\n  QPushButton* button1;  // private by default\n public:\n  void open();\n};'

# A label only shows the window's state: reading its text back, from a form's label, a
# header's or one made in the source, is refused; a field's text and a list item's are not.
plain=$'class TExample : public QWidget {\n private:\n  std::unique_ptr<Ui::TExample> ui_;\n};'
form=$'<ui version="4.0">\n <widget class="QWidget" name="TExample">\n  <widget class="QLabel" name="Label2"/>\n  <widget class="QLineEdit" name="Edit1"/>\n </widget>\n</ui>'
expect fail "$plain" $'void TExample::save() { store(db_, ui_->Label2->text()); }' "$form"
expect fail "$plain" $'void TExample::save() { Ui::TExample& ui = *ui_; store(db_, ui.Label2->text()); }' "$form"
expect pass "$plain" $'void TExample::save() { store(db_, ui_->Edit1->text()); }' "$form"
expect pass "$plain" $'void TExample::show(const QString& name) { ui_->Label2->setText(name); }' "$form"
expect fail $'class TExample : public QWidget {\n  QLabel* Label14;  // the edited user\n};' \
  $'void TExample::save() { const QString name = Label14->text(); }'
expect fail $'class TExample : public QWidget {\n  QLabel* title_;\n};' \
  $'TExample::TExample() { title_ = new QLabel(this); }\nQString TExample::name() const { return title_->text(); }'
expect pass "$plain" $'bool TExample::listed(const QString& n) const { return grid1->item(0, 0)->text() == n; }' "$form"
# A caption compared to decide is refused, whatever holds it.
expect fail "$plain" $'void TExample::ok() { const bool adding = ui_->button4->text() == "ADD SYRUP"; }' "$form"
expect fail "$plain" $'void TExample::ok() { if (windowTitle() == QStringLiteral("Tanks")) return; }' "$form"
expect fail "$plain" $'void TExample::ok() { if (ui_->tabs->tabText(1) != "Users") return; }' "$form"

# A copy of a real window passes, and fails once it reads a label's text to decide.
rm -rf "${tree:?}"/*
mkdir -p "$tree/settings"
cp "$1"/src/settings/TSettings.{h,cpp,ui} "$tree/settings/"
verdict pass "a copy of the settings window"
printf '%s\n' 'QString TSettings::signed_in() const { return ui_->Label2->text(); }' \
  >>"$tree/settings/TSettings.cpp"
verdict fail "the settings window reading the signed-in user from Label2"

[ "$failures" -eq 0 ] && echo "window check: all cases as expected"
exit $((failures > 0))
