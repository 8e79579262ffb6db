#pragma once

#include <QString>

// Who is working at this workstation, read anew at each use: the level caption can
// change while the program runs (a settings refresh).
class SignedInUser {
 public:
  virtual ~SignedInUser() = default;
  virtual QString login_name() const = 0;
  virtual QString level_caption() const = 0;
};
