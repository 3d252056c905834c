# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DINPUT=x.mo -DOUTPUT=x.cpp -DSYMBOL=kName -P EmbedCatalogue.cmake
# Writes a C++ source that holds the compiled catalogue INPUT as the bytes
# scanroll::platform::SYMBOL and their count SYMBOLSize, for a system without
# gettext that compiles its catalogues into the programs.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Made by cmake/EmbedCatalogue.cmake from ${INPUT}; not to be edited.
#include <cstddef>

namespace scanroll::platform {
extern const unsigned char ${SYMBOL}[] = {
${bytes}
};
extern const std::size_t ${SYMBOL}Size = ${size};
}  // namespace scanroll::platform
")
