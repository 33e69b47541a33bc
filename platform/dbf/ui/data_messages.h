#pragma once
// How the data control reaches the user. platform/ does not know the shell:
// the program points this hook at its prompter (tests script it there); until
// then a plain message box and the system beep are used.
#include <QString>

#include <functional>

namespace qbx::dbf::ui {

struct DataMessageHook {
  std::function<void(const QString& text)> show;  // an OK message box
  std::function<void()> beep;
};

// Installs hook (empty members: the plain defaults).
void SetDataMessageHook(DataMessageHook hook);
void ShowDataMessage(const QString& text);
void DataBeep();

// The wait pointer for the life of the scope: table work shows it, and it can
// never stay on (the destructor restores the pointer, exceptions included).
class WaitPointer {
 public:
  WaitPointer();
  ~WaitPointer();
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;
};

}  // namespace qbx::dbf::ui
