// The web page's front end over the conversion core: one call converts one
// ROM as the command line would and keeps what the page shows and the link
// file's bytes until convert.js has read them and frees them. It reads no
// file and writes none; the page does that.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "conversion.h"
#include "names.h"
#include "options.h"

namespace velmora {

// The outcome of one conversion, owned by the caller until velmora_free.
struct WebConversion {
  std::string output_name;
  // The failure's rendering ("Kind(InvalidData)"); empty on success.
  std::string error;
  std::vector<std::uint8_t> bytes;
  // The name fields as the calculator stores them, zero-padded.
  NameField folder{};
  NameField variable{};
  std::size_t compressed_size = 0;
};
}  // namespace velmora

using velmora::WebConversion;

extern "C" {

// calc is the command line's text ("ti89"); var_name is null when none was
// given, as without --var-name. All texts are UTF-8.
EMSCRIPTEN_KEEPALIVE WebConversion* velmora_convert(const char* calc, const char* file_name,
                                                    const char* folder, const char* var_name,
                                                    const std::uint8_t* rom, std::size_t rom_size) {
  auto* outcome = new WebConversion;
  std::optional<velmora::Calculator> model = velmora::calculator_from_text(calc);
  if (!model) {
    outcome->error = "unknown calculator";
    return outcome;
  }
  velmora::Options options;
  options.calc = *model;
  options.file = file_name;
  options.folder = folder;
  if (var_name != nullptr) options.var_name = var_name;
  velmora::ResolvedNames names = velmora::resolve_names(options);
  outcome->output_name = names.output_path;
  velmora::Result<velmora::VariableFile> file = velmora::convert_rom(
      options.calc, options.folder, names.variable_name, std::span(rom, rom_size));
  if (!file.ok()) {
    outcome->error = file.error().render();
    return outcome;
  }
  outcome->bytes = velmora::link_file_bytes(file.value());
  outcome->folder = velmora::name_field(options.folder);
  outcome->variable = velmora::name_field(names.variable_name);
  outcome->compressed_size = file.value().data.size();
  return outcome;
}

EMSCRIPTEN_KEEPALIVE void velmora_free(WebConversion* outcome) { delete outcome; }

EMSCRIPTEN_KEEPALIVE const char* velmora_output_name(const WebConversion* outcome) {
  return outcome->output_name.c_str();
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

EMSCRIPTEN_KEEPALIVE std::size_t velmora_max_rom_size() { return velmora::MAX_ROM_SIZE; }

}  // extern "C"
