// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/TextCodec.h"
#include "platform/windows/WidePath.h"

namespace scanroll::platform {
namespace {

// Characters per WriteConsoleW call: older consoles refuse very long writes.
constexpr std::size_t kConsolePiece = 8192;
constexpr DWORD kMaxPiece = DWORD{1} << 30;  // bytes per WriteFile call

// The stream's handle; for standard output and error of a program of the
// graphical subsystem, which the C runtime gives no descriptor where it
// started without them, the process's own (UseParentConsole may set it).
HANDLE HandleOf(std::FILE* stream) {
  const int descriptor = _fileno(stream);
  if (descriptor >= 0) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr) return handle;
  }
  if (stream == stdout) return GetStdHandle(STD_OUTPUT_HANDLE);
  if (stream == stderr) return GetStdHandle(STD_ERROR_HANDLE);
  return INVALID_HANDLE_VALUE;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

// The control sequences of the progress line ("\x1b[K") are understood once
// the console is asked to (Windows 10 and later); where it cannot be, they
// are left out rather than shown.
bool ConsoleTakesControlSequences(HANDLE console) {
  DWORD mode = 0;
  if (!GetConsoleMode(console, &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  return SetConsoleMode(console,
                        mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::u16string WithoutControlSequences(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\x1b' && i + 1 < text.size() && text[i + 1] == u'[') {
      // ESC [ parameters, ended by a letter.
      i += 2;
      while (i < text.size() &&
             !((text[i] >= u'A' && text[i] <= u'Z') || (text[i] >= u'a' && text[i] <= u'z'))) {
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

bool WriteToConsole(HANDLE console, std::u16string_view text, DWORD& error) {
  std::u16string plain;
  if (text.find(u'\x1b') != std::u16string_view::npos && !ConsoleTakesControlSequences(console)) {
    plain = WithoutControlSequences(text);
    text = plain;
  }
  while (!text.empty()) {
    std::size_t piece = std::min(text.size(), kConsolePiece);
    // A surrogate pair stays in one piece.
    if (piece < text.size() && text[piece - 1] >= 0xD800 && text[piece - 1] <= 0xDBFF) --piece;
    const std::wstring wide = ToWide(text.substr(0, piece));
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
      error = GetLastError();
      return false;
    }
    text.remove_prefix(piece);
  }
  return true;
}

bool WriteToHandle(HANDLE handle, std::string_view bytes, DWORD& error) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kMaxPiece));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), piece, &written, nullptr)) {
      error = GetLastError();
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

// Bytes for the stream's handle, past the C runtime, which would add a CR
// before every LF of a stream in text mode.
bool WriteRaw(std::FILE* stream, std::string_view bytes, DWORD& error) {
  std::fflush(stream);  // whatever the C runtime holds goes first
  const HANDLE handle = HandleOf(stream);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    error = ERROR_INVALID_HANDLE;
    return false;
  }
  return WriteToHandle(handle, bytes, error);
}

}  // namespace

bool IsTerminal(std::FILE* stream) { return IsConsole(HandleOf(stream)); }

int TerminalColumns(std::FILE* stream) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(HandleOf(stream), &info)) return 0;
  return std::max(0, info.srWindow.Right - info.srWindow.Left + 1);
}

bool WriteText(std::FILE* stream, std::u16string_view text) {
  DWORD error = 0;
  const HANDLE handle = HandleOf(stream);
  if (IsConsole(handle)) {
    std::fflush(stream);
    return WriteToConsole(handle, text, error);
  }
  return WriteRaw(stream, TextCodec::System().Encode(text), error);
}

bool WriteBytes(std::FILE* stream, std::string_view bytes, const TextCodec& charset, int& error) {
  if (bytes.empty()) return true;
  DWORD failure = 0;
  const HANDLE handle = HandleOf(stream);
  bool written = false;
  if (IsConsole(handle)) {
    std::fflush(stream);
    std::u16string text = charset.Decode(bytes);
    if (!text.empty() && text.front() == u'\xFEFF') text.erase(0, 1);
    written = WriteToConsole(handle, text, failure);
  } else {
    written = WriteRaw(stream, bytes, failure);
  }
  if (!written) error = static_cast<int>(failure);
  return written;
}

bool FlushBytes(std::FILE* stream, int& error) {
  // The bytes went to the handle itself; only what the C runtime may hold is left.
  if (std::fflush(stream) == 0) return true;
  error = ERROR_WRITE_FAULT;
  return false;
}

void UseParentConsole() {
  const auto leadsNowhere = [](std::FILE* stream) {
    const HANDLE handle = HandleOf(stream);
    return handle == INVALID_HANDLE_VALUE || handle == nullptr;
  };
  const bool output = leadsNowhere(stdout);
  const bool errors = leadsNowhere(stderr);
  if (!output && !errors) return;
  // Refused as "access denied" where the process has a console already (Wine
  // hands its own to such a program): that one is used.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
  // The console's screen buffer as the process's standard handles; WriteText
  // finds a console behind them and writes characters.
  const HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (screen == INVALID_HANDLE_VALUE) return;
  if (output) SetStdHandle(STD_OUTPUT_HANDLE, screen);
  if (errors) SetStdHandle(STD_ERROR_HANDLE, screen);
}

}  // namespace scanroll::platform
