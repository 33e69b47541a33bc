// The program's operator new: as the standard library's (malloc, the new
// handler on failure), and a block of many megabytes (a text buffer of the
// editing component, its undo copies, a tool path's list of moves) is given
// large pages before it is first written. Linked into a program, not into a
// library: it stands for the whole process.
#include <cstdlib>
#include <new>

#include "platform/memory/large_pages.h"

void* operator new(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  for (;;) {
    if (void* block = std::malloc(bytes)) {
      qbx::platform::AdviseLargePages(block, bytes);
      return block;
    }
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* operator new[](std::size_t bytes) { return ::operator new(bytes); }
