#include "console/key_decoder.h"

#include <array>
#include <string>

namespace orifice {
namespace {

constexpr char kEsc = '\033';

// Octal escapes: a hex escape such as "\x1bE" would swallow the letter.
constexpr std::array kSequences{
    // Cursor keys, normal (CSI) and application (SS3) mode.
    KeySequence{"\033[A", KeyCode::Up}, KeySequence{"\033[B", KeyCode::Down},
    KeySequence{"\033[C", KeyCode::Right}, KeySequence{"\033[D", KeyCode::Left},
    KeySequence{"\033OA", KeyCode::Up}, KeySequence{"\033OB", KeyCode::Down},
    KeySequence{"\033OC", KeyCode::Right}, KeySequence{"\033OD", KeyCode::Left},
    // Home and End: xterm, VT220, rxvt, application mode.
    KeySequence{"\033[H", KeyCode::Home}, KeySequence{"\033[1~", KeyCode::Home},
    KeySequence{"\033[7~", KeyCode::Home}, KeySequence{"\033OH", KeyCode::Home},
    KeySequence{"\033[F", KeyCode::End}, KeySequence{"\033[4~", KeyCode::End},
    KeySequence{"\033[8~", KeyCode::End}, KeySequence{"\033OF", KeyCode::End},
    // The editing pad.
    KeySequence{"\033[2~", KeyCode::Insert}, KeySequence{"\033[3~", KeyCode::Delete},
    KeySequence{"\033[5~", KeyCode::PageUp}, KeySequence{"\033[6~", KeyCode::PageDown},
    // Ctrl with xterm's modifier parameter 5.
    KeySequence{"\033[1;5A", KeyCode::Up}, KeySequence{"\033[1;5B", KeyCode::Down},
    KeySequence{"\033[1;5C", KeyCode::CtrlRight}, KeySequence{"\033[1;5D", KeyCode::CtrlLeft},
    KeySequence{"\033[1;5H", KeyCode::CtrlHome}, KeySequence{"\033[1;5F", KeyCode::CtrlEnd},
    // rxvt: Ctrl turns the final '~' into '^', Shift into '$'; Ctrl arrows in SS3 lower case.
    KeySequence{"\033[7^", KeyCode::CtrlHome}, KeySequence{"\033[8^", KeyCode::CtrlEnd},
    KeySequence{"\033[1^", KeyCode::CtrlHome}, KeySequence{"\033[4^", KeyCode::CtrlEnd},
    KeySequence{"\033[2^", KeyCode::Insert}, KeySequence{"\033[3^", KeyCode::Delete},
    KeySequence{"\033[5^", KeyCode::PageUp}, KeySequence{"\033[6^", KeyCode::PageDown},
    KeySequence{"\033[7$", KeyCode::Home}, KeySequence{"\033[8$", KeyCode::End},
    KeySequence{"\033[2$", KeyCode::Insert}, KeySequence{"\033[3$", KeyCode::Delete},
    KeySequence{"\033[5$", KeyCode::PageUp}, KeySequence{"\033[6$", KeyCode::PageDown},
    KeySequence{"\033Oa", KeyCode::Up}, KeySequence{"\033Ob", KeyCode::Down},
    KeySequence{"\033Oc", KeyCode::CtrlRight}, KeySequence{"\033Od", KeyCode::CtrlLeft},
    KeySequence{"\033[a", KeyCode::Up}, KeySequence{"\033[b", KeyCode::Down},
    KeySequence{"\033[c", KeyCode::Right}, KeySequence{"\033[d", KeyCode::Left},
    // Enter: keypad Enter in application mode; Ctrl+Enter where the terminal tells it
    // apart (xterm's modifyOtherKeys, and the CSI u encoding).
    KeySequence{"\033OM", KeyCode::Enter},
    KeySequence{"\033[27;5;13~", KeyCode::CtrlEnter}, KeySequence{"\033[13;5u", KeyCode::CtrlEnter},
    // Function keys F1 to F12 (VT220/xterm), F1 to F5 (Linux console), F13 to F20.
    KeySequence{"\033OP", KeyCode::Function}, KeySequence{"\033OQ", KeyCode::Function},
    KeySequence{"\033OR", KeyCode::Function}, KeySequence{"\033OS", KeyCode::Function},
    KeySequence{"\033[11~", KeyCode::Function}, KeySequence{"\033[12~", KeyCode::Function},
    KeySequence{"\033[13~", KeyCode::Function}, KeySequence{"\033[14~", KeyCode::Function},
    KeySequence{"\033[15~", KeyCode::Function}, KeySequence{"\033[17~", KeyCode::Function},
    KeySequence{"\033[18~", KeyCode::Function}, KeySequence{"\033[19~", KeyCode::Function},
    KeySequence{"\033[20~", KeyCode::Function}, KeySequence{"\033[21~", KeyCode::Function},
    KeySequence{"\033[23~", KeyCode::Function}, KeySequence{"\033[24~", KeyCode::Function},
    KeySequence{"\033[25~", KeyCode::Function}, KeySequence{"\033[26~", KeyCode::Function},
    KeySequence{"\033[28~", KeyCode::Function}, KeySequence{"\033[29~", KeyCode::Function},
    KeySequence{"\033[31~", KeyCode::Function}, KeySequence{"\033[32~", KeyCode::Function},
    KeySequence{"\033[33~", KeyCode::Function}, KeySequence{"\033[34~", KeyCode::Function},
    KeySequence{"\033[[A", KeyCode::Function}, KeySequence{"\033[[B", KeyCode::Function},
    KeySequence{"\033[[C", KeyCode::Function}, KeySequence{"\033[[D", KeyCode::Function},
    KeySequence{"\033[[E", KeyCode::Function},
};

// What Ctrl makes of a key, for the modified forms that the table does not list.
struct CtrlVariant {
  KeyCode plain;
  KeyCode withCtrl;
};
constexpr std::array kCtrlVariants{
    CtrlVariant{KeyCode::Left, KeyCode::CtrlLeft}, CtrlVariant{KeyCode::Right, KeyCode::CtrlRight},
    CtrlVariant{KeyCode::Home, KeyCode::CtrlHome}, CtrlVariant{KeyCode::End, KeyCode::CtrlEnd},
};

// xterm's modifier parameter is 1 + a bit set: Shift 1, Alt 2, Ctrl 4, Meta 8.
constexpr int kCtrlModifierBit = 4;

DecodedKey complete(Key key, std::size_t length) { return {DecodeStatus::Complete, key, length}; }
DecodedKey complete(KeyCode code, std::size_t length) { return complete(Key::named(code), length); }
DecodedKey partial() { return {DecodeStatus::Partial, Key::named(KeyCode::Unknown), 0}; }
DecodedKey notMine() { return {}; }

bool inRange(char c, int low, int high) {
  const auto u = static_cast<unsigned char>(c);
  return u >= low && u <= high;
}

const KeySequence* findSequence(std::string_view bytes) {
  for (const KeySequence& s : kSequences) {
    if (s.bytes == bytes) return &s;
  }
  return nullptr;
}

// Parses "1;5" style parameters: up to two numbers. Returns false for anything else.
bool parseTwoParameters(std::string_view params, int& first, int& second) {
  const std::size_t semicolon = params.find(';');
  if (semicolon == std::string_view::npos || params.find(';', semicolon + 1) != std::string_view::npos) {
    return false;
  }
  auto number = [](std::string_view digits, int& out) {
    if (digits.empty() || digits.size() > 4) return false;
    out = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  return number(params.substr(0, semicolon), first) && number(params.substr(semicolon + 1), second);
}

KeyCode applyModifier(KeyCode plain, int modifier) {
  if (modifier < 1 || ((modifier - 1) & kCtrlModifierBit) == 0) return plain;
  for (const CtrlVariant& v : kCtrlVariants) {
    if (v.plain == plain) return v.withCtrl;
  }
  return plain;
}

// A modified form that the table does not list, reduced to its unmodified form:
// CSI 1;m X -> CSI X (or SS3 X for F1 to F4), CSI n;m ~ -> CSI n ~, SS3 m X -> SS3 X.
KeyCode lookUpModified(std::string_view seq) {
  const char introducer = seq[1];
  const char final = seq.back();
  const std::string_view params = seq.substr(2, seq.size() - 3);
  std::string plain;
  int modifier = 0;
  if (introducer == '[') {
    int first = 0;
    if (!parseTwoParameters(params, first, modifier)) return KeyCode::Unknown;
    if (final == '~') {
      plain = std::string("\033[") + std::to_string(first) + "~";
    } else if (first == 1 && std::string_view("PQRS").find(final) != std::string_view::npos) {
      plain = std::string("\033O") + final;
    } else if (first == 1) {
      plain = std::string("\033[") + final;
    } else {
      return KeyCode::Unknown;
    }
  } else {
    if (params.size() != 1 || params[0] < '1' || params[0] > '9') return KeyCode::Unknown;
    modifier = params[0] - '0';
    plain = std::string("\033O") + final;
  }
  const KeySequence* found = findSequence(plain);
  return found ? applyModifier(found->code, modifier) : KeyCode::Unknown;
}

}  // namespace

std::span<const KeySequence> keySequenceTable() { return kSequences; }

DecodedKey decodeEscapeSequence(std::string_view bytes, bool final) {
  if (bytes.size() < 2 || bytes[0] != kEsc || (bytes[1] != '[' && bytes[1] != 'O')) return notMine();
  const bool csi = bytes[1] == '[';
  // The bytes so far, when they end before the sequence does.
  auto cutOff = [&]() { return final ? complete(KeyCode::Unknown, bytes.size()) : partial(); };

  std::size_t i = 2;
  if (csi && bytes.size() > 2 && bytes[2] == '[') {
    // Linux console function keys: ESC [ [ letter.
    if (bytes.size() == 3) return cutOff();
    if (!inRange(bytes[3], 0x40, 0x7E)) return complete(KeyCode::Unknown, 3);
    const KeySequence* found = findSequence(bytes.substr(0, 4));
    return complete(found ? found->code : KeyCode::Unknown, 4);
  }
  if (csi) {
    while (i < bytes.size() && inRange(bytes[i], 0x30, 0x3F)) ++i;  // parameter bytes
    // rxvt ends its Shift forms with '$', an intermediate byte elsewhere; no
    // sequence this program asks for uses '$' as an intermediate.
    while (i < bytes.size() && inRange(bytes[i], 0x20, 0x2F) && bytes[i] != '$') ++i;  // intermediate bytes
  } else {
    while (i < bytes.size() && (inRange(bytes[i], '0', '9') || bytes[i] == ';')) ++i;
  }
  if (i >= kMaxSequenceBytes) return complete(KeyCode::Unknown, i);
  if (i == bytes.size()) return cutOff();
  // A byte that cannot continue a sequence: swallow what came before it, keep it.
  if (!inRange(bytes[i], 0x40, 0x7E) && !(csi && bytes[i] == '$')) return complete(KeyCode::Unknown, i);

  const std::string_view seq = bytes.substr(0, i + 1);
  if (const KeySequence* found = findSequence(seq)) return complete(found->code, seq.size());
  return complete(lookUpModified(seq), seq.size());
}

DecodedKey decodeUtf8(std::string_view bytes, bool final) {
  if (bytes.empty()) return notMine();
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return notMine();

  std::size_t length = 0;
  char32_t scalar = 0;
  unsigned char secondLow = 0x80, secondHigh = 0xBF;  // excludes overlong forms and surrogates
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    scalar = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    scalar = lead & 0x0Fu;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    scalar = lead & 0x07u;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    return complete(KeyCode::Unknown, 1);  // a continuation byte or a byte UTF-8 never uses
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return final ? complete(KeyCode::Unknown, i) : partial();
    const auto b = static_cast<unsigned char>(bytes[i]);
    const unsigned char low = i == 1 ? secondLow : 0x80;
    const unsigned char high = i == 1 ? secondHigh : 0xBF;
    if (b < low || b > high) return complete(KeyCode::Unknown, i);
    scalar = (scalar << 6) | (b & 0x3Fu);
  }
  return complete(Key::character(scalar), length);
}

DecodedKey decodeKey(std::string_view bytes, bool final) {
  if (bytes.empty()) return partial();
  const char first = bytes[0];
  if (first == kEsc) {
    if (bytes.size() == 1) return final ? complete(KeyCode::Escape, 1) : partial();
    const DecodedKey seq = decodeEscapeSequence(bytes, final);
    if (seq.status != DecodeStatus::NotMine) return seq;
    // ESC and then an ordinary byte: the Escape key; the byte is the next key.
    return complete(KeyCode::Escape, 1);
  }
  switch (first) {
    case '\r':  // Enter; a CR LF pair (a pasted line end) is one Enter
      return complete(KeyCode::Enter, bytes.size() > 1 && bytes[1] == '\n' ? 2 : 1);
    case '\n': return complete(KeyCode::Enter, 1);
    case '\x7f':
    case '\b': return complete(KeyCode::Backspace, 1);
    case '\t': return complete(KeyCode::Tab, 1);
    case '\x03': return complete(KeyCode::Break, 1);
    default: break;
  }
  const auto byte = static_cast<unsigned char>(first);
  if (byte < 0x20) return complete(KeyCode::Unknown, 1);  // other control characters
  if (byte < 0x7F) return complete(Key::character(byte), 1);
  return decodeUtf8(bytes, final);
}

}  // namespace orifice
