#!/usr/bin/env python3
"""The guides stay true to the tree: every file or folder of the repository that README.md or a
page of docs/ names in backticks exists.

    check_doc_paths.py SOURCE_DIR
"""
import glob
import os
import re
import sys

ROOTS = ("src/", "tests/", "tools/", "bench/", "fuzz/", "docs/")
# A placeholder in a path (fuzz/corpus/NAME/, build/fuzz/findings/<target>/) names no one file.
PLACEHOLDER = re.compile(r"(^|/)[A-Z_]+(/|$)|<[^>]*>|\.\.\.|\*")


def named_paths(text):
    for span in re.findall(r"`([^`\n]+)`", text):
        for word in span.split():
            word = word.strip(",;:()")
            if word.startswith(ROOTS) and not PLACEHOLDER.search(word):
                yield word


def main():
    src = sys.argv[1]
    pages = [os.path.join(src, "README.md")] + sorted(glob.glob(os.path.join(src, "docs", "*.md")))
    missing = []
    for page in pages:
        with open(page, encoding="utf-8") as f:
            text = f.read()
        for path in sorted(set(named_paths(text))):
            # `src/run/GameController.h/.cpp` names a pair.
            stem, _, alt = path.partition("/.")
            candidates = [path] if not alt else [stem, os.path.splitext(stem)[0] + "." + alt]
            for c in candidates:
                if not os.path.exists(os.path.join(src, c.split(":")[0])):
                    missing.append(f"{os.path.relpath(page, src)} names {c}, which is not in the tree")
    if missing:
        print("\n".join(missing))
        return 1
    print(f"docs: every path named in {len(pages)} pages is in the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
