#pragma once
// The settings file that a run with every option at its default writes.
#include <string>
#include <string_view>

namespace scanroll::testsupport {

// Section "Config" with every key in the order of the file, `directory` as
// the start folder and all else at its default, an empty line at the end; CR
// LF after every line and no byte-order mark.
inline std::string FreshSettingsFile(std::string_view directory) {
  std::string text = "[Config]\r\nDirectory=";
  text += directory;
  text +=
      "\r\n"
      "Filename=\r\n"
      "Filter=alle (*.*)|*.*\r\n"
      "FilterIndex=0\r\n"
      "Hidden=0\r\n"
      "System=0\r\n"
      "Subdirectories=1\r\n"
      "SubDirLevels=-1\r\n"
      "OnlyDirectories=0\r\n"
      "IndentDirectories=1\r\n"
      "SizeMode=1\r\n"
      "NameCol=-20\r\n"
      "SizeCol=10\r\n"
      "TimeStampCol=16\r\n"
      "AttributesCol=4\r\n"
      "\r\n";
  return text;
}

}  // namespace scanroll::testsupport
