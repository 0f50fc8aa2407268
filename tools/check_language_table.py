#!/usr/bin/env python3
"""Sanity check for the language table: structure, uniqueness, required ids, scripts."""
import json
import re
import sys

LANGUAGES = ["Russian", "English", "German", "French", "Spanish", "Portuguese", "Turkish",
             "Italian", "Arabic", "Indonesian", "Chinese", "Korean", "Japanese"]
# Ids that game code looks up by number.
REQUIRED_IDS = {11, 35, 36, 88, 92, 93, 94, 95, 96, 97, 103, 109, 110, 111, 113, 126, 131, 133,
                134, 135, 147, 148, 156, 164, 165, 166, 167, 168, 169, 181, 182, 183, 188, 189}
# Every text in these languages must contain at least one letter of its own script.
SCRIPTS = {
    "Russian": re.compile(r"[\u0400-\u04FF]"),
    "Arabic": re.compile(r"[\u0600-\u06FF]"),
    "Chinese": re.compile(r"[\u4E00-\u9FFF]"),
    "Korean": re.compile(r"[\uAC00-\uD7AF]"),
    "Japanese": re.compile(r"[\u3040-\u30FF\u4E00-\u9FFF]"),
}
KEY_RE = re.compile(r"^[a-z][a-z0-9]*(_[a-z0-9]+)*$")


def check(path):
    errors, notes = [], []
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    if table.get("languages") != LANGUAGES:
        errors.append("languages list differs from the expected thirteen in order")
    ids, keys, last_id = set(), set(), None
    for rec in table.get("records", []):
        rid, key, texts = rec.get("id"), rec.get("key"), rec.get("texts", {})
        where = f"id {rid}"
        if not isinstance(rid, int):
            errors.append(f"{where}: id is not an integer")
            continue
        if last_id is not None and rid <= last_id:
            errors.append(f"{where}: records not in ascending id order")
        last_id = rid
        if rid in ids:
            errors.append(f"{where}: duplicate id")
        ids.add(rid)
        if not isinstance(key, str) or not KEY_RE.match(key):
            errors.append(f"{where}: key {key!r} is not lower_snake_case")
        elif key in keys:
            errors.append(f"{where}: duplicate key {key!r}")
        keys.add(key)
        if set(texts) != set(LANGUAGES):
            errors.append(f"{where}: languages {sorted(set(LANGUAGES) ^ set(texts))} missing or extra")
        for lang in LANGUAGES:
            text = texts.get(lang)
            if not isinstance(text, str) or not text.strip():
                errors.append(f"{where}: empty {lang} text")
                continue
            script = SCRIPTS.get(lang)
            if script and not script.search(text):
                errors.append(f"{where}: {lang} text {text!r} has no {lang} script")
            if lang != "English" and text == texts.get("English"):
                notes.append(f"{where}: {lang} text equals English ({text!r})")
    for rid in sorted(REQUIRED_IDS - ids):
        errors.append(f"required id {rid} missing")
    return len(ids), errors, notes


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "assets/localization/texts.json"
    count, errors, notes = check(path)
    for n in notes:
        print("note:", n)
    for e in errors:
        print("error:", e)
    print(f"{count} records, {len(errors)} errors")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
