#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Mounts a tmpfs inside a fixture tree, in a mount namespace of its own
(unshare -m as root, unshare -Urm elsewhere), and runs the built
scanroll-list there: with -x/--one-file-system the mounted folder is listed
as a folder but not entered; without it, its files are listed. Skipped,
with the reason, where no namespace can mount."""
import os
import shlex
import subprocess
import sys
import tempfile

LISTER = sys.argv[1]
SKIP = 77  # CTest's SKIP_RETURN_CODE for this test


def namespace():
    """The command that runs a shell where it may mount, or None."""
    for command in (["unshare", "-m", "--propagation", "private"] if os.geteuid() == 0 else [],
                    ["unshare", "-Urm"]):
        if not command:
            continue
        probe = subprocess.run([*command, "sh", "-c", "d=$(mktemp -d) && mount -t tmpfs t \"$d\" "
                                "&& umount \"$d\"; s=$?; rmdir \"$d\"; exit $s"],
                               capture_output=True, check=False)
        if probe.returncode == 0:
            return command
    return None


def main():
    command = namespace()
    if command is None:
        print("skipped: neither root nor unshare -Urm can mount a tmpfs here "
              "(user namespaces switched off?)")
        return SKIP
    with tempfile.TemporaryDirectory() as temp:
        root = os.path.join(temp, "baum")
        for folder in ("eigen", "mnt"):
            os.makedirs(os.path.join(root, folder))
        with open(os.path.join(root, "eigen", "hier.txt"), "w") as f:
            f.write("x")
        env = {"PATH": os.environ.get("PATH", ""), "LC_ALL": "C.UTF-8"}
        for keep in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if keep in os.environ:
                env[keep] = os.environ[keep]
        q = shlex.quote
        lister = f"{q(LISTER)} -q --no-indent --lf"
        script = (f"mount -t tmpfs scanroll-test {q(root)}/mnt && mkdir {q(root)}/mnt/tief && "
                  f"echo x > {q(root)}/mnt/drin.txt && echo x > {q(root)}/mnt/tief/tiefer.txt && "
                  f"{lister} {q(root)} > {q(temp)}/all && "
                  f"{lister} -x {q(root)} > {q(temp)}/one && "
                  f"{lister} --one-file-system -d {q(root)} > {q(temp)}/folders")
        done = subprocess.run([*command, "sh", "-c", script], env=env, capture_output=True,
                              check=False)
        if done.returncode != 0:
            print(f"FAIL: {done.returncode} {done.stderr!r}", file=sys.stderr)
            return 1

        def lines(name):
            with open(os.path.join(temp, name), encoding="utf-8") as f:
                return f.read().splitlines()

        failures = []
        every = lines("all")
        if "  drin.txt" not in " ".join(every) and not any("drin.txt" in l for l in every):
            failures.append(f"without -x the mounted folder's files are missing: {every}")
        one = lines("one")
        if any("drin.txt" in l or "tiefer.txt" in l for l in one) or \
                not any("hier.txt" in l for l in one):
            failures.append(f"-x entered the other file system, or left out its own: {one}")
        folders = lines("folders")
        if f"==> {root}/mnt" not in folders or f"==> {root}/mnt/tief" in folders:
            failures.append(f"-d -x: the mount is not listed as a folder alone: {folders}")
    for failure in failures:
        print("FAIL", failure, file=sys.stderr)
    if not failures:
        print("-x lists a mounted tmpfs as a folder and does not enter it")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
