#!/usr/bin/env python3
"""Every include in src/ points down: a file of one library includes only its own folder and the
folders of the libraries it depends on (CMake's dependencies, written to the build's layering.txt).
Only src/platform/sdl (and the app) may include SDL or OpenGL headers."""
import pathlib
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
WINDOW = re.compile(r'^(SDL|epoxy/|GL/|GLES)')


def read_layers(path):
    """layering.txt: one line per library, "folder: allowed folder ...", most specific folder first."""
    layers = []
    for line in pathlib.Path(path).read_text().splitlines():
        if ":" not in line:
            continue
        folder, allowed = line.split(":", 1)
        layers.append((folder.strip(), set(allowed.split()) | {folder.strip()}))
    layers.sort(key=lambda layer: -len(layer[0]))
    return layers


def owner(rel, layers):
    for folder, allowed in layers:
        if rel == folder or rel.startswith(folder + "/"):
            return folder, allowed
    return None, None


def check(root, layers):
    src = pathlib.Path(root) / "src"
    folders = [f for f, _ in layers]
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src).as_posix()
        folder, allowed = owner(rel, layers)
        if folder is None:
            continue
        for n, text in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(text)
            if not m:
                continue
            target = m.group(1)
            if WINDOW.match(target) and "platform/sdl" not in allowed:
                faults.append(f"{rel}:{n}: window header {target} outside src/platform/sdl")
                continue
            # Our headers always name their folder; <map> and the like are the standard library's.
            target_folder, _ = owner(target, layers) if "/" in target else (None, None)
            if target_folder is not None and target_folder not in allowed:
                faults.append(f"{rel}:{n}: includes {target}, but {folder} does not depend on {target_folder}")
    return faults


def self_test():
    """A planted upward include must be caught."""
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        (root / "src/platform").mkdir(parents=True)
        (root / "src/flow").mkdir(parents=True)
        (root / "src/flow/Driver.h").write_text('#include "platform/Log.h"\n')
        (root / "src/platform/Log.h").write_text('#include "flow/Driver.h"\n')
        (root / "layering.txt").write_text("platform:\nflow: platform\n")
        faults = check(root, read_layers(root / "layering.txt"))
        if faults != ['platform/Log.h:1: includes flow/Driver.h, but platform does not depend on flow']:
            print("layering self-test: the planted upward include was not reported:", faults)
            return 1
    print("layering self-test ok")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 3:
        print("usage: check_layering.py SOURCE_DIR LAYERING_TXT | --self-test")
        return 2
    layers = read_layers(argv[2])
    faults = check(argv[1], layers)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"layering ok ({len(layers)} libraries)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
