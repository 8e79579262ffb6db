#pragma once

#include <memory>

// A window's Designer form, set up on the window: for the member initialiser, so that what
// the window builds from its controls can come after it.
template <typename Form, typename Window>
std::unique_ptr<Form> set_up_form(Window* window) {
  auto form = std::make_unique<Form>();
  form->setupUi(window);
  return form;
}
