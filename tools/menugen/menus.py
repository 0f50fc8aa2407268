#!/usr/bin/env python3
"""The main menu scene and the settings, save and load windows, built from the layout below.

usage: menus.py ASSETS_ROOT [--check]
Writes assets/scenes/MainMenu.json and assets/templates/ui/{Settings,SaveGame,LoadGame}Window.json
under the source tree ASSETS_ROOT; with --check it writes nothing and fails when a committed file
differs from what this layout gives (edit here, then run the `menus` build target).
Labels take their texts from assets/localization/texts.json by id.
"""
import json, sys, os
ROOT = sys.argv[1]
CHECK = "--check" in sys.argv[2:]
STALE = []
TEXTS = {r['id']: r['texts'] for r in json.load(open(os.path.join(ROOT, 'assets/localization/texts.json'), encoding='utf-8'))['records']}

BG = "#0B0F14FF"; PANEL = "#111922F4"; BTN = "#1C2833FF"; BTN_ACCENT = "#7A5A1EFF"; GOLD = "#E0B040FF"
INK = "#E8E4DAFF"; MUTED = "#8C98A4FF"; DIM = "#000000C0"; LINE = "#E0B04088"

def rt(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}

def stretch(inset=0):
    return rt((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))

def node(name, comps, children=None, active=True):
    n = {"name": name, "layer": 5, "components": comps}
    if children: n["children"] = children
    if not active: n["active"] = False
    return n

def loc(tid, upper=False):
    c = {"type": "QARNLocalizatorText", "bdID": tid}
    if upper: c["UpperText"] = True
    return c

def design(tid):
    # Labels keep their design text while Russian is current, so they are designed in Russian.
    return TEXTS[tid]["Russian"]

def text(name, txt=None, tid=None, size=26, color=INK, align="MiddleCenter", r=None, upper=False, bold=False):
    shown = (design(tid).upper() if upper else design(tid)) if tid is not None else txt
    comps = [r or stretch(), {"type": "Text", "text": shown, "fontSize": size,
                              "color": color, "alignment": align, "raycastTarget": False}]
    if bold: comps[1]["fontStyle"] = "Bold"
    if tid is not None: comps.append(loc(tid, upper))
    return node(name, comps)

def call(target, comp, method, **arg):
    c = {"target": target, "component": comp, "method": method}
    c.update(arg)
    return c

def button(name, label=None, tid=None, calls=(), r=None, color=BTN, size=26, cancel=False, children=None,
           interactable=True, align="MiddleCenter", upper=False, textColor=INK):
    comps = [r or rt(size=(360, 58)), {"type": "Image", "color": color},
             {"type": "Button", "onClick": list(calls), "highlightedColor": [1.25, 1.2, 1.1, 1],
              "selectedColor": [1.3, 1.25, 1.1, 1], "interactable": interactable}]
    if cancel: comps.append({"type": "CancelButton"})
    kids = []
    if label is not None or tid is not None:
        kids.append(text("Text", label, tid, size, textColor, align, r=rt((0, 0), (1, 1), (0, 0), (-24, 0)), upper=upper))
    kids += children or []
    return node(name, comps, kids)

def vlist(name, items, r, spacing=12, align="UpperCenter"):
    return node(name, [r, {"type": "VerticalLayoutGroup", "spacing": spacing, "childAlignment": align}], items)

def dialog(name, w, h, kids, active=False, title=None, titleText=None):
    """A dimmed full-screen backdrop with a centred box."""
    box = [text("Title", titleText, title, 34, GOLD, r=rt((0, 1), (1, 1), (0, -44), (-40, 60)))] if (title or titleText) else []
    return node(name, [stretch(), {"type": "Image", "color": DIM}], [
        node("Box", [rt(size=(w, h)), {"type": "Image", "color": PANEL},
                     {"type": "Outline", "effectColor": [0.88, 0.69, 0.25, 0.6], "effectDistance": [2, -2]}], box + kids)],
        active)

def write(rel, obj):
    path = os.path.join(ROOT, rel)
    text = json.dumps(obj, ensure_ascii=False, indent=1) + "\n"
    if CHECK:
        try:
            with open(path, encoding='utf-8') as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            STALE.append(rel)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)

# ---------------------------------------------------------------- slot buttons
def slot_button(name, title_tid, onclick, y):
    info = node("Info", [rt((0, 0), (1, 1), (0, 0), (0, 0))], [
        text("Name", "—", size=26, color=INK, align="UpperLeft", r=rt((0, 1), (1, 1), (20, -10), (-40, 34), (0, 1))),
        text("Date", "", size=18, color=MUTED, align="UpperLeft", r=rt((0, 1), (1, 1), (20, -44), (-40, 24), (0, 1))),
        node("HealthSegment", [rt((1, 0), (1, 0), (-300, 14), (90, 30), (0, 0)), {"type": "Image", "color": "#3A1414FF", "raycastTarget": False}],
             [text("Icon", "HP", size=16, color="#FF7A7AFF", align="MiddleLeft", r=rt((0, 0), (0, 1), (8, 0), (40, 0), (0, 0.5))),
              text("Count", "0", size=20, align="MiddleRight", r=rt((0, 0), (1, 1), (-8, 0), (-16, 0)))]),
        node("ArmorSegment", [rt((1, 0), (1, 0), (-200, 14), (90, 30), (0, 0)), {"type": "Image", "color": "#14283AFF", "raycastTarget": False}],
             [text("Icon", "AR", size=16, color="#7AB8FFFF", align="MiddleLeft", r=rt((0, 0), (0, 1), (8, 0), (40, 0), (0, 0.5))),
              text("Count", "0", size=20, align="MiddleRight", r=rt((0, 0), (1, 1), (-8, 0), (-16, 0)))]),
        node("EnergySegment", [rt((1, 0), (1, 0), (-100, 14), (90, 30), (0, 0)), {"type": "Image", "color": "#14301EFF", "raycastTarget": False}],
             [text("Icon", "EN", size=16, color="#7AFFA8FF", align="MiddleLeft", r=rt((0, 0), (0, 1), (8, 0), (40, 0), (0, 0.5))),
              text("Count", "0", size=20, align="MiddleRight", r=rt((0, 0), (1, 1), (-8, 0), (-16, 0)))]),
    ])
    return node(name, [rt((0.5, 1), (0.5, 1), (0, y), (640, 92), (0.5, 1)), {"type": "Image", "color": BTN},
                       {"type": "Button", "onClick": [onclick], "highlightedColor": [1.25, 1.2, 1.1, 1], "selectedColor": [1.3, 1.25, 1.1, 1]}], [
        text("Slot", tid=title_tid, size=16, color=GOLD, align="UpperRight", r=rt((1, 1), (1, 1), (-14, -8), (200, 20), (1, 1)), upper=True),
        node("Filled", [stretch()], [info], active=False),
        text("Empty", tid=252, size=24, color=MUTED, r=stretch()),
    ])

SLOT_TITLES = {0: 253, 1: 254, 2: 255, 3: 256}

def confirm_box(name, tid, yes, no):
    return dialog(name, 620, 260, [
        text("Question", tid=tid, size=26, r=rt((0, 0.45), (1, 1), (0, -10), (-60, -20))),
        button("Yes", tid=226, calls=[yes], r=rt((0.5, 0), (0.5, 0), (-140, 60), (220, 56)), color=BTN_ACCENT),
        button("No", tid=227, calls=[no], r=rt((0.5, 0), (0.5, 0), (140, 60), (220, 56)), cancel=True),
    ])

def save_window():
    me = "."
    buttons = [slot_button(f"Slot{k}", SLOT_TITLES[k], call(".", "SaveGameWindow", "SaveGame", int=k), -110 - (k - 1) * 104) for k in (1, 2, 3)]
    root = node("SaveGameWindow", [stretch(), {"type": "Image", "color": DIM},
        {"type": "SaveGameWindow", "buttons": [f"./Box/Slot{k}" for k in (1, 2, 3)], "confirmWindow": "./Confirm"},
        {"type": "MenuGamepad"}], [
        node("Box", [rt(size=(720, 520)), {"type": "Image", "color": PANEL},
                     {"type": "Outline", "effectColor": [0.88, 0.69, 0.25, 0.6], "effectDistance": [2, -2]}],
             [text("Title", tid=251, size=36, color=GOLD, r=rt((0, 1), (1, 1), (0, -50), (-40, 60)), upper=True)] + buttons + [
              button("Close", tid=228, calls=[call(".", "SaveGameWindow", "HideWindow")], r=rt((0.5, 0), (0.5, 0), (0, 44), (240, 54)), cancel=True)]),
        confirm_box("Confirm", 425, call(".", "SaveGameWindow", "Confirm"), call(".", "SaveGameWindow", "CancelOverwrite")),
    ], active=False)
    return root

def load_window():
    buttons = [slot_button(f"Slot{k}", SLOT_TITLES[k], call(".", "LoadGameWindow", "ShowConfirmWindow", int=k), -100 - k * 100) for k in range(4)]
    return node("LoadGameWindow", [stretch(), {"type": "Image", "color": DIM},
        {"type": "LoadGameWindow", "buttons": [f"./Box/Slot{k}" for k in range(4)], "confirmWindow": "./Confirm"},
        {"type": "MenuGamepad"}], [
        node("Box", [rt(size=(720, 600)), {"type": "Image", "color": PANEL},
                     {"type": "Outline", "effectColor": [0.88, 0.69, 0.25, 0.6], "effectDistance": [2, -2]}],
             [text("Title", tid=202, size=36, color=GOLD, r=rt((0, 1), (1, 1), (0, -50), (-40, 60)), upper=True)] + buttons + [
              button("Close", tid=228, calls=[call(".", "LoadGameWindow", "HideWindow")], r=rt((0.5, 0), (0.5, 0), (0, 44), (240, 54)), cancel=True)]),
        confirm_box("Confirm", 426, call(".", "LoadGameWindow", "Confirm"), call(".", "LoadGameWindow", "CancelOverwrite")),
    ], active=False)

# ---------------------------------------------------------------- settings window
GS = "GameSettings"
def gs(method, **arg):
    return call(".", GS, method, **arg)

def row(name, method, y, x, extra=None, **arg):
    return button(name, label="…", calls=[gs(method, **arg)], r=rt((0, 1), (0, 1), (x, y), (500, 46), (0, 1)), size=22,
                  align="MiddleLeft", children=extra)

def slider_row(name, tid, method, y, x, lo, hi):
    return node(name, [rt((0, 1), (0, 1), (x, y), (500, 70), (0, 1))], [
        text("Label", "…", size=22, align="MiddleLeft", r=rt((0, 1), (1, 1), (12, 0), (-24, 30), (0.5, 1))),
        {"template": "UiSlider", "name": "Slider",
         "components": [rt((0, 0), (1, 0), (0, 14), (-24, 22), (0.5, 0)),
                        {"type": "Slider", "minValue": lo, "maxValue": hi, "wholeNumbers": True,
                         "onValueChanged": [gs(method)]}]},
    ])

def aim_markers():
    shapes = [("#FFFFFFFF", 18, 4), ("#FFFFFFFF", 8, 8), ("#FF5050FF", 14, 14), ("#50FF90FF", 22, 3), ("#E0B040FF", 10, 10)]
    kids = []
    for i, (col, w, h) in enumerate(shapes):
        kids.append(node(str(i), [rt((1, 0.5), (1, 0.5), (-30, 0), (w, h)), {"type": "Image", "color": col, "raycastTarget": False}],
                         active=(i == 0)))
    return kids

def selector(name, key_method, y):
    items = []
    for i, tid in enumerate((135, 134)):
        items.append(node(["Off", "On"][i], [rt((0, 0.5), (0, 0.5), (i * 120, 0), (110, 40), (0, 0.5)), {"type": "Image", "color": BTN},
                                           {"type": "ContentSelectorItem"}], [
            node("_active", [stretch(), {"type": "Image", "color": "#E0B04055", "raycastTarget": False},
                             {"type": "Outline", "effectColor": [0.88, 0.69, 0.25, 1], "effectDistance": [2, -2]}], active=False),
            text("Text", tid=tid, size=20)]))
    return node(name, [rt((0, 1), (1, 1), (0, y), (0, 48), (0.5, 1))], [
        text("Label", tid={"SaveReminder": 437, "WeaponsUpgrade": 438, "HpIncrease": 439, "MpIncrease": 440, "ArmorIncrease": 441}[name],
             size=22, align="MiddleLeft", r=rt((0, 0), (0.6, 1), (30, 0), (-30, 0), (0, 0.5))),
        node("Selector", [rt((0.6, 0.5), (0.6, 0.5), (0, 0), (240, 40), (0, 0.5)), {"type": "CanvasGroup"},
                          {"type": "ContentSelector", "OnSelectElement": [call(".", GS, key_method)]}], items),
    ])

def settings_window(level):
    L, R = 40, 560
    y0 = -100; dy = -54
    rows = [
        row("ButtonLanguage", "ShowSelectLanguageWindow", y0 + 0 * dy, L),
        row("ButtonVibration", "SetVibration", y0 + 1 * dy, L),
        row("ButtonFPS", "SetFPS", y0 + 2 * dy, L),
        row("ButtonRenderQuality", "ButtonClickRenderQuaility", y0 + 3 * dy, L),
        row("ButtonViewField", "SetViewField", y0 + 4 * dy, L),
        row("ButtonAutoFire", "SwitchAutoFire", y0 + 5 * dy, L),
        row("ButtonCamerMode", "SetCameraMode", y0 + 6 * dy, L),
        row("ButtonInterfaceStyle", "ShowInterfaceWindow", y0 + 7 * dy, L),
        button("ButtonAIM", calls=[gs("SetAIM")], r=rt((0, 1), (0, 1), (L, y0 + 8 * dy), (500, 46), (0, 1)),
               children=aim_markers() + [text("Text", "…", size=22, align="MiddleLeft", r=rt((0, 0), (1, 1), (0, 0), (-24, 0)))]),
        row("ButtonSmoothCamera", "SetSmooth", y0 + 0 * dy, R),
        row("ButtonMobileNotifications", "SetMobileNotifications", y0 + 1 * dy, R),
        button("ButtonHelpers", tid=436, calls=[gs("ShowHelperNotificationsPanel")], r=rt((0, 1), (0, 1), (R, y0 + 2 * dy), (500, 46), (0, 1)), size=22, align="MiddleLeft"),
        button("ButtonFixSave", tid=430, calls=[gs("ShowFixSaveWindow")], r=rt((0, 1), (0, 1), (R, y0 + 3 * dy), (500, 46), (0, 1)), size=22, align="MiddleLeft"),
        slider_row("Sensitivity", 94, "SetSensetivity", y0 + 4 * dy, R, 1, 40),
        slider_row("ViewDistance", 95, "SetDistanceView", y0 + 4 * dy - 74, R, 15, 60),
        slider_row("Music", 96, "SetMusicVolume", y0 + 4 * dy - 148, R, 0, 100),
        slider_row("Sound", 97, "SetSoundVolume", y0 + 4 * dy - 222, R, 0, 100),
    ]
    if level:
        # The brightness slider belongs to the in-game menu, where a level is lit.
        pass
    langs = [("Russian", "РУССКИЙ"), ("English", "ENGLISH"), ("German", "DEUTSCHE"), ("French", "FRANÇAIS"), ("Spanish", "ESPAÑOL"),
             ("Portuguese", "PORTUGUÊS"), ("Turkish", "TÜRKÇE"), ("Arabic", "اَلْعَرَبِيَّةُ"), ("Korean", "한국인"), ("Japanese", "日本語")]
    lang_buttons = [button(n, label=d, calls=[gs("SetLanguage", text=n)],
                           r=rt((0.5, 1), (0.5, 1), (-150 + 300 * (i % 2), -110 - 62 * (i // 2)), (280, 52)), size=24)
                    for i, (n, d) in enumerate(langs)]
    quality = [button(f"Button{q}", calls=[gs("RenderQualityWindowChangeQUALITY", int=q // 10)],
                      r=rt((0.5, 1), (0.5, 1), (0, -100 - 58 * i), (300, 50)),
                      children=[text("Check", "✔", size=26, color=GOLD, align="MiddleLeft", r=rt((0, 0), (0, 1), (18, 0), (30, 0), (0, 0.5))),
                                text("Text", f"{q}%", size=24)]) for i, q in enumerate((60, 70, 80, 90, 100))]
    # The check mark must be child 0 of each quality button.
    for b in quality:
        b["children"] = [b["children"][0], b["children"][1]]
    fix_buttons = [slot_fix(k) for k in range(4)]
    close = lambda target_child: button("Close", tid=228, calls=[gs("HideChild", text=target_child)], r=rt((0.5, 0), (0.5, 0), (0, 40), (220, 52)), cancel=True)
    subs = [
        dialog("LanguageSelect", 700, 520, lang_buttons + [close("LanguageSelect")], title=35),
        dialog("QualityRenderWindow", 520, 480, quality + [close("QualityRenderWindow")], title=92),
        dialog("InterfaceStyle", 620, 300, [
            button("Ashvale", tid=417, calls=[gs("SetInterfaceType", text="Ashvale")], r=rt((0.5, 0.5), (0.5, 0.5), (-140, 10), (260, 70)), color=BTN_ACCENT),
            button("Classic", tid=418, calls=[gs("SetInterfaceType", text="Classic")], r=rt((0.5, 0.5), (0.5, 0.5), (140, 10), (260, 70))),
            close("InterfaceStyle")], title=222),
        dialog("WarningFPS", 640, 300, [
            text("Text", tid=434, size=24, r=rt((0, 0.4), (1, 1), (0, -50), (-60, -60))),
            button("Yes", tid=226, calls=[gs("Confirm60fps")], r=rt((0.5, 0), (0.5, 0), (-130, 50), (220, 54)), color=BTN_ACCENT),
            button("No", tid=227, calls=[gs("HideChild", text="WarningFPS")], r=rt((0.5, 0), (0.5, 0), (130, 50), (220, 54)), cancel=True)]),
        dialog("NoProccessorsCount", 620, 240, [
            text("Text", "", size=26, r=rt((0, 0.4), (1, 1), (0, -20), (-60, -20))),
            button("Ok", tid=435, calls=[gs("HideChild", text="NoProccessorsCount")], r=rt((0.5, 0), (0.5, 0), (0, 46), (220, 54)), cancel=True)]),
        node("FixSaveWindow", [stretch(), {"type": "Image", "color": DIM}], [
            dialog("NoInGameMode", 640, 240, [text("Text", tid=432, size=26, r=rt((0, 0.4), (1, 1), (0, -20), (-60, -20))),
                                              button("Ok", tid=435, calls=[gs("HideChild", text="FixSaveWindow")], r=rt((0.5, 0), (0.5, 0), (0, 46), (220, 54)), cancel=True)]),
            dialog("ConfirmWindow", 700, 520, fix_buttons + [button("Close", tid=228, calls=[gs("HideChild", text="FixSaveWindow")],
                                                                   r=rt((0.5, 0), (0.5, 0), (0, 40), (220, 52)), cancel=True)], title=433),
            dialog("SuccesfullWindow", 600, 240, [text("Text", tid=431, size=28, r=rt((0, 0.4), (1, 1), (0, -20), (-60, -20))),
                                                  button("Ok", tid=435, calls=[gs("HideChild", text="FixSaveWindow")], r=rt((0.5, 0), (0.5, 0), (0, 46), (220, 54)), cancel=True)]),
            dialog("FailedWindow", 640, 260, [text("Text", "", size=24, color="#FF9A8AFF", r=rt((0, 0.4), (1, 1), (0, -20), (-60, -20))),
                                              button("Ok", tid=435, calls=[gs("HideChild", text="FixSaveWindow")], r=rt((0.5, 0), (0.5, 0), (0, 46), (220, 54)), cancel=True)]),
        ], active=False),
        dialog("HelperNotifications", 760, 460, [
            node("Content", [rt((0, 0), (1, 1), (0, -40), (0, -180))], [
                selector(n, m, -10 - 56 * i) for i, (n, m) in enumerate([
                    ("SaveReminder", "HelperNotificationsSwitchSaveReminder"), ("WeaponsUpgrade", "HelperNotificationsSwitchWeaponsUpgrade"),
                    ("HpIncrease", "HelperNotificationsSwitchHpIncrease"), ("MpIncrease", "HelperNotificationsSwitchMpIncrease"),
                    ("ArmorIncrease", "HelperNotificationsSwitchArmorIncrease")])]),
            button("Close", tid=228, calls=[gs("HideChild", text="HelperNotifications")], r=rt((0.5, 0), (0.5, 0), (0, 40), (220, 52)), cancel=True)],
            title=436),
    ]
    comp = {"type": GS, "ThisIsLevelScene": level,
            "sensSlider": "./Window/Sensitivity/Slider", "distanceSlider": "./Window/ViewDistance/Slider",
            "musicSlider": "./Window/Music/Slider", "soundSlider": "./Window/Sound/Slider",
            "helperNotificationsPanel": "./HelperNotifications",
            "fixLoadButtons": [f"./FixSaveWindow/ConfirmWindow/Box/Slot{k}" for k in range(4)]}
    for n in ["ButtonLanguage", "ButtonVibration", "ButtonViewField", "ButtonRenderQuality", "ButtonFPS", "ButtonAutoFire",
              "ButtonCamerMode", "ButtonInterfaceStyle", "ButtonAIM", "ButtonFixSave", "ButtonSmoothCamera", "ButtonMobileNotifications"]:
        comp[n] = "./Window/" + n
    window = node("Window", [rt(size=(1100, 660)), {"type": "Image", "color": PANEL},
                             {"type": "Outline", "effectColor": [0.88, 0.69, 0.25, 0.6], "effectDistance": [2, -2]}],
                  [text("Title", tid=203, size=40, color=GOLD, r=rt((0, 1), (1, 1), (0, -48), (-40, 60)), upper=True),
                   node("Line", [rt((0, 1), (1, 1), (0, -80), (-80, 2)), {"type": "Image", "color": LINE, "raycastTarget": False}])]
                  + rows + [button("Close", tid=228, calls=[gs("HideWindow")], r=rt((0.5, 0), (0.5, 0), (0, 36), (260, 52)), cancel=True,
                                   color=BTN_ACCENT)])
    return node("SettingsWindow", [stretch(), {"type": "Image", "color": DIM}, comp, {"type": "MenuGamepad"}],
                [window] + subs, active=False)

def slot_fix(k):
    return node(f"Slot{k}", [rt((0.5, 1), (0.5, 1), (0, -110 - 78 * k), (520, 64)), {"type": "Image", "color": BTN},
                             {"type": "Button", "onClick": [gs("ConfirmFixSaveFile", int=k)], "highlightedColor": [1.25, 1.2, 1.1, 1],
                              "selectedColor": [1.3, 1.25, 1.1, 1]}], [
        text("Text", tid=SLOT_TITLES[k], size=24, align="MiddleLeft", r=rt((0, 0), (1, 1), (20, 0), (-40, 0))),
        text("Filled", "●", size=26, color="#62D96BFF", align="MiddleRight", r=rt((0, 0), (1, 1), (-20, 0), (-40, 0))),
        text("Empty", tid=252, size=20, color=MUTED, align="MiddleRight", r=rt((0, 0), (1, 1), (-20, 0), (-40, 0))),
    ])

write("assets/templates/ui/SaveGameWindow.json", save_window())
write("assets/templates/ui/LoadGameWindow.json", load_window())
write("assets/templates/ui/SettingsWindow.json", settings_window(False))

# ---------------------------------------------------------------- main menu scene
MM = "MainMenu"
def mm(method, **arg):
    return call("/Canvas", MM, method, **arg)

def main_menu():
    col = []
    entries = [("ButtonContinue", 201, "ButtonContinueGame", BTN_ACCENT, True),
               ("ButtonNewGame", 200, "ButtonNewGame", BTN, True),
               ("ButtonDemonstration", 460, "ButtonDemonstration", BTN, True),
               ("ButtonLoad", 202, "ButtonLoadGame", BTN, True),
               ("ButtonScenarios", 205, "ClickSingleLevels", BTN, False),
               ("ButtonAchievements", 204, "ButtonAchievements", BTN, True),
               ("ButtonSettings", 203, "ButtonSettings", BTN, True),
               ("ButtonCredits", 405, "ButtonDevelopers", BTN, True),
               ("ButtonOurGames", 406, "ButtonOurGames", BTN, True),
               ("ButtonQuit", 207, "ButtonQuit", BTN, True)]
    for name, tid, method, color, shown in entries:
        b = button(name, tid=tid, calls=[mm(method)], r=rt(size=(380, 44)), color=color, size=26, upper=True)
        if not shown: b["active"] = False  # the scenario selector comes with its own window
        col.append(b)
    social = [button("ButtonFacebook", label="f", calls=[mm("ButtonFacebook")], r=rt((0, 0), (0, 0), (0, -62), (44, 44), (0, 0)), size=26),
              button("ButtonVK", label="vk", calls=[mm("ButtonVK")], r=rt((0, 0), (0, 0), (56, -62), (60, 44), (0, 0)), size=20)]
    for b in social:
        b["components"].append({"type": "LayoutElement", "ignoreLayout": True})
    # Nine entries and the social row below them fit between the subtitle and the screen's foot.
    main = node("Main", [rt((0, 0.5), (0, 0.5), (120, -58), (380, 444), (0, 0.5)),
                         {"type": "VerticalLayoutGroup", "spacing": 6, "childAlignment": "MiddleCenter"}], col + social)

    def panel(name, title_tid, kids, w=760, h=440):
        return node(name, [stretch(), {"type": "Image", "color": "#00000080"}], [
            node("Box", [rt((0.5, 0.5), (0.5, 0.5), (120, -20), (w, h)), {"type": "Image", "color": PANEL},
                         {"type": "Outline", "effectColor": [0.88, 0.69, 0.25, 0.6], "effectDistance": [2, -2]}],
                 [text("Title", tid=title_tid, size=36, color=GOLD, r=rt((0, 1), (1, 1), (0, -46), (-40, 60)), upper=True)] + kids)],
            active=False)

    def diff_button(name, tid, value, x):
        return node(name, [rt((0.5, 0.5), (0.5, 0.5), (x, 10), (210, 180)), {"type": "Image", "color": BTN},
                           {"type": "Button", "onClick": [mm("SetDifficult", int=value)], "highlightedColor": [1.25, 1.2, 1.1, 1],
                            "selectedColor": [1.3, 1.25, 1.1, 1]}], [
            text("Text", tid=tid, size=30, upper=True, r=rt((0, 0.45), (1, 1), (0, 0), (-20, 0))),
            node("Bar", [rt((0, 0), (1, 0), (0, 0), (0, 6), (0.5, 0)), {"type": "Image", "color": ["#62D96BFF", "#E0B040FF", "#E05A40FF"][value], "raycastTarget": False}]),
            text("_complete", "", size=16, color=MUTED, r=rt((0, 0), (1, 0.4), (0, 8), (-16, 0)))])

    back = lambda method: button("Back", tid=224, calls=[mm(method)], r=rt((0.5, 0), (0.5, 0), (0, 40), (240, 52)), cancel=True)
    difficult = panel("Difficult", 210, [diff_button("ButtonEasy", 211, 0, -235), diff_button("ButtonMedium", 212, 1, 0),
                                        diff_button("ButtonHard", 213, 2, 235), back("ButtonCloseDifficult")])
    preview = node("Preview", [rt((0.5, 1), (0.5, 1), (0, -100), (420, 150), (0.5, 1)), {"type": "Image", "color": "#0A1118FF", "raycastTarget": False},
                               {"type": "Animation", "playAutomatically": True, "clip": "Look",
                                "clips": [{"name": "Look", "length": 3, "wrapMode": "Loop", "tracks": [
                                    {"path": "Horizon", "property": "CanvasGroup.alpha", "keys": [[0, 0.35], [1.5, 1], [3, 0.35]], "interpolation": "Smooth"},
                                    {"path": "Eye", "property": "RectTransform.anchoredPosition",
                                     "keys": [[0, [-150, 0]], [0.75, [0, 40]], [1.5, [150, 0]], [2.25, [0, -40]], [3, [-150, 0]]],
                                     "interpolation": "Smooth"}]}]}], [
        node("Horizon", [rt((0, 0.5), (1, 0.5), (0, 0), (-40, 2)), {"type": "Image", "color": "#E0B040FF", "raycastTarget": False}, {"type": "CanvasGroup"}]),
        text("Eye", "◉", size=40, color=INK, r=rt(size=(60, 60))),
        text("Arrows", "⇆   ⇅", size=26, color=MUTED, r=rt((0, 0), (1, 0), (0, 10), (0, 30), (0.5, 0))),
    ])
    camera = panel("CameraMode", 223, [preview,
        button("ButtonFree", tid=414, calls=[mm("SetCameraMode", int=1)], r=rt((0.5, 0), (0.5, 0), (-150, 120), (270, 60)), color=BTN_ACCENT),
        button("ButtonHorizontal", tid=415, calls=[mm("SetCameraMode", int=0)], r=rt((0.5, 0), (0.5, 0), (150, 120), (270, 60))),
        back("ButtonCloseCameraMode")])
    interface = panel("InterfaceType", 222, [
        button("ButtonAshvale", tid=417, calls=[mm("SetInterfaceType", text="Ashvale")], r=rt((0.5, 0.5), (0.5, 0.5), (-150, 20), (270, 90)), color=BTN_ACCENT),
        button("ButtonClassic", tid=418, calls=[mm("SetInterfaceType", text="Classic")], r=rt((0.5, 0.5), (0.5, 0.5), (150, 20), (270, 90))),
        back("ButtonCloseInterfaceType")])
    extra = panel("ExtraMenu", 419, [
        button("ButtonSelector", tid=420, calls=[mm("ExtraMenuShowSelector")], r=rt((0.5, 0.5), (0.5, 0.5), (-150, 20), (270, 70)), interactable=False),
        button("ButtonNewGame", tid=200, calls=[mm("ExtraMenuShowNewGame")], r=rt((0.5, 0.5), (0.5, 0.5), (150, 20), (270, 70)), color=BTN_ACCENT),
        back("ExtraMenuClose")])
    hint = panel("LevelSelectorHelp", 419, [
        text("Text", tid=443, size=26, r=rt((0, 0.3), (1, 1), (0, -60), (-80, -60))),
        button("Ok", tid=435, calls=[mm("HidePanel", text="LevelSelectorHelp")], r=rt((0.5, 0), (0.5, 0), (0, 40), (240, 52)), cancel=True)], h=320)
    loadslots = [slot_button(f"Slot{k}", SLOT_TITLES[k], call("/Canvas/LoadGame", "MainMenuLoadGame", "LoadGame", int=k), -96 - k * 100) for k in range(4)]
    load = node("LoadGame", [stretch(), {"type": "Image", "color": "#00000080"},
                             {"type": "MainMenuLoadGame", "loadButtons": [f"/Canvas/LoadGame/Box/Slot{k}" for k in range(4)]}], [
        node("Box", [rt((0.5, 0.5), (0.5, 0.5), (120, -10), (720, 600)), {"type": "Image", "color": PANEL},
                     {"type": "Outline", "effectColor": [0.88, 0.69, 0.25, 0.6], "effectDistance": [2, -2]}],
             [text("Title", tid=202, size=36, color=GOLD, r=rt((0, 1), (1, 1), (0, -46), (-40, 60)), upper=True)] + loadslots + [
              button("Back", tid=224, calls=[call("/Canvas/LoadGame", "MainMenuLoadGame", "HideWindow")], r=rt((0.5, 0), (0.5, 0), (0, 40), (240, 52)), cancel=True)])],
        active=False)
    developers = node("Developers", [stretch(), {"type": "Image", "color": "#000000D8"},
                                     {"type": "DevelopersCanvas", "portrait1": "/Canvas/Developers/Box/Portrait1", "portrait2": "/Canvas/Developers/Box/Portrait2"}], [
        node("Box", [rt(size=(760, 460)), {"type": "Image", "color": PANEL},
                     {"type": "Outline", "effectColor": [0.88, 0.69, 0.25, 0.6], "effectDistance": [2, -2]}], [
            text("Title", tid=405, size=36, color=GOLD, r=rt((0, 1), (1, 1), (0, -46), (-40, 60)), upper=True),
            node("Portrait1", [rt((0.5, 0.5), (0.5, 0.5), (-150, 30), (160, 160)), {"type": "Image", "color": "#2A3A48FF", "raycastTarget": False}],
                 [text("Text", "A", size=72, color=GOLD)]),
            node("Portrait2", [rt((0.5, 0.5), (0.5, 0.5), (150, 30), (160, 160)), {"type": "Image", "color": "#2A3A48FF", "raycastTarget": False}],
                 [text("Text", "V", size=72, color=GOLD)]),
            text("Made", tid=442, size=26, r=rt((0, 0), (1, 0), (0, 120), (-40, 40), (0.5, 0))),
            button("Close", tid=228, calls=[mm("ButtonCloseDevelopers")], r=rt((0.5, 0), (0.5, 0), (0, 40), (240, 52)), cancel=True)])],
        active=False)
    cover = node("BlackCover", [stretch(), {"type": "Image", "color": "#000000FF"}, {"type": "CanvasGroup"},
                                {"type": "Animation", "playAutomatically": False, "clips": [{"name": "Fade", "length": 1.2, "wrapMode": "Once", "tracks": [
                                    {"path": "", "property": "CanvasGroup.alpha", "keys": [[0, 1], [1.2, 0]], "interpolation": "Smooth"}]}]}], [
        text("Title", "ASHVALE", size=96, color=GOLD, r=rt((0, 0.45), (1, 0.7)))])

    backdrop = [
        node("Background", [stretch(), {"type": "Image", "color": BG}]),
        node("Glow", [rt((0.55, 0), (1, 1), (0, 0), (0, 0)), {"type": "Image", "color": "#1A2430FF", "raycastTarget": False}]),
        text("Sun", "●", size=420, color="#E0B04018", r=rt((0.78, 0.3), (0.78, 0.3), (0, 120), (600, 600))),
        node("Band", [rt((0.55, 0), (0.55, 1), (0, 0), (4, 0)), {"type": "Image", "color": LINE, "raycastTarget": False}]),
        node("Skyline", [rt((0.55, 0), (1, 0), (0, 0), (0, 180), (0.5, 0)), {"type": "Image", "color": "#0E141BFF", "raycastTarget": False}], [
            node(f"Tower{i}", [rt((x, 0), (x, 0), (0, 0), (w, h), (0.5, 0)), {"type": "Image", "color": "#151E28FF", "raycastTarget": False}])
            for i, (x, w, h) in enumerate([(0.1, 60, 240), (0.22, 40, 170), (0.35, 90, 320), (0.5, 50, 210), (0.63, 70, 380), (0.78, 44, 190), (0.9, 80, 280)])]),
        text("Title", "ASHVALE", size=104, color=GOLD, align="UpperLeft", r=rt((0, 1), (0, 1), (116, -24), (700, 130), (0, 1)), bold=True),
        node("Underline", [rt((0, 1), (0, 1), (120, -146), (420, 4), (0, 1)), {"type": "Image", "color": GOLD, "raycastTarget": False}]),
        text("Subtitle", "THE ASH WILL NOT SETTLE", size=22, color=MUTED, align="UpperLeft", r=rt((0, 1), (0, 1), (122, -156), (600, 30), (0, 1))),
        node("Version", [rt((1, 0), (1, 0), (-20, 16), (400, 30), (1, 0))], [text("Text", "", size=18, color=MUTED, align="LowerRight")]),
        node("FPS", [rt((1, 1), (1, 1), (-16, -12), (160, 28), (1, 1)), {"type": "Text", "text": "", "fontSize": 18, "color": MUTED,
                     "alignment": "UpperRight", "raycastTarget": False}, {"type": "FpsCounter", "showFps": False}]),
    ]
    canvas = node("Canvas", [stretch(), {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"},
                             {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                             {"type": "GraphicRaycaster"},
                             {"type": "AudioSource", "playOnAwake": False},
                             {"type": "SoundVolume", "type_": "Sound"},
                             {"type": MM, "awakeBlackScreen": "/Canvas/BlackCover", "music": "/Music", "achievementsWindow": "/Canvas/AchievementsWindow",
                              "settingPanel": "/Canvas/SettingsWindow", "loader": "/Canvas/LoadingScreen", "cameraModeVideoPlayer": "/Canvas/CameraMode/Box/Preview",
                              "developersCanvas": "/Canvas/Developers", "provider": "/Provider", "startSound": "UI_Open", "clickSound": "UI_Click",
                              "ourGamesUrl": "https://ashvale.game/games", "facebookUrl": "https://www.facebook.com/ashvalegame",
                              "vkUrl": "https://vk.com/ashvalegame"},
                             {"type": "MenuGamepad"}],
                  backdrop + [main, difficult, camera, interface, extra, hint, load, developers,
                              {"template": "ui/SettingsWindow"}, {"template": "AchievementsWindow"},
                              {"template": "LoadingScreen"}, {"template": "QuitDialog"}, cover])
    # The sound-volume component's own field is called "type" too.
    for c in canvas["components"]:
        if c.get("type") == "SoundVolume":
            c.clear(); c.update({"component": "SoundVolume", "type": "Sound"})
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, -5]}, "components": [{"type": "Camera"}]},
        {"name": "Provider", "components": [{"type": "Provider"}]},
        {"template": "Achievements"},
        {"name": "_LANGUAGE", "components": [{"type": "LanguageEngine"}]},
        {"name": "QARN-Localizator", "components": [{"type": "QARNLocalizator", "bd": "localization/texts.json"}]},
        {"name": "Music", "active": False, "components": [{"type": "SceneMusic", "clip": "Music_Menu", "volume": 0.8, "crossfade": 1.5},
                                                          {"component": "SoundVolume", "type": "Music"}]},
        canvas]}

write("assets/scenes/MainMenu.json", main_menu())

if STALE:
    print("out of date (run the `menus` target): " + ", ".join(STALE))
    sys.exit(1)
