// The web page's front end over the conversion core: one call converts one
// ROM as the command line would and keeps what the page shows and the link
// file's bytes until module_api.js has read them and frees them; a group gathers
// the same conversions into one group file; and a ROM's first screen, for the
// picture beside its row, is kept the same way; a ROM's SHA-1 is written
// where the caller says, and what the CHIP-8 database knows of it comes as
// JSON text. It reads no file and writes
// none; the page does that.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion.h"
#include "first_screen.h"
#include "group_file.h"
#include "known_games.h"
#include "names.h"
#include "options.h"
#include "sha1.h"
#include "utf16.h"

namespace velmora {

// The outcome of one conversion, owned by the caller until velmora_free.
struct WebConversion {
  std::string output_name;
  // The variable name before it is cut to its field.
  std::string variable_name;
  // The failure's rendering ("Kind(InvalidData)"); empty on success.
  std::string error;
  std::vector<std::uint8_t> bytes;
  // The name fields as the calculator stores them, zero-padded.
  NameField folder{};
  NameField variable{};
  std::size_t compressed_size = 0;
};

// The ROMs of one group file, converted as they are added, for one model.
struct WebGroup {
  Calculator calc;
  std::vector<VariableFile> files;
  std::string output_name;
  std::string error;
  std::vector<std::uint8_t> bytes;
};

namespace {

// A text of the page (a JavaScript string, UTF-16 ending in a zero unit) as
// the Windows build turns its UTF-16 command line into UTF-8: an unpaired
// surrogate keeps its own three bytes. No text at all is an empty one.
std::string from_page(const char16_t* units) {
  return units == nullptr ? std::string() : utf16_to_utf8(units);
}

// As `velmora -c CALC -f FOLDER [-v VAR_NAME] FILE` with the ROM's bytes; a
// null var_name is no --var-name.
Options options_for(Calculator calc, const char16_t* file_name, const char16_t* folder,
                    const char16_t* var_name) {
  Options options;
  options.calc = calc;
  options.file = from_page(file_name);
  options.folder = from_page(folder);
  if (var_name != nullptr) options.var_name = from_page(var_name);
  return options;
}

// The table's texts reach JavaScript as C strings: each must end where its
// literal does.
constexpr bool ends_in_nul(std::string_view text) { return text.data()[text.size()] == '\0'; }
static_assert(
    [] {
      for (const CalculatorModel& model : CALCULATOR_MODELS)
        if (!ends_in_nul(model.text) || !ends_in_nul(model.name) || !ends_in_nul(model.extension) ||
            !ends_in_nul(model.group_extension))
          return false;
      return ends_in_nul(DEFAULT_FOLDER);
    }(),
    "every text the page reads from the calculator table is a whole literal");

const CalculatorModel& model_row(std::size_t row) { return CALCULATOR_MODELS.at(row); }

// A JSON string of UTF-8 text.
void append_json(std::string& out, std::string_view text) {
  constexpr char DIGITS[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += DIGITS[byte >> 4];
      out += DIGITS[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

template <typename Each>
void append_json_list(std::string& out, std::size_t count, Each each) {
  out += '[';
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) out += ',';
    each(k);
  }
  out += ']';
}

// {"title":…,"authors":[…],"year":… or null,"platforms":[…],
// "keys":{"up":5,…},"quirks":{"shift":false,…}}
std::string known_game_json(const known_games::KnownGame& game) {
  std::string out = "{\"title\":";
  append_json(out, game.title);
  out += ",\"authors\":";
  append_json_list(out, game.authors.size(),
                   [&](std::size_t k) { append_json(out, game.authors[k]); });
  out += ",\"year\":";
  if (game.year.empty())
    out += "null";
  else
    append_json(out, game.year);
  out += ",\"platforms\":";
  append_json_list(out, game.platforms.size(),
                   [&](std::size_t k) { append_json(out, game.platforms[k]); });
  out += ",\"keys\":{";
  bool first = true;
  for (std::size_t k = 0; k < game.keys.size(); ++k) {
    if (!game.keys[k]) continue;
    if (!first) out += ',';
    first = false;
    append_json(out, known_games::KEY_NAMES[k]);
    out += ':' + std::to_string(*game.keys[k]);
  }
  out += "},\"quirks\":{";
  for (std::size_t k = 0; k < std::size(first_screen::QUIRK_NAMES); ++k) {
    if (k > 0) out += ',';
    append_json(out, first_screen::QUIRK_NAMES[k].name);
    out += game.quirks.*first_screen::QUIRK_NAMES[k].flag ? ":true" : ":false";
  }
  out += "}}";
  return out;
}

}  // namespace
}  // namespace velmora

using velmora::WebConversion;
using velmora::WebGroup;
using velmora::first_screen::FirstScreen;

extern "C" {

// calc is the command line's text ("ti89"), in UTF-8; the names are the
// page's UTF-16, and var_name is null when none was given, as without
// --var-name.
EMSCRIPTEN_KEEPALIVE WebConversion* velmora_convert(const char* calc, const char16_t* file_name,
                                                    const char16_t* folder,
                                                    const char16_t* var_name,
                                                    const std::uint8_t* rom, std::size_t rom_size) {
  auto* outcome = new WebConversion;
  std::optional<velmora::Calculator> model = velmora::calculator_from_text(calc);
  if (!model) {
    outcome->error = "unknown calculator";
    return outcome;
  }
  const velmora::Options options = velmora::options_for(*model, file_name, folder, var_name);
  velmora::Conversion conversion = velmora::convert_rom(options, std::span(rom, rom_size));
  outcome->output_name = conversion.names.output_path;
  outcome->variable_name = conversion.names.variable_name;
  if (!conversion.file.ok()) {
    outcome->error = conversion.file.error().render();
    return outcome;
  }
  const velmora::VariableFile& file = conversion.file.value();
  outcome->bytes = velmora::link_file_bytes(file);
  outcome->folder = velmora::name_field(options.folder);
  outcome->variable = velmora::name_field(conversion.names.variable_name);
  outcome->compressed_size = file.data.size();
  return outcome;
}

EMSCRIPTEN_KEEPALIVE void velmora_free(WebConversion* outcome) { delete outcome; }

EMSCRIPTEN_KEEPALIVE const char* velmora_output_name(const WebConversion* outcome) {
  return outcome->output_name.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_variable_name(const WebConversion* outcome) {
  return outcome->variable_name.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_error(const WebConversion* outcome) {
  return outcome->error.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* velmora_bytes(const WebConversion* outcome) {
  return outcome->bytes.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t velmora_bytes_size(const WebConversion* outcome) {
  return outcome->bytes.size();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* velmora_folder_field(const WebConversion* outcome) {
  return outcome->folder.data();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* velmora_variable_field(const WebConversion* outcome) {
  return outcome->variable.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t velmora_compressed_size(const WebConversion* outcome) {
  return outcome->compressed_size;
}

// A group for calc, "velmora" plus the model's group extension; null for a
// calculator the command line does not know.
EMSCRIPTEN_KEEPALIVE WebGroup* velmora_group_new(const char* calc) {
  std::optional<velmora::Calculator> model = velmora::calculator_from_text(calc);
  if (!model) return nullptr;
  auto* group = new WebGroup{*model, {}, "velmora", {}, {}};
  group->output_name += velmora::calculator_model(*model).group_extension;
  return group;
}

// Converts one ROM as velmora_convert does and adds its variable; false
// (and nothing added) when the conversion refuses it.
EMSCRIPTEN_KEEPALIVE bool velmora_group_add(WebGroup* group, const char16_t* file_name,
                                            const char16_t* folder, const char16_t* var_name,
                                            const std::uint8_t* rom, std::size_t rom_size) {
  velmora::Conversion conversion = velmora::convert_rom(
      velmora::options_for(group->calc, file_name, folder, var_name), std::span(rom, rom_size));
  if (!conversion.file.ok()) return false;
  group->files.push_back(std::move(conversion.file.value()));
  return true;
}

// Writes the group file's bytes, or its failure's rendering into the error.
EMSCRIPTEN_KEEPALIVE void velmora_group_finish(WebGroup* group) {
  velmora::Result<std::vector<std::uint8_t>> bytes = velmora::group_file_bytes(group->files);
  if (bytes.ok())
    group->bytes = std::move(bytes.value());
  else
    group->error = bytes.error().render();
  group->files.clear();
}

EMSCRIPTEN_KEEPALIVE void velmora_group_free(WebGroup* group) { delete group; }

EMSCRIPTEN_KEEPALIVE const char* velmora_group_output_name(const WebGroup* group) {
  return group->output_name.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_group_error(const WebGroup* group) {
  return group->error.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* velmora_group_bytes(const WebGroup* group) {
  return group->bytes.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t velmora_group_bytes_size(const WebGroup* group) {
  return group->bytes.size();
}

// The first screen of a ROM, owned by the caller until
// velmora_first_screen_free: with the quirks whose bits are given (bit k is
// QUIRK_NAMES[k]), or with a guessed profile when quirks is negative.
EMSCRIPTEN_KEEPALIVE FirstScreen* velmora_first_screen(const std::uint8_t* rom,
                                                       std::size_t rom_size, int quirks) {
  namespace fs = velmora::first_screen;
  const std::span bytes(rom, rom_size);
  if (quirks < 0) return new FirstScreen(fs::guessed_first_screen(bytes));
  return new FirstScreen(
      fs::first_screen(bytes, fs::quirks_of_bits(static_cast<unsigned>(quirks))));
}

// The platform whose profile the guess chose, or "" when quirks were given.
EMSCRIPTEN_KEEPALIVE const char* velmora_first_screen_guessed_platform(const FirstScreen* screen) {
  return screen->guessed_platform.empty() ? "" : screen->guessed_platform.data();
}

// The quirks by name, in the order of their bits.
EMSCRIPTEN_KEEPALIVE std::size_t velmora_quirk_count() {
  return std::size(velmora::first_screen::QUIRK_NAMES);
}

EMSCRIPTEN_KEEPALIVE const char* velmora_quirk_name(std::size_t k) {
  return velmora::first_screen::QUIRK_NAMES[k].name.data();
}

// The platform profiles, row by row: the platform's id and its quirks' bits.
EMSCRIPTEN_KEEPALIVE std::size_t velmora_profile_count() {
  return std::size(velmora::first_screen::PROFILES);
}

EMSCRIPTEN_KEEPALIVE const char* velmora_profile_platform(std::size_t row) {
  return velmora::first_screen::PROFILES[row].platform.data();
}

EMSCRIPTEN_KEEPALIVE unsigned velmora_profile_quirks(std::size_t row) {
  return velmora::first_screen::quirk_bits(velmora::first_screen::PROFILES[row].quirks);
}

// What the CHIP-8 database knows of the ROM of the SHA-1 given in
// hexadecimal, as JSON text owned by the caller until velmora_text_free;
// null for a ROM it does not know.
EMSCRIPTEN_KEEPALIVE std::string* velmora_known_game(const char* sha1_hex) {
  const auto game = velmora::known_games::known_game(std::string_view(sha1_hex));
  return game ? new std::string(velmora::known_game_json(*game)) : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* velmora_text(const std::string* text) { return text->c_str(); }

EMSCRIPTEN_KEEPALIVE void velmora_text_free(std::string* text) { delete text; }

EMSCRIPTEN_KEEPALIVE std::size_t velmora_known_rom_count() {
  return velmora::known_games::known_rom_count();
}

EMSCRIPTEN_KEEPALIVE void velmora_first_screen_free(FirstScreen* screen) { delete screen; }

EMSCRIPTEN_KEEPALIVE int velmora_first_screen_width(const FirstScreen* screen) {
  return screen->width;
}

EMSCRIPTEN_KEEPALIVE int velmora_first_screen_height(const FirstScreen* screen) {
  return screen->height;
}

// width * height bytes, row by row, 1 lit and 0 dark.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* velmora_first_screen_pixels(const FirstScreen* screen) {
  return screen->pixels.data();
}

EMSCRIPTEN_KEEPALIVE bool velmora_first_screen_super_chip(const FirstScreen* screen) {
  return screen->facts.super_chip;
}

EMSCRIPTEN_KEEPALIVE bool velmora_first_screen_xo_chip(const FirstScreen* screen) {
  return screen->facts.xo_chip;
}

// The unknown instruction's address, or -1 when the run met none.
EMSCRIPTEN_KEEPALIVE int velmora_first_screen_unknown_instruction_at(const FirstScreen* screen) {
  return screen->facts.unknown_instruction_at ? *screen->facts.unknown_instruction_at : -1;
}

EMSCRIPTEN_KEEPALIVE bool velmora_first_screen_outside_memory(const FirstScreen* screen) {
  return screen->facts.outside_memory;
}

// Why the run stopped, as the interpreter names it ("waits_for_key").
EMSCRIPTEN_KEEPALIVE const char* velmora_first_screen_stop(const FirstScreen* screen) {
  return velmora::first_screen::stop_name(screen->stop);
}

// The SHA-1 of size bytes as 40 lowercase hexadecimal digits and a NUL,
// into the 41 bytes at hex.
EMSCRIPTEN_KEEPALIVE void velmora_sha1(const std::uint8_t* bytes, std::size_t size, char* hex) {
  std::string digits = velmora::known_games::sha1_hex(std::span(bytes, size));
  digits.copy(hex, digits.size());
  hex[digits.size()] = '\0';
}

// The size of the group velmora_group_finish makes of `files` ROMs whose
// single files add up to `single_files_size` bytes, all in the group's one
// folder, without converting anything again.
EMSCRIPTEN_KEEPALIVE std::size_t velmora_group_size(std::size_t files,
                                                    std::size_t single_files_size) {
  return velmora::group_file_size(1, files, single_files_size);
}

EMSCRIPTEN_KEEPALIVE std::size_t velmora_max_group_size() { return velmora::MAX_GROUP_FILE_SIZE; }

EMSCRIPTEN_KEEPALIVE std::size_t velmora_variable_ram() { return velmora::VARIABLE_RAM; }

EMSCRIPTEN_KEEPALIVE std::size_t velmora_max_rom_size() { return velmora::MAX_ROM_SIZE; }

// How much of an input decides it: one byte more than a ROM may hold.
EMSCRIPTEN_KEEPALIVE std::size_t velmora_read_limit() { return velmora::ROM_READ_LIMIT; }

// The failure's rendering for a ROM too long, for inputs the page refuses by
// their size before converting them.
EMSCRIPTEN_KEEPALIVE const char* velmora_too_long_error() {
  static const std::string rendering = velmora::rom_too_long().render();
  return rendering.c_str();
}

// The calculator table, row by row in its order, for the page's list.
EMSCRIPTEN_KEEPALIVE std::size_t velmora_calculator_count() {
  return velmora::CALCULATOR_MODELS.size();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_calculator_value(std::size_t row) {
  return velmora::model_row(row).text.data();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_calculator_name(std::size_t row) {
  return velmora::model_row(row).name.data();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_calculator_extension(std::size_t row) {
  return velmora::model_row(row).extension.data();
}

EMSCRIPTEN_KEEPALIVE const char* velmora_calculator_group_extension(std::size_t row) {
  return velmora::model_row(row).group_extension.data();
}

// The folder a conversion uses when none is given, as without --folder.
EMSCRIPTEN_KEEPALIVE const char* velmora_default_folder() { return velmora::DEFAULT_FOLDER.data(); }

}  // extern "C"
