/*
 * Feeds raw terminal bytes to decodeKey and its two parts, and checks which keys come out and how
 * many bytes each one takes. The flag passed with the bytes tells the decoder whether to go on
 * waiting: with false an unfinished prefix is Partial, with true it must settle into a key. Tests
 * that look at one key call decodeKey directly and compare status, key and length. Those that look
 * at a run of keys go through decodeAll, which drops the bytes of each key before asking for the
 * next.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orifice {
namespace {

std::string printable(std::string_view bytes) {
  std::string s;
  for (char c : bytes) {
    // Where char is signed, byte 0xC3 would be shown as -61 without this cast instead of 195.
    const auto b = static_cast<unsigned char>(c);
    if (b == 0x1b) s += "ESC";
    else if (b < 0x20 || b >= 0x7f) s += "\\x" + std::to_string(b);
    else s += c;
  }
  return s;
}

// Decodes a whole input as the back end does when no more bytes follow.
std::vector<Key> decodeAll(std::string_view bytes) {
  std::vector<Key> keys;
  while (!bytes.empty()) {
    DecodedKey d = decodeKey(bytes, false);
    // The final call comes only after a Partial answer, so a key that is complete without waiting
    // is still taken from the first call.
    if (d.status == DecodeStatus::Partial) d = decodeKey(bytes, true);
    EXPECT_EQ(d.status, DecodeStatus::Complete);
    EXPECT_GT(d.length, 0u);
    // EXPECT does not stop the loop, and a key of length 0 would leave bytes as they are, so
    // without this break a failing decoder would hang the test.
    if (d.status != DecodeStatus::Complete || d.length == 0) break;
    keys.push_back(d.key);
    bytes.remove_prefix(d.length);
  }
  return keys;
}

Key named(KeyCode k) { return Key::named(k); }

TEST(KeyDecoder, EveryTableSequenceIsOneKeyAndEveryPrefixWaits) {
  // No table entry may be the beginning of another one: the shorter would have to be Complete as a
  // whole and Partial as a prefix. A new entry that breaks this fails here.
  for (const KeySequence& s : keySequenceTable()) {
    SCOPED_TRACE(printable(s.bytes));
    const DecodedKey whole = decodeKey(s.bytes, false);
    EXPECT_EQ(whole.status, DecodeStatus::Complete);
    EXPECT_EQ(whole.key, named(s.code));
    EXPECT_EQ(whole.length, s.bytes.size());
    for (std::size_t n = 1; n < s.bytes.size(); ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(decodeKey(s.bytes.substr(0, n), false).status, DecodeStatus::Partial);
      // When the escape time runs out the prefix is settled: a lone ESC is Escape,
      // a cut-off sequence is swallowed whole, never typed.
      const DecodedKey settled = decodeKey(s.bytes.substr(0, n), true);
      EXPECT_EQ(settled.status, DecodeStatus::Complete);
      EXPECT_EQ(settled.length, n);
      // Expecting Escape for a prefix of one byte also requires each table entry to begin with
      // ESC. For "\033[A", n = 1 settles as Escape and n = 2 as Unknown with length 2.
      EXPECT_EQ(settled.key, named(n == 1 ? KeyCode::Escape : KeyCode::Unknown));
    }
    // Followed by more typing, the sequence still takes only its own bytes.
    const std::string followed = std::string(s.bytes) + "7";
    EXPECT_EQ(decodeKey(followed, false).length, s.bytes.size());
  }
}

TEST(KeyDecoder, TheEditingKeysOfTheCommonTerminals) {
  struct Case {
    std::string_view bytes;
    KeyCode code;
  };
  // In the modified forms the number after the semicolon carries the modifier: "\033[1;5D" and
  // "\033[1;6D" both give CtrlLeft, while "\033[1;3D" falls back to plain Left. Keys without a
  // Ctrl form of their own, such as Up and Delete, ignore it.
  constexpr Case kCases[] = {
      {"\033[H", KeyCode::Home},      {"\033[1~", KeyCode::Home},       {"\033[7~", KeyCode::Home},
      {"\033OH", KeyCode::Home},      {"\033[F", KeyCode::End},         {"\033[4~", KeyCode::End},
      {"\033[8~", KeyCode::End},      {"\033OF", KeyCode::End},         {"\033[2~", KeyCode::Insert},
      {"\033[3~", KeyCode::Delete},   {"\033[A", KeyCode::Up},          {"\033[B", KeyCode::Down},
      {"\033[C", KeyCode::Right},     {"\033[D", KeyCode::Left},        {"\033OA", KeyCode::Up},
      {"\033OB", KeyCode::Down},      {"\033OC", KeyCode::Right},       {"\033OD", KeyCode::Left},
      {"\033[1;5C", KeyCode::CtrlRight}, {"\033[1;5D", KeyCode::CtrlLeft}, {"\033[1;5H", KeyCode::CtrlHome},
      {"\033[1;5F", KeyCode::CtrlEnd}, {"\033[7^", KeyCode::CtrlHome},  {"\033[8^", KeyCode::CtrlEnd},
      {"\033[5~", KeyCode::PageUp},   {"\033[6~", KeyCode::PageDown},   {"\033OP", KeyCode::Function},
      {"\033[15~", KeyCode::Function}, {"\033[24~", KeyCode::Function}, {"\033[[A", KeyCode::Function},
      {"\033[27;5;13~", KeyCode::CtrlEnter}, {"\033[13;5u", KeyCode::CtrlEnter},
      {"\033OM", KeyCode::Enter},
      // Modified forms reduced to the plain key; Ctrl (with or without Shift) kept where it means something.
      {"\033[1;6D", KeyCode::CtrlLeft}, {"\033[1;3D", KeyCode::Left},   {"\033[1;2H", KeyCode::Home},
      {"\033[4;5~", KeyCode::CtrlEnd}, {"\033[1;5~", KeyCode::CtrlHome}, {"\033[3;5~", KeyCode::Delete},
      {"\033[1;5A", KeyCode::Up},     {"\033[1;5P", KeyCode::Function}, {"\033O5D", KeyCode::CtrlLeft},
      {"\033[15;2~", KeyCode::Function}, {"\033Od", KeyCode::CtrlLeft}, {"\033Oc", KeyCode::CtrlRight},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(printable(c.bytes));
    const DecodedKey d = decodeKey(c.bytes, false);
    EXPECT_EQ(d.status, DecodeStatus::Complete);
    EXPECT_EQ(d.key, named(c.code));
    EXPECT_EQ(d.length, c.bytes.size());
  }
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  // Each is one Unknown key; the '5' typed after it arrives as itself.
  constexpr std::string_view kUnknown[] = {
      "\033[99~", "\033[?1;2c", "\033[200~", "\033[12;34R", "\033[1;5Q7", "\033[Z",
      "\033[E",   "\033Ox",     "\033[[Z",   "\033[ q",     "\033[9;5H",  "\033[1;2;3A",
  };
  for (std::string_view seq : kUnknown) {
    SCOPED_TRACE(printable(seq));
    const std::string input = std::string(seq) + "5";
    // If the decoder stopped early, the rest would show up as extra keys: ending "\033[99~" after
    // the second 9 would add a typed '~' before the '5'.
    const std::vector<Key> keys = decodeAll(input);
    if (seq == "\033[1;5Q7") {
      // F2 with Ctrl is a function key; the stray 7 is typed.
      EXPECT_EQ(keys, (std::vector<Key>{named(KeyCode::Function), Key::character('7'), Key::character('5')}));
      continue;
    }
    EXPECT_EQ(keys, (std::vector<Key>{named(KeyCode::Unknown), Key::character('5')}));
  }
}

// A byte that cannot belong to the sequence ends it and is left for the next call. In
// "\033[1\033[A" the first three bytes are one Unknown key, and the second ESC starts a fresh
// sequence that gives Up.
TEST(KeyDecoder, BrokenSequencesDoNotSwallowTheKeysAfterThem) {
  struct Case {
    std::string_view bytes;
    std::vector<Key> keys;
  };
  const Case kCases[] = {
      // A sequence cut by the next one: the stub is Unknown, the next key is whole.
      {"\033[1\033[A", {named(KeyCode::Unknown), named(KeyCode::Up)}},
      {"\033[\r", {named(KeyCode::Unknown), named(KeyCode::Enter)}},
      {"\033O\x7f", {named(KeyCode::Unknown), named(KeyCode::Backspace)}},
      {"\033[[\003", {named(KeyCode::Unknown), named(KeyCode::Break)}},
      // ESC before an ordinary key is the Escape key, then that key.
      {"\033x", {named(KeyCode::Escape), Key::character('x')}},
      {"\033\033[D", {named(KeyCode::Escape), named(KeyCode::Left)}},
      // A cut-off sequence at the end of input, settled as final.
      {"12\033[1;", {Key::character('1'), Key::character('2'), named(KeyCode::Unknown)}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(printable(c.bytes));
    // Only the last row needs the final call in decodeAll: "\033[1;" is Partial at first, then
    // settles as one Unknown key of 4 bytes.
    EXPECT_EQ(decodeAll(c.bytes), c.keys);
  }
}

TEST(KeyDecoder, AnEndlessSequenceIsCutAtItsLimit) {
  // The back end never holds more than the limit waiting for a final byte.
  const std::string endless = "\033[" + std::string(200, '1');
  EXPECT_EQ(decodeKey(endless.substr(0, 10), false).status, DecodeStatus::Partial);
  // The text is 202 bytes long, so kMaxSequenceBytes must lie above the 10 bytes tested before and
  // at most at 202, or the length check below fails.
  const DecodedKey atLimit = decodeKey(endless.substr(0, kMaxSequenceBytes), false);
  EXPECT_EQ(atLimit.status, DecodeStatus::Complete);
  EXPECT_EQ(atLimit.key, named(KeyCode::Unknown));
  EXPECT_EQ(atLimit.length, kMaxSequenceBytes);
  // The limit ends the waiting, not the swallowing. When all 202 bytes are there at once they are
  // one key, so no digit of the run is typed.
  const DecodedKey whole = decodeKey(endless, false);
  EXPECT_EQ(whole.key, named(KeyCode::Unknown));
  EXPECT_EQ(whole.length, endless.size());
}

TEST(KeyDecoder, LoneEscapeWaitsForTheEscapeTime) {
  EXPECT_EQ(decodeKey("\033", false).status, DecodeStatus::Partial);
  const DecodedKey settled = decodeKey("\033", true);
  EXPECT_EQ(settled.status, DecodeStatus::Complete);
  EXPECT_EQ(settled.key, named(KeyCode::Escape));
  EXPECT_EQ(settled.length, 1u);
  // Empty input is Partial rather than a key of length 0. decodeAll does not get here, since its
  // loop ends on empty input.
  EXPECT_EQ(decodeKey("", false).status, DecodeStatus::Partial);
}

TEST(KeyDecoder, SingleBytes) {
  struct Case {
    std::string_view bytes;
    std::vector<Key> keys;
  };
  // The NUL row gives its length because a string_view made from a plain literal stops at the
  // first NUL and would be empty, yielding no keys. In "\n\r" the order is reversed, so the pair
  // is not joined and counts as two Enters.
  const Case kCases[] = {
      {"\r", {named(KeyCode::Enter)}},
      {"\n", {named(KeyCode::Enter)}},
      {"\r\n", {named(KeyCode::Enter)}},  // a pasted line end is one Enter
      {"\n\r", {named(KeyCode::Enter), named(KeyCode::Enter)}},
      {"\r\r", {named(KeyCode::Enter), named(KeyCode::Enter)}},
      {"\x7f", {named(KeyCode::Backspace)}},
      {"\b", {named(KeyCode::Backspace)}},
      {"\t", {named(KeyCode::Tab)}},
      {"\x03", {named(KeyCode::Break)}},
      {std::string_view("\0", 1), {named(KeyCode::Unknown)}},
      {"\x01\x1a\x1c\x13", {named(KeyCode::Unknown), named(KeyCode::Unknown), named(KeyCode::Unknown),
                            named(KeyCode::Unknown)}},
      {" a~Z", {Key::character(' '), Key::character('a'), Key::character('~'), Key::character('Z')}},
      {"12.5\r", {Key::character('1'), Key::character('2'), Key::character('.'), Key::character('5'),
                  named(KeyCode::Enter)}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(printable(c.bytes));
    EXPECT_EQ(decodeAll(c.bytes), c.keys);
  }
}

// The value is put together from the payload bits: for C3 A9 that is 0x03 shifted left by 6 plus
// 0x29, which is 0xE9.
TEST(KeyDecoder, Utf8CharactersAreDecodedWhole) {
  struct Case {
    std::string_view bytes;
    char32_t scalar;
  };
  constexpr Case kCases[] = {
      {"\xC3\xA9", U'\u00E9'},          // e acute
      {"\xC2\x80", U'\u0080'},          // smallest two-byte form
      {"\xE2\x82\xAC", U'\u20AC'},      // euro sign
      {"\xEF\xBF\xBD", U'\uFFFD'},
      {"\xF0\x9F\x98\x80", U'\U0001F600'},
      {"\xF4\x8F\xBF\xBF", U'\U0010FFFF'},  // the last scalar
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(printable(c.bytes));
    const DecodedKey d = decodeKey(c.bytes, false);
    EXPECT_EQ(d.status, DecodeStatus::Complete);
    EXPECT_EQ(d.key, Key::character(c.scalar));
    EXPECT_EQ(d.length, c.bytes.size());
    for (std::size_t n = 1; n < c.bytes.size(); ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(decodeKey(c.bytes.substr(0, n), false).status, DecodeStatus::Partial);
      const DecodedKey settled = decodeKey(c.bytes.substr(0, n), true);
      // Unlike a lone ESC, a cut-off character has no meaning at n = 1, so each prefix settles as
      // one Unknown key covering all n bytes.
      EXPECT_EQ(settled.key, named(KeyCode::Unknown));
      EXPECT_EQ(settled.length, n);
    }
  }
}

TEST(KeyDecoder, MalformedUtf8IsUnknownAndNeverSwallowsTheNextKey) {
  struct Case {
    std::string_view bytes;
    std::vector<Key> keys;
  };
  // How many Unknown keys appear depends on where the bytes stop being possible. E2 82 is a good
  // beginning, so both bytes form one key when '5' cuts it. After E0 the byte 80 is not allowed,
  // so E0 stands alone and 80 and AF follow as lone bytes: three keys. The "5" is a separate
  // literal because a hex escape would take it as a further digit.
  const Case kCases[] = {
      {"\x80", {named(KeyCode::Unknown)}},                          // a lone continuation byte
      {"\xC0\xAF", {named(KeyCode::Unknown), named(KeyCode::Unknown)}},  // overlong '/'
      {"\xE0\x80\xAF", {named(KeyCode::Unknown), named(KeyCode::Unknown), named(KeyCode::Unknown)}},
      {"\xED\xA0\x80", {named(KeyCode::Unknown), named(KeyCode::Unknown), named(KeyCode::Unknown)}},  // surrogate
      {"\xF4\x90\x80\x80", {named(KeyCode::Unknown), named(KeyCode::Unknown), named(KeyCode::Unknown),
                            named(KeyCode::Unknown)}},  // above U+10FFFF
      {"\xF5", {named(KeyCode::Unknown)}},
      {"\xFF", {named(KeyCode::Unknown)}},
      {"\xE2\x82" "5", {named(KeyCode::Unknown), Key::character('5')}},  // cut by an ASCII key
      {"\xC3\r", {named(KeyCode::Unknown), named(KeyCode::Enter)}},
      {"\xC3\033[D", {named(KeyCode::Unknown), named(KeyCode::Left)}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(printable(c.bytes));
    EXPECT_EQ(decodeAll(c.bytes), c.keys);
  }
}

TEST(KeyDecoder, PartsAnswerNotMineForOthersBytes) {
  EXPECT_EQ(decodeEscapeSequence("a", false).status, DecodeStatus::NotMine);
  EXPECT_EQ(decodeEscapeSequence("\033x", false).status, DecodeStatus::NotMine);
  // decodeKey answers Partial for this same byte, so the waiting for a lone ESC is not decided by
  // this part.
  EXPECT_EQ(decodeEscapeSequence("\033", false).status, DecodeStatus::NotMine);
  EXPECT_EQ(decodeUtf8("a", false).status, DecodeStatus::NotMine);
  EXPECT_EQ(decodeUtf8("\033[A", false).status, DecodeStatus::NotMine);
  EXPECT_EQ(decodeUtf8("", false).status, DecodeStatus::NotMine);
}

}  // namespace
}  // namespace orifice
