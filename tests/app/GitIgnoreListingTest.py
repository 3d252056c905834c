#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the built scanroll-list with --gitignore on git work trees that the
test makes and compares the files it lists with what git itself lists as
untracked and not ignored (git ls-files --others --exclude-standard): nested
.gitignore files, info/exclude, the user's excludes file, negation, folder
patterns, a repository inside the work tree (its own rules), the listing
started below the top, and a tree outside every work tree, where the option
changes nothing. The repository folder ".git" is never listed."""
import json
import os
import subprocess
import sys
import tempfile

LISTER = sys.argv[1]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def environment(home):
    env = {"PATH": os.environ.get("PATH", ""), "HOME": home, "XDG_CONFIG_HOME": home + "/.config",
           "GIT_CONFIG_NOSYSTEM": "1", "LC_ALL": "C.UTF-8"}
    for keep in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if keep in os.environ:
            env[keep] = os.environ[keep]
    return env


def git(env, folder, *arguments):
    return subprocess.run(["git", "-C", folder, *arguments], env=env, capture_output=True,
                          check=True).stdout.decode()


def write(path, text=""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def listed(env, folder, *options):
    """The files the lister lists below `folder`, as paths relative to it."""
    done = subprocess.run([LISTER, "--format=jsonl", "--hidden", "-q", *options, folder], env=env,
                          capture_output=True, check=False)
    check(done.returncode == 0, f"{options}: exit status {done.returncode} {done.stderr!r}")
    paths = set()
    for line in done.stdout.decode().splitlines():
        row = json.loads(line)
        paths.add(os.path.relpath(os.path.join(row["folder"], row["name"]), folder))
    return paths


def untracked(env, folder):
    """What git lists as untracked and not ignored, a nested repository's
    files by that repository's own rules."""
    paths = set()
    for path in git(env, folder, "ls-files", "--others", "--exclude-standard", "-z").split("\0"):
        if not path:
            continue
        if path.endswith("/"):  # a repository of its own
            paths |= {os.path.join(path, p) for p in untracked(env, os.path.join(folder, path))}
        else:
            paths.add(path)
    return paths


def make_work_tree(root, home):
    env = environment(home)
    git(env, root, "init", "-q")
    write(os.path.join(root, ".gitignore"), "*.o\nbuild/\n/dist\n!keep.o\n*.tmp\n")
    write(os.path.join(root, "src/.gitignore"), "*.log\n!important.log\n/generated\n")
    write(os.path.join(root, "src/deep/.gitignore"), "!*.tmp\n")
    write(os.path.join(root, ".git/info/exclude"), "secret.txt\n")
    write(os.path.join(home, ".config/git/ignore"), "*.swp\n")
    for path in ["a.c", "a.o", "keep.o", "secret.txt", "x.swp", "notes.tmp",
                 "src/x.c", "src/x.log", "src/important.log", "src/generated/g.c",
                 "src/deep/generated/h.c", "src/deep/y.tmp", "src/deep/z.o",
                 "build/b.c", "sub/build/c.c", "dist/d.c", "sub/dist/e.c",
                 "nested/n.c", "nested/n.h", "with space/f.txt"]:
        write(os.path.join(root, path), "x")
    # A folder big enough that several threads take its entries in chunks.
    for i in range(3000):
        write(os.path.join(root, "big", f"f{i}.{'o' if i % 2 else 'c'}"), "")
    nested = os.path.join(root, "nested")
    git(env, nested, "init", "-q")
    write(os.path.join(nested, ".gitignore"), "*.c\n")
    # A link to a folder is no folder to git: "build/" does not match it, so
    # the walk enters it, and the rules hold below it by its path.
    outside = os.path.join(os.path.dirname(root), "anderswo")
    write(os.path.join(outside, "o.c"), "x")
    write(os.path.join(outside, "p.o"), "x")
    os.makedirs(os.path.join(root, "lib"))
    os.symlink(outside, os.path.join(root, "lib/build"))
    return env


def main():
    with tempfile.TemporaryDirectory() as temp:
        home = os.path.join(temp, "home")
        root = os.path.join(temp, "arbeit")
        os.makedirs(home)
        os.makedirs(root)
        env = make_work_tree(root, home)
        got = listed(env, root, "--gitignore")
        # git lists the link itself; the walk enters it.
        expected = (untracked(env, root) - {"lib/build"}) | {"lib/build/o.c"}
        check(got == expected, f"work tree: missing {sorted(expected - got)}, "
              f"unexpected {sorted(got - expected)}")
        check(listed(env, root, "--gitignore", "--jobs=1") == got, "--jobs=1 lists otherwise")
        check(not any(".git/" in p or p.startswith(".git") and p != ".gitignore" for p in got),
              f"the repository folder is listed: {sorted(p for p in got if '.git/' in p)}")
        # Started below the top: the rules of the folders above it hold.
        below = listed(env, os.path.join(root, "src"), "--gitignore")
        want = {p[len("src/"):] for p in expected if p.startswith("src/")}
        check(below == want, f"below the top: missing {sorted(want - below)}, "
              f"unexpected {sorted(below - want)}")
        # Without the option everything is listed, .git included.
        everything = listed(env, root)
        check(any(p.startswith(".git/") for p in everything) and got < everything,
              "without --gitignore the listing is not the whole tree")
        # Outside every work tree the option changes nothing.
        plain = os.path.join(temp, "ohne")
        write(os.path.join(plain, ".gitignore"), "*\n")
        write(os.path.join(plain, "a.o"), "x")
        check(listed(env, plain, "--gitignore") == listed(env, plain) == {".gitignore", "a.o"},
              "outside a work tree --gitignore changes the listing")
    for failure in failures:
        print("FAIL", failure, file=sys.stderr)
    if not failures:
        print("--gitignore lists what git lists as untracked and not ignored")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
