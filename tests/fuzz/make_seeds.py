#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target (tests/fuzz/corpus/<target>/) from the project's own
files, from saves, preferences and a HUD layout the built game writes when short scripts play it, and
from the level checker's test levels made by the built level builder.

    python3 tests/fuzz/make_seeds.py [BUILD_DIR]      (default: build)

The corpus is committed; run this again when a file format changes."""
import json
import pathlib
import xml.etree.ElementTree as ET
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
CORPUS = ROOT / "tests" / "fuzz" / "corpus"

# Plays a hub save and a level save into slots 1 and 2, so the corpus holds real documents.
SAVE_SCRIPT = """\
seed 1
new-provider
set /Provider Provider.credit 40
call /Provider Provider.SaveGame 1
set /Provider Provider.gameType InGame
scene DemonstrationLevel
step 30
call /Provider Provider.SaveGame 2
file /data/Asset.assets exists
file /data/Asset22.assets exists
"""

# Moves the main fire button in the layout editor and confirms, so the preferences hold a real layout.
LAYOUT_SCRIPT = """\
seed 1
pref text InterfaceStyle Classic
scene DemonstrationLevel
step 2
click /UI/ButtonMenu
click /UI/MenuWindow/ButtonEditInterface
drag 1040 390 900 300 10
click /UI/EDIT_INTERFACE_WINDOW/ButtonConfirm
expect-pref InterfaceCustomPosition contains "positions"
"""

# Layouts the editor never writes: too many and too few places, places off any screen, wrong shapes.
LAYOUTS = {
    "extra_positions.json": '{"positions": [' + ", ".join('{"x": %d, "y": %d}' % (-100 * i, 90 * i)
                                                         for i in range(12)) + "]}",
    "one_position.json": '{"positions": [{"x": -60, "y": 70}]}',
    "off_screen.json": '{"positions": [{"x": 99999, "y": -99999}, {"x": -1e5, "y": 1e5}, {"x": 0.5, "y": -0}]}',
    "empty_list.json": '{"positions": []}',
    "text_number.json": '{"positions": [{"x": "oops", "y": 1}]}',
    "huge_number.json": '{"positions": [{"x": 1e300, "y": 2}]}',
    "extra_key.json": '{"positions": [{"x": 1, "y": 2, "z": 3}], "more": true}',
    "not_json.json": "positions: x=1 y=2",
}

NUMBERS = ["0", "-1", "7", " 7 ", "1.5", "1,5", "-0", "3.0", "1e308", "1.6e125", "-1.6e125", "1e-320",
           "nan", "inf", "-inf", "2147483647", "2147483648", "-2147483649", "9223372036854775808",
           "0x10", "1|2|3", "(1, 2, 3)", "1;2;3", "True", "false", "yes", "\"7\"", "[1, 2]", "{}", "null",
           "18446744073709551615", "0.30000000000000004", ""]

SCENARIO = """<?xml version="1.0"?>
<ScenarioProgress>
\t<Data SceneName="Scenario1" EasyComplete="True" EasyEnemies="12" EasyCredits="40" EasyZSigils="1" \
EasySecrets="2" MediumComplete="False" MediumEnemies="0" MediumCredits="0" MediumZSigils="0" \
MediumSecrets="0" HardComplete="False" HardEnemies="0" HardCredits="0" HardZSigils="0" HardSecrets="0" />
</ScenarioProgress>
"""

ACHIEVEMENTS = """<?xml version="1.0"?>
<Achievements>
\t<Achievement Ident="FirstBlood" Progress="1" Complete="True" />
\t<Achievement Ident="Collector" Progress="3" Complete="False" />
</Achievements>
"""

# Documents that must be refused, whatever reads them: an external entity, an entity bomb, a cut.
HOSTILE_XML = {
    "external_entity.xml": '<?xml version="1.0"?>\n<!DOCTYPE GAME [<!ENTITY e SYSTEM "file:///etc/passwd">]>\n'
                           '<GAME><Provider NextLevel="&e;"/></GAME>\n',
    "entity_bomb.xml": '<?xml version="1.0"?>\n<!DOCTYPE GAME [<!ENTITY a "aaaaaaaaaa">'
                       '<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>\n<GAME><Level LevelName="&b;"/></GAME>\n',
    "cut.xml": '<?xml version="1.0"?>\n<GAME><Provider NextLevel="1"',
}


def put(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("utf-8"))


def played_files(build, text):
    game = build / "bin" / "ashvale"
    if not game.exists():
        sys.exit(f"{game} is missing: build first (make build)")
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        script = tmp / "seed.ash"
        script.write_text(text)
        data = tmp / "data"
        subprocess.run([str(game), "--headless", "--script", str(script), "--data-dir", str(data), "--seed", "1"],
                       check=True, stdout=subprocess.DEVNULL)
        return {p.name: p.read_bytes() for p in data.iterdir() if p.is_file()}


def text_lists():
    """The first records of the language table, each as a text-list document."""
    table = json.loads((ASSETS / "localization" / "texts.json").read_text())
    keys = {"Russian": "rusText", "English": "engText", "German": "gerText", "French": "freText",
            "Spanish": "spaText", "Portuguese": "porText", "Turkish": "turText", "Italian": "itaText",
            "Arabic": "araText", "Indonesian": "indText", "Chinese": "zhoText", "Korean": "korText",
            "Japanese": "jpnText"}
    return [{keys[lang]: text for lang, text in record.get("texts", {}).items() if lang in keys}
            for record in table.get("records", [])[:8]]


def level_files(build):
    """The shipped levels, and the checker's test levels built from their plans by the level builder."""
    out = {dl.name: dl.read_bytes() for dl in sorted((ASSETS / "levels").glob("*.dl"))}
    builder = build / "bin" / "levelgen"
    if not builder.exists():
        sys.exit(f"{builder} is missing: build first (make build)")
    plans = sorted((ROOT / "tests" / "fixtures" / "levels").glob("*.plan"))
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([str(builder), *map(str, plans), "-o", tmp], check=True)
        out.update({"plan_" + p.name: p.read_bytes() for p in sorted(pathlib.Path(tmp).glob("*.dl"))})
    return out


def pref_text(prefs_xml, key):
    for e in ET.fromstring(prefs_xml):
        if e.get("key") == key:
            return e.get("value")
    sys.exit(f"the played preferences hold no {key}")


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build").resolve()
    if CORPUS.exists():
        shutil.rmtree(CORPUS)
    played = played_files(build, SAVE_SCRIPT)
    put("save_document", "hub_save.xml", played["Asset.assets"])
    put("save_document", "level_save.xml", played["Asset22.assets"])
    for name, text in HOSTILE_XML.items():
        put("save_document", name, text)
    put("prefs", "prefs.xml", played["prefs.xml"])
    put("prefs", "external_entity.xml", HOSTILE_XML["external_entity.xml"])
    for name, dl in level_files(build).items():
        put("level_file", name, dl)
        put("level_check", name, dl)
    put("level_file", "external_entity.dl", HOSTILE_XML["external_entity.xml"])
    put("level_check", "cut.dl", HOSTILE_XML["cut.xml"])
    put("language_table", "texts.json", (ASSETS / "localization" / "texts.json").read_bytes())
    for i, texts in enumerate(text_lists()):
        put("text_list", f"record{i}.json", json.dumps(texts, ensure_ascii=False))
    for i, number in enumerate(NUMBERS):
        put("number_parsing", f"n{i:02d}", number)
    for f in sorted((ASSETS / "scenes").glob("*.json")):
        if f.name != "build.json":
            put("template_scene", "scene_" + f.name, f.read_bytes())
    for f in sorted((ASSETS / "templates").rglob("*.json")):
        put("template_scene", "template_" + "_".join(f.relative_to(ASSETS / "templates").parts), f.read_bytes())
    put("scenario_progress", "scenario.save", SCENARIO)
    put("scenario_progress", "external_entity.save", HOSTILE_XML["external_entity.xml"])
    for f in sorted((ROOT / "tests" / "scripts").glob("*.ash")):
        put("automation_script", f.name, f.read_bytes())
    put("achievements", "progress.xml", ACHIEVEMENTS)
    put("achievements", "external_entity.xml", HOSTILE_XML["external_entity.xml"])
    laid_out = played_files(build, LAYOUT_SCRIPT)["prefs.xml"]
    put("hud_layout", "edited.json", pref_text(laid_out, "InterfaceCustomPosition"))
    put("prefs", "prefs_with_layout.xml", laid_out)
    editor = json.loads((ASSETS / "templates" / "hud" / "EditInterface.json").read_text())
    screen = next(c for c in editor["components"] if c["type"] == "EditInterfaceScreen")
    defaults = [{"x": r["resetPosition"][0], "y": r["resetPosition"][1]} for r in screen["resetPosition"]]
    put("hud_layout", "defaults.json", json.dumps({"positions": defaults}))
    for name, text in LAYOUTS.items():
        put("hud_layout", name, text)
    count = sum(1 for _ in CORPUS.rglob("*") if _.is_file())
    print(f"wrote {count} seeds under {CORPUS.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
