// The in-memory console back end: scripted keys, recorded tones, a fixed clock.
#include "console/memory_backend.h"

namespace orifice {

void MemoryBackend::type(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\r':
      case '\n': push(KeyCode::Enter); break;
      case '\b':
      case '\x7f': push(KeyCode::Backspace); break;
      case '\x1b': push(KeyCode::Escape); break;
      case '\t': push(KeyCode::Tab); break;
      case '\x03': push(KeyCode::Break); break;
      default: push(Key::character(static_cast<unsigned char>(c))); break;
    }
  }
}

Key MemoryBackend::readKey() {
  if (keys_.empty()) return Key::named(KeyCode::EndOfInput);
  const Key key = keys_.front();
  keys_.pop_front();
  ++keysRead_;
  return key;
}

}  // namespace orifice
