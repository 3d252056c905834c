// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard output and standard error of a command-line program: whether one
// is a terminal, how wide it is, and writing to it. On Linux a terminal takes
// bytes in the locale's character set like any file. A Windows console takes
// characters (WriteConsoleW; its code page is not the ANSI one), and every
// other target gets the bytes as they are, written to the stream's own
// handle, so that no LF ever becomes CR LF.
#include <cstdio>
#include <string>
#include <string_view>

namespace scanroll::platform {

class TextCodec;

// Whether `stream` is a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);

// The columns of the terminal `stream`; 0 when it is none or does not say.
int TerminalColumns(std::FILE* stream);

// Text for a person to read: to a Windows console as characters, anywhere
// else in the system's character set (TextCodec::System()). Flushed at once;
// false when it could not be written.
bool WriteText(std::FILE* stream, std::u16string_view text);

// Bytes of text in `charset`, for a file or a pipe: written as they are, but
// to a Windows console decoded and written as characters (a byte-order mark
// at their start left out: it is meant for files). False, with the system's
// error number (errno; GetLastError on Windows) in `error`, when they could
// not be written.
bool WriteBytes(std::FILE* stream, std::string_view bytes, const TextCodec& charset, int& error);

// Hands on what the C stream still holds; false with the error number.
bool FlushBytes(std::FILE* stream, int& error);

// Before a program of the graphical subsystem (the window on Windows) prints
// to standard output or error: where one of them leads nowhere, as when a
// command prompt starts the program (Windows gives such a program no console
// and hands it no console handles), it is connected to the console of the
// program that started it, if that has one. One that leads to a file or a
// pipe stays. Linux: the streams are always there; nothing to do. Only for
// the program's last words: attached, a console's Ctrl+C ends the program.
void UseParentConsole();

}  // namespace scanroll::platform
