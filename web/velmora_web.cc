// The web page's front end over the conversion core: one call converts one
// ROM as the command line would, and hands back what the page shows and the
// link file's bytes. It reads no file and writes none; the page does that.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "conversion.h"
#include "names.h"

namespace velmora {
namespace {

using emscripten::val;

std::optional<Calculator> calculator_from_text(const std::string& text) {
  for (Calculator calc : ALL_CALCULATORS)
    if (calculator_text(calc) == text) return calc;
  return std::nullopt;
}

// A copy in JavaScript memory, so that it outlives the module's own.
val byte_array(const std::uint8_t* data, std::size_t size) {
  return val::global("Uint8Array").new_(emscripten::typed_memory_view(size, data));
}

// The bytes of a name field up to its padding: the name as the calculator
// stores it, a character cut at the eighth byte included.
val stored_name(std::string_view text) {
  NameField field = name_field(text);
  std::size_t size = 0;
  while (size < field.size() && field[size] != 0) ++size;
  return byte_array(field.data(), size);
}

// request: { calc: "ti89" | "ti92p" | "v200", fileName, folder, varName
// (absent or null: taken from fileName, as without --var-name), rom: Uint8Array }.
// Result: { outputName, folder, variable (bytes as stored), romSize,
// compressedSize, bytes } on success; { error, outputName, romSize } when the
// ROM is refused; { error } for a calculator the command line does not know.
val convert(val request) {
  val result = val::object();
  std::optional<Calculator> calc = calculator_from_text(request["calc"].as<std::string>());
  if (!calc) {
    result.set("error", std::string("unknown calculator"));
    return result;
  }
  Options options;
  options.file = request["fileName"].as<std::string>();
  options.calc = *calc;
  options.folder = request["folder"].as<std::string>();
  val var_name = request["varName"];
  if (!var_name.isUndefined() && !var_name.isNull()) options.var_name = var_name.as<std::string>();
  ResolvedNames names = resolve_names(options);
  std::vector<std::uint8_t> rom = emscripten::convertJSArrayToNumberVector<std::uint8_t>(request["rom"]);

  result.set("outputName", names.output_path);
  result.set("romSize", rom.size());
  Result<VariableFile> file = convert_rom(options.calc, options.folder, names.variable_name, rom);
  if (!file.ok()) {
    result.set("error", file.error().render());
    return result;
  }
  std::vector<std::uint8_t> bytes = link_file_bytes(file.value());
  result.set("folder", stored_name(options.folder));
  result.set("variable", stored_name(names.variable_name));
  result.set("compressedSize", file.value().data.size());
  result.set("bytes", byte_array(bytes.data(), bytes.size()));
  return result;
}

}  // namespace
}  // namespace velmora

EMSCRIPTEN_BINDINGS(velmora) {
  emscripten::function("convert", &velmora::convert);
  emscripten::constant("maxRomSize", velmora::MAX_ROM_SIZE);
}
