// The path of the velmora.exe under test, as a Windows program names it.
#pragma once

#include <string>

// The build passes the path as the build system knows it (VELMORA_EXE); under
// Wine that is a Unix path, which drive Z: maps.
inline std::wstring tool_path() {
  std::string path = VELMORA_EXE;
  std::wstring wide;
  if (!path.empty() && path[0] == '/') wide = L"Z:";
  for (char c : path) wide.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
  return wide;
}
