// SPDX-License-Identifier: GPL-3.0-or-later
// scanroll.exe --version and --help on Windows, where the window is a program
// of the graphical subsystem: started as a command prompt starts one, without
// console handles, it prints on the console of the program that started it;
// with its output redirected to a file, into that file. (Under Wine the test
// needs a terminal for a console it can read back: WindowConsoleTest.sh.)
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// The window program as the build names it (under Wine "/...": a path on the
// current drive, which GetFullPathNameW completes).
std::wstring ProgramPath() {
  const std::string built = SCANROLL_WINDOW_PROGRAM;
  const std::wstring wide(built.begin(), built.end());  // ASCII: the build tree's path
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH, full, nullptr);
  return length > 0 && length < MAX_PATH ? std::wstring(full, length) : wide;
}

// This test's console (made here where it has none): cleared, and read back.
class ConsoleScreen {
 public:
  ConsoleScreen() {
    AllocConsole();  // fails where there is one already: that one is used
    screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  ~ConsoleScreen() {
    if (IsOpen()) CloseHandle(screen_);
  }
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;

  bool IsOpen() const { return screen_ != INVALID_HANDLE_VALUE; }

  void Clear() {
    DWORD written = 0;
    FillConsoleOutputCharacterW(screen_, L' ', Cells(), {0, 0}, &written);
    SetConsoleCursorPosition(screen_, {0, 0});
  }

  std::wstring Text() const {
    std::wstring text(Cells(), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen_, text.data(), static_cast<DWORD>(text.size()), {0, 0},
                                &read);
    text.resize(read);
    return text;
  }

 private:
  DWORD Cells() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(screen_, &info)) return 0;
    return static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  }

  HANDLE screen_;
};

// Runs the window with `argument`, its standard output `output` and no
// standard error (null: as a command prompt starts a graphical program); its
// exit status, or -1 where it could not be started or did not end.
long RunWindow(const std::wstring& argument, HANDLE output) {
  std::wstring command = L"\"" + ProgramPath() + L"\" " + argument;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                      nullptr, &startup, &process)) {
    return -1;
  }
  DWORD status = 0;
  const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended ? static_cast<long>(status) : -1;
}

struct Case {
  const char* name;
  const wchar_t* argument;
  const wchar_t* begins;  // what the program prints first
  bool toFile;            // standard output redirected to a file
};

const Case kCases[] = {
    {"version on the console", L"--version", L"scanroll ", false},
    {"help on the console", L"--help", L"Aufruf: scanroll [VERZEICHNIS]", false},
    {"version into a file", L"--version", L"scanroll ", true},
};

TEST(WindowConsoleTest, InformationReachesTheStartersConsoleOrTheFile) {
  ConsoleScreen console;
  ASSERT_TRUE(console.IsOpen()) << "no console: " << GetLastError();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    console.Clear();
    HANDLE file = nullptr;
    wchar_t path[MAX_PATH] = L"";
    if (c.toFile) {
      wchar_t folder[MAX_PATH];
      ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
      ASSERT_NE(GetTempFileNameW(folder, L"scr", 0, path), 0u);
      SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
      file =
          CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
    }
    EXPECT_EQ(RunWindow(c.argument, file), 0);
    const std::wstring shown = console.Text();
    if (!c.toFile) {
      EXPECT_EQ(shown.rfind(c.begins, 0), 0u) << "on the console: [" << shown.substr(0, 80) << "]";
      continue;
    }
    CloseHandle(file);
    EXPECT_EQ(shown.find(c.begins), std::wstring::npos) << "the console got it too";
    char bytes[64] = {};
    DWORD read = 0;
    const HANDLE written =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(written, INVALID_HANDLE_VALUE);
    ReadFile(written, bytes, sizeof bytes - 1, &read, nullptr);
    CloseHandle(written);
    DeleteFileW(path);
    EXPECT_EQ(std::string(bytes, read).rfind("scanroll ", 0), 0u) << bytes;
  }
}

}  // namespace
