// Font fallback by fontconfig: each face is the match of its pattern, kept with
// the characters it has; a character outside them is looked up once by a
// pattern asking for that character (fontconfig weighs the characters a font
// has above its family), and the font found is kept for the next.
#include "pdf/pdf_data_sheet_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace orifice {
namespace {

// The patterns of the faces, indexed by SheetFace.
constexpr std::array<const char*, 3> kFacePatterns{"DejaVu Sans", "DejaVu Sans:weight=bold", "DejaVu Sans Mono"};

struct FoundFont {
  cairo_font_face_t* face = nullptr;
  FcCharSet* characters = nullptr;  // owned
};

struct Fonts {
  std::array<FoundFont, 3> faces{};
  std::vector<FoundFont> fallbacks;
  // (face, character) to the index of its fallback, or -1: no font has it.
  std::unordered_map<unsigned long long, int> fallbackOf;
  std::unordered_map<std::string, int> fallbackOfFile;
  SheetFace current = SheetFace::kSans;
  bool loaded = false;
};
Fonts gFonts;

FcPattern* requestOf(SheetFace face) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFacePatterns[static_cast<std::size_t>(face)]));
  return pattern;
}

// The font fontconfig matches to a pattern (which it consumes).
FoundFont matched(FcPattern* pattern, std::string* file = nullptr) {
  FoundFont found;
  if (!pattern) return found;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return found;
  FcCharSet* characters = nullptr;
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &characters) == FcResultMatch && characters) {
    found.characters = FcCharSetCopy(characters);
  }
  FcChar8* path = nullptr;
  if (file && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
    *file = reinterpret_cast<const char*>(path);
  }
  found.face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  return found;
}

void load() {
  if (gFonts.loaded) return;
  for (std::size_t i = 0; i < gFonts.faces.size(); ++i) gFonts.faces[i] = matched(requestOf(static_cast<SheetFace>(i)));
  gFonts.loaded = true;
}

const FoundFont& primary(SheetFace face) { return gFonts.faces[static_cast<std::size_t>(face)]; }

// The font a character is drawn in: the face's own when it has it, else a fallback; -1 for the face.
int fontFor(SheetFace face, FcChar32 character) {
  const FoundFont& own = primary(face);
  if (character < 0x80 || !own.characters || FcCharSetHasChar(own.characters, character)) return -1;
  const unsigned long long key = (static_cast<unsigned long long>(face) << 32) | character;
  if (const auto known = gFonts.fallbackOf.find(key); known != gFonts.fallbackOf.end()) return known->second;
  int index = -1;
  FcPattern* pattern = requestOf(face);
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, character);
  if (pattern) FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  std::string file;
  FoundFont found = matched(pattern, &file);
  if (found.face && found.characters && FcCharSetHasChar(found.characters, character)) {
    if (const auto same = gFonts.fallbackOfFile.find(file); same != gFonts.fallbackOfFile.end()) {
      index = same->second;
      cairo_font_face_destroy(found.face);
      FcCharSetDestroy(found.characters);
    } else {
      index = static_cast<int>(gFonts.fallbacks.size());
      gFonts.fallbacks.push_back(found);
      gFonts.fallbackOfFile.emplace(file, index);
    }
  } else {
    if (found.face) cairo_font_face_destroy(found.face);
    if (found.characters) FcCharSetDestroy(found.characters);
  }
  gFonts.fallbackOf.emplace(key, index);
  return index;
}

cairo_font_face_t* faceOf(SheetFace face, int font) {
  return font < 0 ? primary(face).face : gFonts.fallbacks[static_cast<std::size_t>(font)].face;
}

// The next character of UTF-8 text at position i (advanced); a byte that is
// not part of a well-formed character stands for itself.
FcChar32 nextCharacter(std::string_view text, std::size_t& i) {
  FcChar32 character = 0;
  const int length = FcUtf8ToUcs4(reinterpret_cast<const FcChar8*>(text.data() + i), &character,
                                  static_cast<int>(text.size() - i));
  if (length <= 0) {
    character = static_cast<unsigned char>(text[i]);
    ++i;
    return character;
  }
  i += static_cast<std::size_t>(length);
  return character;
}

// Calls run(font, text) for each run of the text drawn in one font.
template <typename Run>
void forEachRun(std::string_view text, Run run) {
  const SheetFace face = gFonts.current;
  std::size_t start = 0;
  int font = -1;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t here = i;
    const int wanted = fontFor(face, nextCharacter(text, i));
    if (wanted != font && here > start) {
      run(font, text.substr(start, here - start));
      start = here;
    }
    font = wanted;
  }
  if (i > start) run(font, text.substr(start, i - start));
}

bool allAscii(std::string_view text) {
  for (const char ch : text) {
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  }
  return true;
}

}  // namespace

void selectSheetFont(cairo_t* cr, SheetFace face, double size) {
  load();
  gFonts.current = face;
  cairo_set_font_face(cr, primary(face).face);
  cairo_set_font_size(cr, size);
}

double sheetTextWidth(cairo_t* cr, std::string_view text) {
  load();
  const auto width = [&](std::string_view part) {
    const std::string copy(part);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, copy.c_str(), &extents);
    return extents.x_advance;
  };
  if (allAscii(text)) return width(text);
  double total = 0;
  forEachRun(text, [&](int font, std::string_view part) {
    cairo_set_font_face(cr, faceOf(gFonts.current, font));
    total += width(part);
  });
  cairo_set_font_face(cr, primary(gFonts.current).face);
  return total;
}

void showSheetText(cairo_t* cr, std::string_view text) {
  load();
  if (allAscii(text)) {
    const std::string copy(text);
    cairo_show_text(cr, copy.c_str());
    return;
  }
  forEachRun(text, [&](int font, std::string_view part) {
    cairo_set_font_face(cr, faceOf(gFonts.current, font));
    const std::string copy(part);
    cairo_show_text(cr, copy.c_str());
  });
  cairo_set_font_face(cr, primary(gFonts.current).face);
}

void releaseSheetFonts() {
  for (FoundFont& font : gFonts.faces) {
    if (font.face) cairo_font_face_destroy(font.face);
    if (font.characters) FcCharSetDestroy(font.characters);
  }
  for (FoundFont& font : gFonts.fallbacks) {
    if (font.face) cairo_font_face_destroy(font.face);
    if (font.characters) FcCharSetDestroy(font.characters);
  }
  gFonts = Fonts{};
}

}  // namespace orifice
