/*
 * Decides whether a blank-padded symbol can be a file name, and builds its export file's path from
 * the configured drive and directory, the symbol without trailing blanks, and ".PRN".
 */
#include "prnexport/export_path.h"

#include "platform/drive_table.h"

namespace pf::prnexport {

namespace {

constexpr const char* kExportExtension = ".PRN";

bool forbidden(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  return std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool symbolNamesFile(std::string_view symbol) {
  const auto end = symbol.find_last_not_of(' ');
  // An all-blank symbol leaves nothing to name a file.
  if (end == std::string_view::npos) return false;
  const std::string_view name = symbol.substr(0, end + 1);
  for (unsigned char c : name) {
    if (forbidden(c)) return false;
  }
  // Refuses names made only of dots, such as "." or "..".
  return name.find_first_not_of('.') != std::string_view::npos;
}

void exportPath(const Configuration& configuration, std::string_view symbol, std::string& path) {
  path.assign(configuration.exportDrive());
  path += ':';
  path += configuration.exportDir();
  path += platform::dosSeparatorOf(configuration.exportDir());
  // The blanks that fill a short symbol are not part of the file's name.
  path += symbol.substr(0, symbol.find_last_not_of(' ') + 1);
  path += kExportExtension;
}

}  // namespace pf::prnexport
