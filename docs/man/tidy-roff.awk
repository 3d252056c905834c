# SPDX-License-Identifier: GPL-3.0-or-later
# Drops the paragraph macros that scdoc writes where no paragraph follows
# (right after a heading or before another one) and moves the one that ends
# an indented block after the block's end, where the next paragraph begins.
function heading(line) { return line ~ /^\.(SH|SS|TH)( |$)/ }
{
  if ($0 == ".P") { pending = 1; next }
  if (pending && $0 == ".RE") { print; last = $0; next }
  if (pending && !heading($0) && $0 != ".P" && !heading(last)) print ".P"
  pending = 0
  print
  last = $0
}
