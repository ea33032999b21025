#!/usr/bin/env python3
"""Remakes the pictures the windows carry (resources/pictures/).

Needs ImageMagick 6 (`convert`) and the Noto CJK fonts. The build does not run
this script; the PNG files it writes are kept in the repository.

    python3 tools/make_pictures.py            # writes into resources/pictures
    python3 tools/make_pictures.py OUT_DIR    # writes elsewhere (for a look)

Pictures written (store pictures are loaded by the picture store by index):

    store/111..113   side-menu button 1 (日記)  normal / hover / pressed, 110x33
    store/121..123   side-menu button 2 (設定)  normal / hover / pressed, 110x33
    store/131..133   side-menu button 3 (終了)  normal / hover / pressed, 78x33
    store/141, 143   birthday panel OK button, normal / pressed, 84x28
    store/151, 153   birthday panel cancel button, normal / pressed, 84x28
    empty_photo.png  empty photo slot, 236x132
    memo_panel.png   sticky memo panel background, 275x95
    bar_emblem.png   emblem at the left end of the frame's top bar, 40x40
    bar_name.png     name plate between the copy button and the side menu, 96x40
    numerology_more.png  numerology window's button to the method's page, 280x32
    birthday_panel.png  birthday input panel background, 418x152
    month_message_panel.png  the month's message panel: title, close mark and
                     the frame its text stands in, 418x152
    advice_badge.png the caption of the day's advice line, a speech bubble
                     on a transparent ground, 120x28
    help_button.png  the settings hub's button to the manual, transparent
                     corners, 85x37
    splash.jpg       splash and wait picture, 1000x640 (JPEG: it decodes several
                     times faster than the PNG, and it is shown at every start)
"""

import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "resources", "pictures")

SANS = "Noto-Sans-CJK-JP"
SANS_BOLD = "Noto-Sans-CJK-JP-Bold"
SERIF = "Noto-Serif-CJK-JP"
SERIF_BOLD = "Noto-Serif-CJK-JP-Bold"

BAR = "#E8E4DA"        # the frame's top bar, behind the side-menu buttons
INK = "#4A3F35"        # warm dark brown for captions
PAPER = "#F6F1E6"      # paper beige

TMP = tempfile.mkdtemp(prefix="pictures-")


def run(*args):
    subprocess.run(["convert", *[str(a) for a in args]], check=True)


def finish(src, dst):
    """Writes a flat 24-bit PNG without metadata or time stamps."""
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    run(src, "-background", "white", "-alpha", "remove", "-alpha", "off",
        "-strip", "-define", "png:exclude-chunks=date,time",
        "-define", "png:color-type=2", "-define", "png:bit-depth=8", dst)


def tmp(name):
    return os.path.join(TMP, name)


# ---------------------------------------------------------------- buttons

def size_of(path):
    out = subprocess.run(["identify", "-format", "%w %h", path],
                         check=True, capture_output=True, text=True).stdout
    w, h = out.split()
    return int(w), int(h)


def icon_draw(kind, x, cy, colour, hole):
    """ImageMagick -draw primitives for a small icon whose left edge is x."""
    if kind == "book":
        # An open notebook seen from the front, with a ribbon.
        x0, y0 = x, cy - 7
        return [
            "-stroke", colour, "-strokewidth", "1.4", "-fill", hole,
            "-draw", f"roundrectangle {x0},{y0} {x0 + 13},{y0 + 15} 2,2",
            "-fill", colour,
            "-draw", f"rectangle {x0},{y0} {x0 + 2.5},{y0 + 15}",
            "-stroke", colour, "-strokewidth", "1",
            "-draw", f"line {x0 + 5},{y0 + 5} {x0 + 11},{y0 + 5}",
            "-draw", f"line {x0 + 5},{y0 + 8} {x0 + 11},{y0 + 8}",
            "-draw", f"line {x0 + 5},{y0 + 11} {x0 + 9},{y0 + 11}",
        ]
    if kind == "gear":
        cx = x + 7.5
        teeth = []
        for k in range(8):
            a = math.radians(k * 45 + 22.5)
            tx, ty = cx + 6.2 * math.cos(a), cy + 6.2 * math.sin(a)
            teeth += ["-draw", f"circle {tx:.2f},{ty:.2f} {tx + 1.9:.2f},{ty:.2f}"]
        return [
            "-stroke", "none", "-fill", colour,
            *teeth,
            "-draw", f"circle {cx},{cy} {cx + 6},{cy}",
            "-fill", hole,
            "-draw", f"circle {cx},{cy} {cx + 2.4},{cy}",
        ]
    if kind == "power":
        cx = x + 7
        return [
            "-fill", "none", "-stroke", colour, "-strokewidth", "1.8",
            "-draw", f"ellipse {cx},{cy + 0.5} 6,6 300,600",
            "-draw", f"line {cx},{cy - 7} {cx},{cy}",
        ]
    return []


def button(path, w, h, caption, accent, icon, state, font_size=14, bg=BAR,
           kerning=None):
    """A rounded picture button.

    normal:  cream face with a soft accent border;
    hover:   lighter face, stronger accent border, caption in the accent hue;
    pressed: darker face shaded from the top (inset), caption moved 1 px down
             and right.
    """
    a = accent
    if state == "normal":
        top, bottom, border, text, bw = "#FFFDF7", "#EDE5D3", a["border"], INK, 1
    elif state == "hover":
        top, bottom, border, text, bw = "#FFFFFF", a["light"], a["strong"], a["text"], 2
    else:
        top, bottom, border, text, bw = a["deep"], a["mid"], a["strong"], a["text"], 1

    r = 6
    face = tmp("face.png")
    mask = tmp("mask.png")
    run("-size", f"{w}x{h}", f"gradient:{top}-{bottom}", face)
    run("-size", f"{w}x{h}", "xc:black", "-fill", "white",
        "-draw", f"roundrectangle 0,0 {w - 1},{h - 1} {r},{r}", mask)

    shift = 1 if state == "pressed" else 0
    args = ["-size", f"{w}x{h}", f"xc:{bg}",
            face, mask, "-compose", "over", "-composite"]
    if state == "pressed":
        # inner shadow along the top and left edges
        args += ["-fill", "none", "-stroke", "#00000030", "-strokewidth", "2",
                 "-draw", f"roundrectangle 1.5,1.5 {w - 1.5},{h + 4} {r},{r}",
                 "-stroke", "#00000018", "-strokewidth", "1",
                 "-draw", f"roundrectangle 3,3 {w + 4},{h + 4} {r},{r}"]
    else:
        # a faint highlight line under the top edge
        args += ["-fill", "none", "-stroke", "#FFFFFFB0", "-strokewidth", "1",
                 "-draw", f"line {r},1.5 {w - r - 1},1.5"]
    half = bw / 2
    args += ["-fill", "none", "-stroke", border, "-strokewidth", str(bw),
             "-draw", f"roundrectangle {half},{half} {w - 1 - half},{h - 1 - half} {r},{r}"]

    # icon + caption, centred as one group
    if kerning is None:
        kerning = font_size // 4
    cap = tmp("caption.png")
    run("-background", "none", "-fill", text, "-font", SANS_BOLD,
        "-pointsize", str(font_size), "-kerning", str(kerning),
        f"label:{caption}", "-trim", "+repage", cap)
    cap_w, cap_h = size_of(cap)
    icon_w = 15 if icon else 0
    gap = 6 if icon else 0
    x0 = (w - (icon_w + gap + cap_w)) // 2 + shift
    cy = (h - 1) / 2 + shift
    hole = "#FFFDF7" if state != "pressed" else a["mid"]
    icon_colour = a["strong"] if state != "normal" else a["icon"]
    args += icon_draw(icon, x0, cy, icon_colour, hole)
    text_y = (h - cap_h) // 2 + shift
    args += [cap, "-geometry", f"+{x0 + icon_w + gap}+{text_y}",
             "-compose", "over", "-composite"]
    args += [tmp("button.png")]
    run(*args)
    finish(tmp("button.png"), path)


GREEN = dict(border="#A9BFA0", light="#E3EFDB", strong="#6E9A62",
             text="#3E6434", deep="#C9D9BF", mid="#DCE7D3", icon="#7FA573")
BLUE = dict(border="#A4B8C8", light="#DEEAF3", strong="#5F87A6",
            text="#34556F", deep="#C2D3E0", mid="#D8E4EE", icon="#7397B3")
ROSE = dict(border="#C8AFA4", light="#F5E3DC", strong="#B07360",
            text="#7A4536", deep="#E3CBC1", mid="#EEDCD4", icon="#B88474")


def side_menu():
    items = [(1, "日記", GREEN, "book", 110),
             (2, "設定", BLUE, "gear", 110),
             (3, "終了", ROSE, "power", 78)]
    for i, caption, accent, icon, w in items:
        for k, state in ((1, "normal"), (2, "hover"), (3, "pressed")):
            button(os.path.join(OUT, "store", f"{10 * i + 100 + k}.png"),
                   w, 33, caption, accent, icon, state)


PANEL_BG = "#FBF8F0"


def birthday_buttons():
    for base, caption, accent in ((140, "OK", GREEN), (150, "キャンセル", BLUE)):
        for k, state in ((1, "normal"), (3, "pressed")):
            size = 15 if caption == "OK" else 13
            button(os.path.join(OUT, "store", f"{base + k}.png"),
                   84, 28, caption, accent, None, state, font_size=size,
                   bg=PANEL_BG, kerning=1 if caption == "OK" else 0)


def numerology_more():
    button(os.path.join(OUT, "numerology_more.png"), 280, 32,
           "環月数秘 について、詳しくはコチラ", GREEN, None, "normal",
           font_size=12, bg="#EFEFEF", kerning=0)


# ------------------------------------------------------------ memo panel

# Panel layout in pixels (the window code places its controls over these):
#   date            x 8..121, y 8..25
#   buttons         x 176..221 and 224..269, y 3..20
#   memo text box   x 8..265, y 28..89
MEMO = dict(w=275, h=95)


def memo_panel():
    w, h = MEMO["w"], MEMO["h"]
    paper = tmp("memo.png")
    run("-size", f"{w}x{h}", "gradient:#FFE6BF-#FFD9A6", paper)
    fold = 10
    args = [paper,
            # a band along the top behind the date and the buttons
            "-fill", "#F7CD92", "-stroke", "none",
            "-draw", f"rectangle 0,0 {w},26",
            "-stroke", "#E2B274", "-strokewidth", "1",
            "-draw", f"line 0,26.5 {w},26.5",
            # a strip of tape in the free space of the band
            "-stroke", "#D9C7A4", "-fill", "#FFF6E4C0",
            "-draw", "polygon 134,4 166,2 168,20 136,22",
            # the folded lower right corner
            "-stroke", "none", "-fill", "#EFEFEF",
            "-draw", f"polygon {w - fold},{h} {w},{h - fold} {w},{h}",
            "-fill", "#E8BE84", "-stroke", "#C99A5C", "-strokewidth", "1",
            "-draw", f"polygon {w - fold - .5},{h - .5} {w - fold - .5},{h - fold - .5} {w - .5},{h - fold - .5}",
            # outline
            "-fill", "none", "-stroke", "#B98A55", "-strokewidth", "1",
            "-draw", (f"polyline .5,.5 {w - .5},.5 {w - .5},{h - fold - .5} "
                      f"{w - fold - .5},{h - .5} .5,{h - .5} .5,.5"),
            tmp("memo_out.png")]
    run(*args)
    finish(tmp("memo_out.png"), os.path.join(OUT, "memo_panel.png"))


# ------------------------------------------------------------ frame bar

def bar_emblem():
    s = 40
    c = s / 2
    run("-size", f"{s}x{s}", f"xc:{BAR}",
        "-fill", "#F6F1E6", "-stroke", "#A9BFA0", "-strokewidth", "1.5",
        "-draw", f"circle {c},{c} {c},2.5",
        "-fill", "none", "-stroke", "#6E9A62", "-strokewidth", "1.2",
        # an open book, its pages curving from the spine
        "-draw", f"bezier {c},{c + 8} {c - 5},{c + 4} {c - 10},{c + 5} {c - 12},{c + 7}",
        "-draw", f"bezier {c},{c + 8} {c + 5},{c + 4} {c + 10},{c + 5} {c + 12},{c + 7}",
        "-draw", f"bezier {c},{c - 4} {c - 5},{c - 8} {c - 10},{c - 7} {c - 12},{c - 5}",
        "-draw", f"bezier {c},{c - 4} {c + 5},{c - 8} {c + 10},{c - 7} {c + 12},{c - 5}",
        "-draw", f"line {c - 12},{c - 5} {c - 12},{c + 7}",
        "-draw", f"line {c + 12},{c - 5} {c + 12},{c + 7}",
        "-draw", f"line {c},{c - 4} {c},{c + 8}",
        # a sprout rising from the spine
        "-stroke", "#7E9C70", "-strokewidth", "1.2",
        "-draw", f"line {c},{c - 4} {c},{c - 12}",
        "-fill", "#8FB283", "-stroke", "#6F8F63", "-strokewidth", ".8",
        "-draw", f"ellipse {c - 4},{c - 12} 4,2 0,360",
        "-draw", f"ellipse {c + 4},{c - 14} 4,2 0,360",
        tmp("emblem.png"))
    finish(tmp("emblem.png"), os.path.join(OUT, "bar_emblem.png"))


def bar_name():
    w, h = 96, 40
    run("-size", f"{w}x{h}", f"xc:{BAR}",
        "-font", SERIF_BOLD, "-pointsize", "15", "-kerning", "2",
        "-fill", "#4E5F48", "-gravity", "center", "-annotate", "+0-4", "トワツヅリ",
        "-gravity", "NorthWest",
        "-stroke", "#A89C86", "-strokewidth", "1",
        "-draw", f"line 14,{h - 9.5} {w - 14},{h - 9.5}",
        "-stroke", "none", "-fill", "#A89C86",
        "-draw", f"circle {w / 2},{h - 9.5} {w / 2 + 2},{h - 9.5}",
        tmp("name.png"))
    finish(tmp("name.png"), os.path.join(OUT, "bar_name.png"))


# ---------------------------------------------------------- empty photo

def empty_photo():
    w, h = 236, 132
    cx, cy, r = w // 2, h // 2, 46
    run("-size", f"{w}x{h}", "xc:white",
        "-fill", "#C9C9C9", "-stroke", "none",
        "-draw", f"circle {cx},{cy} {cx + r},{cy}",
        "-fill", "#BDBDBD",
        "-draw", f"circle {cx},{cy} {cx + r - 4},{cy}",
        "-fill", "#F4F4F4", "-font", SANS_BOLD, "-pointsize", "22",
        "-gravity", "center", "-annotate", "+0+0", "photo",
        tmp("photo.png"))
    finish(tmp("photo.png"), os.path.join(OUT, "empty_photo.png"))


# ------------------------------------------------------- birthday panel

# Panel layout in pixels (the window code places its controls over these):
#   title band      y 0..29; close mark box x 390..411, y 4..25
#   message lines   free area x 16..402, y 36..78 (two label lines)
#   year box        x 22..95,  y 86..111, caption 年 at x 100
#   month box       x 128..173, y 86..111, caption 月 at x 178
#   day box         x 206..251, y 86..111, caption 日 at x 256
#   buttons         free area y 118..146: OK x 228..311, cancel x 322..405
PANEL = dict(w=418, h=152,
             boxes=[(22, 96, "年"), (128, 174, "月"), (206, 252, "日")],
             box_y=(86, 111), close=(390, 4, 411, 25))


def birthday_panel():
    w, h = PANEL["w"], PANEL["h"]
    band = tmp("band.png")
    run("-size", f"{w}x30", "gradient:#DCE8D4-#C8DABD", band)
    args = ["-size", f"{w}x{h}", f"xc:{PANEL_BG}",
            band, "-geometry", "+0+0", "-compose", "over", "-composite",
            "-fill", "none", "-stroke", "#9FB896", "-strokewidth", "1",
            "-draw", "line 0,29.5 418,29.5",
            "-draw", f"rectangle 0.5,0.5 {w - 1.5},{h - 1.5}",
            "-stroke", "none", "-fill", "#5E7F54", "-font", SERIF_BOLD,
            "-pointsize", "11", "-gravity", "NorthWest",
            "-annotate", "+12+8", "環月数秘",
            "-fill", INK, "-font", SANS_BOLD, "-pointsize", "14",
            "-annotate", "+82+5", "ユーザー誕生日の入力"]
    x0, y0, x1, y1 = PANEL["close"]
    args += ["-fill", "#F4F0E4", "-stroke", "#9FB896", "-strokewidth", "1",
             "-draw", f"roundrectangle {x0 + .5},{y0 + .5} {x1 - .5},{y1 - .5} 4,4",
             "-stroke", "#6B5C4E", "-strokewidth", "1.8",
             "-draw", f"line {x0 + 6},{y0 + 6} {x1 - 6},{y1 - 6}",
             "-draw", f"line {x1 - 6},{y0 + 6} {x0 + 6},{y1 - 6}"]
    by0, by1 = PANEL["box_y"]
    for bx0, bx1, cap in PANEL["boxes"]:
        args += ["-fill", "white", "-stroke", "#B7AD9B", "-strokewidth", "1",
                 "-draw", f"rectangle {bx0 + .5},{by0 + .5} {bx1 - .5},{by1 - .5}",
                 "-stroke", "none", "-fill", INK, "-font", SANS, "-pointsize", "14",
                 "-annotate", f"+{bx1 + 5}+{by0 + 2}", cap]
    # a thin dotted rule above the buttons
    args += ["-fill", "none", "-stroke", "#D8CFBF", "-strokewidth", "1",
             "-draw", "line 16,115.5 402,115.5", tmp("panel.png")]
    run(*args)
    finish(tmp("panel.png"), os.path.join(OUT, "birthday_panel.png"))


def month_message_panel():
    ink = "#5E4735"
    run("-size", "418x152", "xc:#FAF7EE",
        "-fill", "none", "-stroke", ink, "-strokewidth", "2",
        "-draw", "rectangle 1,1 417,151",
        "-stroke", "none", "-fill", ink, "-font", SANS_BOLD, "-pointsize", "15",
        "-gravity", "NorthWest", "-annotate", "+16+8", "今月の占い",
        "-annotate", "+391+8", "×",
        "-fill", "white", "-stroke", ink, "-strokewidth", "1",
        "-draw", "rectangle 16.5,40.5 401.5,137.5", tmp("month.png"))
    finish(tmp("month.png"), os.path.join(OUT, "month_message_panel.png"))


def advice_badge():
    """Kept with its transparent ground: it stands on the page's own colour."""
    red = "#A91C08"
    write_with_alpha(
        ["-size", "120x28", "xc:none",
         "-fill", "#FFF8DC", "-stroke", red, "-strokewidth", "1.5",
         "-draw", "roundrectangle 1,1 111,27 8,8",
         "-draw", "polygon 111,10 119,14 111,18",
         "-stroke", "none", "-fill", red, "-font", SANS_BOLD, "-pointsize", "9",
         "-gravity", "center", "-annotate", "-4+0", "ワンポイントアドバイス"],
        "advice_badge.png")


def write_with_alpha(args, name):
    run(*args, "-strip", "-define", "png:exclude-chunks=date,time",
        "-define", "png:color-type=6", "-define", "png:bit-depth=8",
        os.path.join(OUT, name))


def help_button():
    write_with_alpha(
        ["-size", "85x37", "xc:none",
         "-fill", "#1E5AD2", "-stroke", "#00288C", "-strokewidth", "1",
         "-draw", "roundrectangle 0.5,0.5 84.5,36.5 6,6",
         # a person: head and shoulders
         "-stroke", "none", "-fill", "white",
         "-draw", "circle 15,12 20,12",
         "-draw", "path 'M 5,31 C 5,18 25,18 25,31 Z'",
         "-font", SANS_BOLD, "-pointsize", "15",
         "-gravity", "center", "-annotate", "+13-1", "ヘルプ"],
        "help_button.png")


# ---------------------------------------------------------------- splash

def splash():
    w, h = 1000, 640
    paper = tmp("paper.png")
    # paper: warm beige with a faint fibre texture and a soft vignette
    run("-size", f"{w}x{h}", f"xc:{PAPER}",
        "(", "-size", f"{w}x{h}", "xc:gray50", "-seed", "7",
        "+noise", "Gaussian", "-colorspace", "gray", "-blur", "0x0.8",
        "-motion-blur", "0x6+20", "-level", "42%,58%", ")",
        "-compose", "softlight", "-composite",
        "(", "-size", f"{w}x{h}", "radial-gradient:#FFFFFF00-#C8B99A55", ")",
        "-compose", "over", "-composite", paper)

    # watercolour washes: blurred soft shapes in green and blue
    wash = tmp("wash.png")
    run("-size", f"{w}x{h}", "xc:none",
        "-fill", "#A9C6A080", "-draw", "ellipse 90,560 260,150 0,360",
        "-fill", "#B9D2B070", "-draw", "ellipse 250,640 220,90 0,360",
        "-fill", "#A8C3D880", "-draw", "ellipse 930,70 240,140 0,360",
        "-fill", "#BCD3E270", "-draw", "ellipse 760,0 200,80 0,360",
        "-fill", "#E8C9A860", "-draw", "ellipse 960,600 160,90 0,360",
        "-blur", "0x38", wash)

    # a sprig of leaves rising from the lower left corner
    leaves = tmp("leaves.png")
    stem = [(70, 640), (120, 560), (190, 500), (300, 455)]

    def bez(t):
        (x0, y0), (x1, y1), (x2, y2), (x3, y3) = stem
        u = 1 - t
        x = u**3 * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t**3 * x3
        y = u**3 * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t**3 * y3
        return x, y

    def tangent(t):
        x0, y0 = bez(max(0.0, t - 0.01))
        x1, y1 = bez(min(1.0, t + 0.01))
        return math.degrees(math.atan2(y1 - y0, x1 - x0))

    draw = ["-size", f"{w}x{h}", "xc:none", "-fill", "none",
            "-stroke", "#7E9C70", "-strokewidth", "2.4",
            "-draw", "bezier " + " ".join(f"{x},{y}" for x, y in stem)]
    greens = ["#8FB283", "#A3C096", "#86A97A", "#9AB98C"]
    for n, t in enumerate([0.2, 0.32, 0.44, 0.56, 0.68, 0.8, 0.92]):
        x, y = bez(t)
        side = 1 if n % 2 == 0 else -1
        ang = tangent(t) - side * 48
        length = 30 - n * 1.6
        draw += ["-stroke", "#6F8F63", "-strokewidth", "1", "-fill", greens[n % 4],
                 "-draw", (f"push graphic-context translate {x:.1f},{y:.1f} "
                           f"rotate {ang:.1f} ellipse {length:.1f},0 {length:.1f},{length * 0.33:.1f} 0,360 "
                           f"stroke #6F8F63 line 2,0 {length * 1.8:.1f},0 pop graphic-context")]
    x, y = bez(1.0)
    ang = tangent(1.0)
    draw += ["-stroke", "#6F8F63", "-fill", "#A3C096",
             "-draw", (f"push graphic-context translate {x:.1f},{y:.1f} rotate {ang:.1f} "
                       f"ellipse 22,0 22,8 0,360 line 2,0 40,0 pop graphic-context")]
    draw += [leaves]
    run(*draw)
    run(leaves, "-channel", "A", "-evaluate", "multiply", "0.85", "+channel",
        "-blur", "0x0.5", leaves)

    # a small open notebook with a red ribbon in the lower right, faint
    book = tmp("book.png")
    bx, by = 760, 505
    run("-size", f"{w}x{h}", "xc:none", "-fill", "#FFFDF6B0",
        "-stroke", "#A79A84", "-strokewidth", "1.6",
        "-draw", (f"polygon {bx},{by + 14} {bx + 80},{by} {bx + 160},{by + 14} "
                  f"{bx + 160},{by + 94} {bx + 80},{by + 80} {bx},{by + 94}"),
        "-fill", "none", "-draw", f"line {bx + 80},{by} {bx + 80},{by + 80}",
        "-stroke", "#C6BBA8", "-strokewidth", "1",
        *sum((["-draw", f"line {bx + 12},{by + 28 + k * 12} {bx + 70},{by + 18 + k * 12}",
               "-draw", f"line {bx + 90},{by + 18 + k * 12} {bx + 148},{by + 28 + k * 12}"]
              for k in range(5)), []),
        "-stroke", "#B07360", "-strokewidth", "2",
        "-draw", f"line {bx + 116},{by + 8} {bx + 124},{by + 100}",
        "-channel", "A", "-evaluate", "multiply", "0.8", "+channel",
        book)

    title = tmp("title.png")
    run("-size", f"{w}x{h}", "xc:none", "-gravity", "center",
        "-font", SERIF_BOLD, "-pointsize", "84", "-kerning", "14",
        "-fill", "#00000018", "-annotate", "+3-57", "トワツヅリ",
        "-fill", "#4E5F48", "-annotate", "+0-60", "トワツヅリ",
        "-stroke", "#A89C86", "-strokewidth", "1.2",
        "-draw", "line 330,345 670,345",
        "-stroke", "none", "-fill", "#A89C86",
        "-draw", "circle 500,345 503,345",
        title)

    out = tmp("splash.png")
    run(paper, wash, "-compose", "over", "-composite",
        book, "-compose", "over", "-composite",
        leaves, "-compose", "over", "-composite",
        title, "-compose", "over", "-composite", out)
    run(out, "-strip", "-quality", "92", "-sampling-factor", "4:4:4",
        os.path.join(OUT, "splash.jpg"))


def main():
    side_menu()
    birthday_buttons()
    empty_photo()
    memo_panel()
    bar_emblem()
    bar_name()
    numerology_more()
    birthday_panel()
    month_message_panel()
    advice_badge()
    help_button()
    splash()
    print("pictures written to", OUT)


if __name__ == "__main__":
    main()
