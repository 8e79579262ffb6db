#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "common/errors.h"
#include "common/message_request.h"

// The notice every failed handler shows.
inline MessageRequest error_notice(const QString& message) {
  return MessageRequest::notice("Ops! Something went wrong:", message,
                                "Please contact Administrator or try again.");
}

// A typed figure that cannot be read: the same words, but its OK only closes the notice,
// so a refusal never leads on to the batch sheet.
inline MessageRequest input_refusal(const QString& message) {
  MessageRequest r = error_notice(message);
  r.continue_ok = false;
  r.close_ok = true;
  return r;
}

// Runs one handler (a button, a menu action, a timer) and shows its error in the shared
// dialog, so that no exception crosses Qt's signal and event code. False when it failed.
template <typename Handler>
bool run_guarded(MessagePresenter& mess, Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
    return true;
  } catch (const InputError& e) {
    mess.show_message(input_refusal(e.message()));
  } catch (const AppError& e) {
    mess.show_message(error_notice(e.message()));
  } catch (const std::exception& e) {
    mess.show_message(error_notice(QString::fromUtf8(e.what())));
  } catch (...) {
    mess.show_message(error_notice(QStringLiteral("Unknown error")));
  }
  return false;
}

// A slot for connect(): runs `handler` of `object` through run_guarded.
template <typename Object, typename... Args>
auto guarded_slot(MessagePresenter& mess, Object* object, void (Object::*handler)(Args...)) {
  return [&mess, object, handler](Args... args) {
    run_guarded(mess, [&] { (object->*handler)(args...); });
  };
}
