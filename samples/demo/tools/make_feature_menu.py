#!/usr/bin/env python3
"""Writes the main screen's feature menu and the coin store's window of the sample game, under
src/Assets/ui/main: the menu's panel and entry templates, the four entry icons (the valley
guide's map, the lucky draw's balls, the hall of fame's cup, the coin store's pouch), and the
coin store window with its pouch offer and its topaz charm. The charm turns with the phone, and
its gyroscope component draws the raw attitude as a label at a fixed place of the screen (x 50,
y 100): the window gives that label a readout strip of its own there.
Every run writes the same bytes; run it again after changing the layout, then re-pack."""
import os

from make_game_assets import (ASSETS, Canvas, circle, hexc, intersect, mix, outline, polygon, rbox, segment,
                              shape, star_points, bbox, union, vgrad)
from make_lucky_draw import FONT, PANEL, BUTTON, image, node, text, write_json

OUT = os.path.join(ASSETS, "ui", "main")
COIN = {"asset": "path:ui/common/coin.png#Sprite"}
TOPAZ = {"asset": "path:icons/gems/topaz.png#Sprite"}


# ---------------------------------------------------------------- icons

def map_icon(path):
    """A folded map of the valley: three leaves, the route and the mine's cross."""
    s = 88
    c = Canvas(s, s)
    leaves = [[(10, 20), (34, 12), (34, 74), (10, 80)],
              [(34, 12), (56, 20), (56, 82), (34, 74)],
              [(56, 20), (80, 12), (80, 74), (56, 82)]]
    for i, leaf in enumerate(leaves):
        shade = vgrad(hexc("6EE7B7"), hexc("059669"), 12, 82) if i != 1 else vgrad(hexc("34D399"), hexc("047857"), 12, 82)
        c.paint(polygon(leaf), shade, bbox(leaf))
    route = [(18, 68), (28, 52), (44, 58), (58, 40), (68, 30)]
    for (ax, ay), (bx, by) in zip(route, route[1:]):
        c.paint(segment(ax, ay, bx, by, 4), hexc("FDE047"))
    c.paint(union(segment(64, 20, 74, 30, 4), segment(74, 20, 64, 30, 4)), hexc("DC2626"))
    for leaf in leaves:
        c.paint(outline(polygon(leaf), 2.5), hexc("064E3B"), bbox(leaf))
    c.save(path)


def balls_icon(path):
    """Three balls of the draw's machines, two below and one on top."""
    s = 88
    c = Canvas(s, s)
    for cx, cy, colour in ((27, 60, "F43F5E"), (61, 60, "3B82F6"), (44, 31, "EAB308")):
        base = hexc(colour)
        shape(c, circle(cx, cy, 17), vgrad(mix(base, (255, 255, 255, 1), 0.3), mix(base, (0, 0, 0, 1), 0.3),
                                             cy - 17, cy + 17), mix(base, (0, 0, 0, 1), 0.55), 2.5)
        c.paint(circle(cx - 6, cy - 6, 4.5), (255, 255, 255, 0.75))
    c.save(path)


def cup_icon(path):
    """The hall of fame's cup: bowl, handles, stem and base, with a star."""
    s = 88
    c = Canvas(s, s)
    gold = vgrad(hexc("FEF08A"), hexc("CA8A04"), 12, 78)
    rim = hexc("713F12")
    handles = union(outline(circle(20, 34, 11), 5), outline(circle(68, 34, 11), 5))
    c.paint(intersect(handles, lambda x, y: y - 48), gold)
    c.paint(intersect(outline(handles, 2), lambda x, y: y - 48), rim)
    bowl = intersect(union(circle(44, 24, 26), rbox(18, 14, 70, 26, 2)), lambda x, y: 14 - y, lambda x, y: y - 50)
    shape(c, bowl, gold, rim, 2.5, (14, 10, 74, 54))
    stem = [(38, 48), (50, 48), (48, 64), (40, 64)]
    shape(c, polygon(stem), gold, rim, 2.5, bbox(stem))
    shape(c, rbox(26, 64, 62, 76, 3), vgrad(hexc("FACC15"), hexc("A16207"), 64, 76), rim, 2.5)
    star = star_points(44, 30, 10, 4.2)
    shape(c, polygon(star), hexc("FFFBEB"), hexc("B45309"), 1.5, bbox(star))
    c.paint(rbox(24, 18, 30, 36, 3), (255, 255, 255, 0.35))
    c.save(path)


def pouch_icon(path):
    """A pouch of coins tied at its neck, with a coin in front."""
    s = 88
    c = Canvas(s, s)
    leather = vgrad(hexc("D6A26B"), hexc("7C4A1E"), 18, 82)
    rim = hexc("3F2410")
    body = union(circle(44, 56, 26), polygon([(30, 34), (58, 34), (66, 50), (22, 50)]))
    shape(c, body, leather, rim, 2.5, (14, 26, 74, 86))
    neck = [(34, 14), (54, 14), (50, 32), (38, 32)]
    shape(c, polygon(neck), vgrad(hexc("E0B283"), hexc("8B5A2B"), 14, 32), rim, 2.5, bbox(neck))
    c.paint(segment(31, 32, 57, 32, 5), hexc("B91C1C"))
    gold = vgrad(hexc("FFE58A"), hexc("E3A008"), 46, 80)
    shape(c, circle(60, 64, 15), gold, hexc("8A5A00"), 2.5)
    star = star_points(60, 65, 7, 3)
    shape(c, polygon(star), hexc("FFF3B0"), hexc("B7791F"), 1.5, bbox(star))
    c.save(path)


# ---------------------------------------------------------------- templates

def rt(pos=(0, 0), size=(0, 0), **extra):
    fields = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    fields.update(extra)
    return {"type": "RectTransform", "fields": fields}


STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1]}


def label(value, size, colour, alignment=4, font=None):
    t = text(value, size, colour, font)
    t["fields"]["alignment"] = alignment
    return t


def pill(name, caption, pos, size, colour, caption_colour="#FFFFFF", font_size=24, font=FONT, raycast=True):
    return node(name, rt(pos, size), image(colour, BUTTON, sliced=True, raycast=raycast),
                *([{"type": "Button"}] if raycast else []),
                children=[node("Text", rt((0, 3), (0, 0), **STRETCH), label(caption, font_size, caption_colour,
                                                                             font=font))])


def close_button(pos):
    """The round red close button of the game's panels."""
    return node("Close", rt(pos, (46, 46)), image("#EF4444", PANEL, sliced=True, raycast=True), {"type": "Button"},
                children=[node("Text", rt((0, 0), (0, 0), **STRETCH), label("\u00d7", 32, "#FFFFFF"))])


def panel(name, pos, size, colour="#1E1646F7", children=()):
    return node(name, rt(pos, size), image(colour, PANEL, sliced=True, raycast=True),
                {"type": "Outline", "fields": {"effectColor": "#A78BFA59", "effectDistance": [2, -2]}},
                {"type": "Shadow", "fields": {"effectColor": "#00000080", "effectDistance": [0, -10]}},
                children=list(children))


# The menu's panel and the pitch of its entries, which the menu's script lays out from the top.
MENU_SIZE = (720, 540)
ENTRY_SIZE = (640, 92)


def feature_menu():
    w, h = MENU_SIZE
    return node("FeatureMenu", rt((0, 0), (0, 0), **STRETCH), image("#05031299", raycast=True),
                {"type": "CanvasGroup"}, children=[
                    panel("Panel", (0, -10), MENU_SIZE, children=[
                        node("Title", rt((0, h / 2 - 46), (520, 46)), label("FEATURES", 32, "#FDE68A", font=FONT)),
                        node("Entries", rt((0, -31), (ENTRY_SIZE[0], 4 * 106))),
                        close_button((w / 2 - 24, h / 2 - 24)),
                    ])])


def feature_entry():
    w, _ = ENTRY_SIZE
    return node("FeatureEntry", rt((0, 0), ENTRY_SIZE), image("#2A2160EB", PANEL, sliced=True, raycast=True), children=[
        node("IconBg", rt((-w / 2 + 46, 0), (72, 72)), image("#0E0A29", PANEL, sliced=True), children=[
            node("Icon", rt((0, 0), (62, 62)), {"type": "Image", "fields": {"preserveAspect": True,
                                                                           "raycastTarget": False}})]),
        node("Name", rt((-30, 15), (390, 32)), label("", 23, "#FFFFFF", 3)),
        node("Desc", rt((-30, -16), (390, 26)), label("", 16, "#A5B4FC", 3)),
        pill("Open", "OPEN", (w / 2 - 70, 0), (112, 50), "#8B5CF6", font_size=20, raycast=False),
    ])


def coin_store():
    # The gyroscope's label starts at screen point x 50 and its text's middle is near y 110
    # (1280 x 720, from the top left): the readout strip below the title holds it.
    return node("CoinStore", rt((0, 0), (0, 0), **STRETCH), image("#0B0820F5", raycast=True), {"type": "CanvasGroup"},
                children=[
                    node("Title", rt((0, 310), (800, 60)), label("COIN STORE", 40, "#FFD75E", font=FONT)),
                    pill("Close", "CLOSE", (541, 310), (150, 60), "#EF4444"),
                    node("Readout", rt((-312, 360 - 110), (584, 34)), image("#2A2160EB", PANEL, sliced=True),
                         children=[node("Caption", rt((200, 0), (160, 30)), label("GYROSCOPE", 15, "#A5B4FC", 5))]),
                    panel("Charm", (-300, -55), (620, 550), "#1E1850E6", children=[
                        node("Title", rt((0, 230), (560, 40)), label("TOPAZ CHARM", 26, "#FFD75E", font=FONT)),
                        node("Glow", rt((0, -10), (300, 300)),
                             image("#F59E0B55", {"asset": "path:ui/common/glow.png#Sprite"})),
                        node("Charm", rt((0, -10), (160, 160)), {"type": "Image", "fields": {
                            "sprite": TOPAZ, "preserveAspect": True, "raycastTarget": False}}),
                        node("Hint", rt((0, -215), (560, 56)),
                             label("Tilt your phone: the charm turns with it.", 20, "#E2E8F0")),
                    ]),
                    panel("Pouch", (330, -55), (560, 550), "#1E1850E6", children=[
                        node("Title", rt((0, 230), (520, 40)), label("COIN POUCH", 26, "#FFD75E", font=FONT)),
                        node("Icon", rt((0, 60), (200, 200)), {"type": "Image", "fields": {
                            "sprite": {"asset": "path:ui/main/feature_store.png#Sprite"}, "preserveAspect": True,
                            "raycastTarget": False}}),
                        node("Coins", rt((0, -80), (520, 40)), label("200 coins", 30, "#FFFFFF")),
                        node("Note", rt((0, -118), (520, 30)), label("Paid through the phone's store", 18, "#A5B4FC")),
                        pill("Buy", "", (0, -200), (260, 70), "#F59E0B", "#3B1D00", font_size=26),
                    ]),
                ])


def main():
    map_icon(os.path.join(OUT, "feature_guide.png"))
    balls_icon(os.path.join(OUT, "feature_lucky.png"))
    cup_icon(os.path.join(OUT, "feature_hall.png"))
    pouch_icon(os.path.join(OUT, "feature_store.png"))
    write_json(os.path.join(OUT, "FeatureMenu.prefab"), feature_menu())
    write_json(os.path.join(OUT, "FeatureEntry.prefab"), feature_entry())
    write_json(os.path.join(OUT, "CoinStore.prefab"), coin_store())


if __name__ == "__main__":
    main()
